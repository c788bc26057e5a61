// The window's pure helpers: trailing separators, the settings path, the scrambled link, size grouping.
#include "Systeme.h"

#include "FileFacts.h"
#include "SizeFormat.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(SystemeTest, StripTrailingBackslashesRemovesEverySeparatorAtTheEnd)
{
    const struct
    {
        const char* path;
        const char* stripped;
    } cases[] = {
        {"", ""},
        {"/", ""},
        {"///", ""},
        {"/opt/quorvel", "/opt/quorvel"},
        {"/opt/q/", "/opt/q"},
        {"/opt/q//", "/opt/q"},
        {"a/b/", "a/b"},
        {"/opt/q\\", "/opt/q\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripTrailingBackslashes(QString::fromUtf8(c.path)), QString::fromUtf8(c.stripped))
            << c.path;
    }
}

TEST(SystemeTest, SettingsPathHasExactlyOneSeparatorBeforeTheFileName)
{
    const struct
    {
        const char* folder;
        const char* path;
    } cases[] = {
        {"/opt/quorvel", "/opt/quorvel/Quorvel.ini"},
        {"/opt/quorvel//", "/opt/quorvel/Quorvel.ini"},
        {"/", "/Quorvel.ini"},
        {"", "/Quorvel.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsFilePath(QString::fromUtf8(c.folder)), QString::fromUtf8(c.path)) << c.folder;
    }
}

QByteArray Scramble(const QString& text)
{
    QByteArray stored(1, static_cast<char>(text.size()));
    for (const QChar c : text) {
        stored.append(static_cast<char>(c.unicode() ^ kScrambleKey));
    }
    return stored;
}

TEST(SystemeTest, UnscrambleTextRoundTripsAndReadsTheLengthByte)
{
    for (const char* text : {"", "a", "www.example.org/quorvel", "éà ~"}) {
        const QString plain = QString::fromLatin1(text);
        EXPECT_EQ(UnscrambleText(Scramble(plain)), plain) << text;
    }
    EXPECT_EQ(UnscrambleText(StoredLinkText()), QStringLiteral("www.example.org/quorvel"));
    EXPECT_NE(StoredLinkText().mid(1), QByteArray("www.example.org/quorvel"));

    // Bytes past the length are ignored; a length past the data reads only what is there.
    EXPECT_EQ(UnscrambleText(Scramble(QStringLiteral("abc")) + "zz"), QStringLiteral("abc"));
    QByteArray truncated = Scramble(QStringLiteral("abc"));
    truncated[0] = 9;
    EXPECT_EQ(UnscrambleText(truncated), QStringLiteral("abc"));
    EXPECT_EQ(UnscrambleText(QByteArray()), QString());
}

TEST(SystemeTest, SizesAreGroupedByThreeWithTheFormatSeparator)
{
    const TSizeFormat spaces = SystemSizeFormat();
    EXPECT_EQ(spaces.thousandSeparator, QStringLiteral(" "));
    const struct
    {
        quint64 value;
        const char* text;
    } cases[] = {
        {0, "0 octets"},
        {999, "999 octets"},
        {1000, "1 000 octets"},
        {123456, "123 456 octets"},
        {1234567, "1 234 567 octets"},
        {18446744073709551615ULL, "18 446 744 073 709 551 615 octets"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatByteCount(spaces.thousandSeparator, QStringLiteral("octets"), c.value),
                  QString::fromLatin1(c.text))
            << c.value;
    }
}
