// Digest text: hexadecimal digests, grouping and the failure text of a job.
#include "DigestText.h"

#include <QStringList>
#include <gtest/gtest.h>

// Readable failures: gtest finds this beside QString.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quorvel {
namespace {

struct GroupCase
{
    const char* text;
    int width;
    const char* expected;
};

TEST(GroupTextTest, InsertsSeparatorsOnlyWhereTwoCharactersFollow)
{
    const GroupCase cases[] = {
        {"abcdefghi", 4, "abcd efghi"},
        {"abcdefghij", 4, "abcd efgh ij"},
        {"abcdefghi", 2, "ab cd ef ghi"},
        {"abc", 2, "abc"},
        {"abcd", 2, "ab cd"},
        {"", 4, ""},
        {"a", 8, "a"},
        // Regrouping starts from scratch, whatever the old separators were.
        {"ab cd ef", 4, "abcd ef"},
        {"  a  b c ", 0, "abc"},
        {"abcdef", -2, "abcdef"},
        {"Erreur IOResult 5", 0, "ErreurIOResult5"},
        {"Erreur IOResult 5", 8, "ErreurIO Result5"},
        {"!", 2, "!"},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" by " << c.width);
        EXPECT_EQ(GroupText(QString::fromLatin1(c.text), GroupSeparator, c.width).toStdString(), c.expected);
    }
}

TEST(GroupTextTest, DigestTextsSplitIntoEqualGroups)
{
    for (const qsizetype digits : {8, 32, 40, 64, 128}) {
        QString digest;
        for (qsizetype i = 0; i < digits; ++i)
            digest += QLatin1Char("0123456789ABCDEF"[i % 16]);
        for (const int width : {2, 4, 8}) {
            SCOPED_TRACE(testing::Message() << digits << " digits by " << width);
            const QStringList groups = GroupText(digest, GroupSeparator, width).split(GroupSeparator);
            EXPECT_EQ(groups.size(), digits / width);
            for (const QString& group : groups)
                EXPECT_EQ(group.size(), width);
            EXPECT_EQ(groups.join(QString()), digest);
        }
    }
}

TEST(GroupTextTest, RegroupingAnSha1TextFromEightToTwoGivesTwentyGroups)
{
    const QString sha1 = QStringLiteral("A9993E364706816ABA3E25717850C26C9CD0D89D");
    const QString byEight = GroupText(sha1, GroupSeparator, 8);
    EXPECT_EQ(byEight, QStringLiteral("A9993E36 4706816A BA3E2571 7850C26C 9CD0D89D"));
    const QString byTwo = GroupText(byEight, GroupSeparator, 2);
    EXPECT_EQ(byTwo.split(GroupSeparator).size(), 20);
    EXPECT_EQ(RemoveChar(byTwo, GroupSeparator), sha1);
}

TEST(RemoveCharTest, RemovesEveryOccurrenceIncludingRuns)
{
    EXPECT_EQ(RemoveChar(QStringLiteral("  a  b   c "), QLatin1Char(' ')), QStringLiteral("abc"));
    EXPECT_EQ(RemoveChar(QStringLiteral("xxx"), QLatin1Char('x')), QString());
    EXPECT_EQ(RemoveChar(QStringLiteral("abc"), QLatin1Char(' ')), QStringLiteral("abc"));
}

TEST(GroupWidthTest, OnlyTheThreeGroupChoicesGroup)
{
    const int expected[] = {0, 0, 2, 4, 8, 0};
    for (int index = -1; index <= 4; ++index)
        EXPECT_EQ(GroupWidthOfIndex(index), expected[index + 1]) << "index " << index;
}

TEST(DigestToHexTest, BytesInOrderHighNibbleFirstInUpperCase)
{
    const std::array<uint8_t, 5> bytes = {0x00, 0x0F, 0xA5, 0x10, 0xFF};
    EXPECT_EQ(DigestToHex(bytes), QStringLiteral("000FA510FF"));
    EXPECT_EQ(DigestToHex(bytes.data(), 2), QStringLiteral("000F"));
    EXPECT_EQ(DigestToHex(nullptr, 4), QString());
}


TEST(JobErrorTextTest, StopIsAnExclamationMarkOtherCodesAreNamed)
{
    EXPECT_EQ(JobErrorText(65535), QStringLiteral("!"));
    EXPECT_EQ(JobErrorText(2), QStringLiteral("Erreur IOResult 2"));
    EXPECT_EQ(JobErrorText(204), QStringLiteral("Erreur IOResult 204"));
    EXPECT_EQ(JobErrorText(65534), QStringLiteral("Erreur IOResult 65534"));
}

} // namespace
} // namespace quorvel
