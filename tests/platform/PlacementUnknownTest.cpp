// A window that cannot know its place (Wayland) saves its state but leaves the stored place as it was.
#include "FormPlacement.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(PlacementUnknownTest, TheStoredPlaceIsKeptAndStillRestores)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Quorvel.ini"));
    WriteAll(path, "[MAINFORM]\nFormVersion=0\nFlags=0\nShowCmd=1\nPixelsPerInch=96\n"
                   "MinMaxPos=-1,-1,-1,-1\nNormPos=300,200,1000,643\nVisible=0\n");
    FormPlacement placement(path, QStringLiteral("MAINFORM"));
    // What a Wayland client reads of itself: the corner, at another density.
    WindowPlacement unknown{PlacementRect::FromGeometry(QRect(0, 0, 690, 443)), Qt::WindowMaximized, 192};
    unknown.placeKnown = false;
    ASSERT_TRUE(placement.Save(unknown));
    EXPECT_EQ(ReadAll(path), QByteArray("[MAINFORM]\nFormVersion=0\nFlags=0\nShowCmd=3\nPixelsPerInch=96\n"
                                        "MinMaxPos=-1,-1,-1,-1\nNormPos=300,200,1000,643\nVisible=0\n"));
    const FormPlacement::Restored restored = placement.Restore(PlacementRect{100, 100, 790, 543}, 96);
    ASSERT_TRUE(restored.normal.has_value());
    EXPECT_EQ(*restored.normal, (PlacementRect{300, 200, 1000, 643}));
}

TEST(PlacementUnknownTest, AFileWithoutAPlaceGetsNoneInvented)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Quorvel.ini"));
    WriteAll(path, "[OPTION]\nWRITEINI=1\n");
    FormPlacement placement(path, QStringLiteral("MAINFORM"));
    WindowPlacement unknown{PlacementRect::FromGeometry(QRect(0, 0, 690, 443)), Qt::WindowNoState, 96};
    unknown.placeKnown = false;
    ASSERT_TRUE(placement.Save(unknown));
    const QByteArray saved = ReadAll(path);
    EXPECT_FALSE(saved.contains("NormPos")) << saved.constData();
    EXPECT_FALSE(saved.contains("MinMaxPos")) << saved.constData();
    EXPECT_TRUE(saved.contains("FormVersion=0\nFlags=0\nShowCmd=1\nVisible=0\n")) << saved.constData();
    EXPECT_FALSE(placement.Restore(PlacementRect{100, 100, 790, 543}, 96).normal.has_value());
}

} // namespace
} // namespace quorvel
