// The window placement keys: their order on saving and the restore rules, on plain values.
#include "FormPlacement.h"

#include "TemporaryIniTest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

class FormPlacementTest : public TemporaryIniTest
{};

TEST_F(FormPlacementTest, SavesTheKeysInOrderAndRestoresThem)
{
    WriteFile("[OPTION]\nWRITEINI=1\n");
    FormPlacement placement(path_, QStringLiteral("MAINFORM"));
    const PlacementRect normal = PlacementRect::FromGeometry(QRect(10, 20, 700, 300));
    ASSERT_TRUE(placement.Save({normal, Qt::WindowMaximized, 96}));
    EXPECT_EQ(ReadFile(), QByteArray("[OPTION]\nWRITEINI=1\n\n[MAINFORM]\nFormVersion=0\nFlags=0\nShowCmd=3\n"
                                     "PixelsPerInch=96\nMinMaxPos=-1,-1,-1,-1\nNormPos=10,20,710,320\n"
                                     "Visible=0\n"));
    const FormPlacement::Restored restored = placement.Restore(designed_, 96);
    ASSERT_TRUE(restored.normal.has_value());
    EXPECT_EQ(restored.normal->ToGeometry(), QRect(10, 20, 700, 300));
    EXPECT_EQ(restored.state, Qt::WindowStates(Qt::WindowMaximized));
}

TEST_F(FormPlacementTest, MinimisedFromMaximisedComesBackMaximised)
{
    WriteFile("");
    FormPlacement placement(path_, QStringLiteral("MAINFORM"));
    ASSERT_TRUE(placement.Save({designed_, Qt::WindowMinimized | Qt::WindowMaximized, 96}));
    const FormPlacement::Restored restored = placement.Restore(designed_, 96);
    EXPECT_EQ(restored.state, Qt::WindowMinimized | Qt::WindowMaximized);
    EXPECT_TRUE(ReadFile().contains("Flags=2\nShowCmd=2\n"));
}

TEST_F(FormPlacementTest, RestoreRules)
{
    struct Case
    {
        const char* name;
        QByteArray section;
        std::optional<PlacementRect> normal;
        Qt::WindowStates state;
    };
    const PlacementRect stored{5, 6, 705, 306};
    const Case cases[] = {
        {"empty section: designed place, normal state", "", std::nullopt, Qt::WindowNoState},
        {"position at the same resolution", "PixelsPerInch=96\nNormPos=5,6,705,306\n", stored,
         Qt::WindowNoState},
        {"resolution missing counts as the current one", "NormPos=5,6,705,306\n", stored, Qt::WindowNoState},
        {"another resolution: state only", "PixelsPerInch=120\nNormPos=5,6,705,306\nShowCmd=3\n",
         std::nullopt, Qt::WindowMaximized},
        {"left not less than right", "NormPos=800,6,700,306\n", std::nullopt, Qt::WindowNoState},
        {"missing numbers take the current rectangle", "NormPos=5,6\n", PlacementRect{5, 6, 790, 400},
         Qt::WindowNoState},
        {"MinMaxPos alone applies the current rectangle", "MinMaxPos=1,2\n", designed_, Qt::WindowNoState},
        {"garbage numbers count as missing", "NormPos=a,b,c,d\nShowCmd=x\n", designed_, Qt::WindowNoState},
        {"negative FormVersion: nothing restored", "FormVersion=-1\nNormPos=5,6,705,306\nShowCmd=3\n",
         std::nullopt, Qt::WindowNoState},
        {"ShowCmd 1", "ShowCmd=1\n", std::nullopt, Qt::WindowNoState},
        {"ShowCmd 2", "ShowCmd=2\n", std::nullopt, Qt::WindowMinimized},
        {"ShowCmd 5", "ShowCmd=5\n", std::nullopt, Qt::WindowNoState},
        {"ShowCmd 6", "ShowCmd=6\n", std::nullopt, Qt::WindowMinimized},
        {"ShowCmd 7", "ShowCmd=7\n", std::nullopt, Qt::WindowMinimized},
        {"ShowCmd 9", "ShowCmd=9\n", std::nullopt, Qt::WindowNoState},
        {"ShowCmd 0 (hidden) is not honoured", "ShowCmd=0\n", std::nullopt, Qt::WindowNoState},
    };
    for (const Case& c : cases) {
        WriteFile("[MAINFORM]\n" + c.section);
        const FormPlacement::Restored restored = FormPlacement(path_, "MAINFORM").Restore(designed_, 96);
        EXPECT_EQ(restored.normal, c.normal) << c.name;
        EXPECT_EQ(restored.state, c.state) << c.name;
    }
}

} // namespace
} // namespace quorvel
