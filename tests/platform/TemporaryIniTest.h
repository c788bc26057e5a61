// The fixture of the tests that work on a settings file: Quorvel.ini in a temporary folder of its own,
// written and read back whole.
#pragma once

#include "FormPlacement.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quorvel {

class TemporaryIniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        path_ = folder_.filePath(QStringLiteral("Quorvel.ini"));
    }

    void WriteFile(const QByteArray& bytes)
    {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray ReadFile()
    {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder_;
    QString path_;
    const PlacementRect designed_{100, 100, 790, 400};
};

} // namespace quorvel
