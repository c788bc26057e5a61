// The verdict texts, where a mismatch lies in every grouping and case, and pasted published forms.
#include "CompareVerdict.h"

#include "DigestText.h"
#include "ReferencePaste.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

const QString Abc256 = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

// Abc256 with the digits at these indices replaced by another hex digit.
QString Altered(const QString& digest, std::initializer_list<qsizetype> indices)
{
    QString altered = digest;
    for (const qsizetype i : indices)
        altered[i] = altered.at(i) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    return altered;
}

TEST(CompareVerdictTest, VerdictTexts)
{
    EXPECT_EQ(VerdictText(TAlgorithm::Sha256, Abc256, Abc256.toUpper()).toStdString(),
              "SHA-256 : identique à la référence");
    EXPECT_EQ(VerdictText(TAlgorithm::Sha256, GroupText(Abc256, GroupSeparator, 4), Altered(Abc256, {16, 40}))
                  .toStdString(),
              "SHA-256 : différent de la référence (premier écart au caractère 17)");
    EXPECT_EQ(VerdictText(TAlgorithm::Sha256, Abc256, Altered(Abc256, {0})).toStdString(),
              "SHA-256 : différent de la référence (premier écart au caractère 1)");
    const QString md5 = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(VerdictText(TAlgorithm::Md5, md5, md5).toStdString(),
              "MD5 : identique à la référence\nMD5 seul ne protège pas d'une falsification");
    const QString sha1 = QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(VerdictText(TAlgorithm::Sha1, sha1, sha1).toStdString(),
              "SHA-1 : identique à la référence\nSHA-1 seul ne protège pas d'une falsification");
    // A running, failed or empty field says nothing.
    EXPECT_TRUE(VerdictText(TAlgorithm::Sha256, QStringLiteral("Calcul en cours..."), Abc256).isEmpty());
    EXPECT_TRUE(VerdictText(TAlgorithm::Sha256, QString(), Abc256).isEmpty());
}

TEST(CompareVerdictTest, MismatchSpansInEveryGroupingAndCase)
{
    struct Case
    {
        int width;
        bool upper;
        std::initializer_list<qsizetype> altered;
        QList<qsizetype> characters;
        qsizetype groupStart;
        qsizetype groupLength;
    };
    const Case cases[] = {
        {0, false, {16}, {16}, 16, 1},        // no grouping: the character itself
        {0, true, {16, 63}, {16, 63}, 16, 1}, // the reference's case does not count
        {2, false, {16}, {24}, 24, 2},        // groups of 2: digit 16 is the 9th group's first
        {4, true, {17, 18}, {21, 22}, 20, 4}, // groups of 4: both in the 5th group
        {8, false, {63}, {70}, 63, 8},        // the last digit, in the last group
        {8, false, {3, 60}, {3, 67}, 0, 8},   // the first group that differs, every character
        {4, false, {}, {}, -1, 0},            // a match marks nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " first altered "
                                        << (c.altered.size() ? *c.altered.begin() : -1));
        QString shown = c.width ? GroupText(Abc256, GroupSeparator, c.width) : Abc256;
        if (c.upper)
            shown = shown.toUpper();
        const TMismatchSpans spans = MismatchSpans(shown, Altered(Abc256, c.altered));
        EXPECT_EQ(spans.Characters, c.characters);
        EXPECT_EQ(spans.GroupStart, c.groupStart);
        EXPECT_EQ(spans.GroupLength, c.groupLength);
        for (const qsizetype i : spans.Characters)
            EXPECT_NE(shown.at(i), GroupSeparator);
    }
    // Digit counts that differ: nothing to mark.
    EXPECT_TRUE(MismatchSpans(Abc256.left(40), Abc256).Characters.isEmpty());
}

TEST(CompareVerdictTest, PastedPublishedForms)
{
    struct Case
    {
        const char* text;
        bool taken;
        const char* name; // nullptr: none
    };
    const Case cases[] = {
        {"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad  abc.iso\n", true, "abc.iso"},
        {"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad *deadbeef.bin\r\n", true,
         "deadbeef.bin"},
        {"SHA256 (abc.iso) = BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD", true,
         "abc.iso"},
        {"0xBA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD", true, nullptr},
        {"BA:78:16:BF:8F:01:CF:EA:41:41:40:DE:5D:AE:22:23:B0:03:61:A3:96:17:7A:9C:B4:10:FF:61:F2:00:15:AD",
         true, nullptr},
        {"sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=", true, nullptr},
        {"hello world", false, nullptr},
        {"ba7816bf", true, nullptr}, // a CRC-32's length
        {"ba7816b", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TPastedReference> pasted = ParsePastedReference(QString::fromUtf8(c.text));
        ASSERT_EQ(pasted.has_value(), c.taken);
        if (!pasted)
            continue;
        if (QByteArray(c.text).size() > 60) {
            EXPECT_EQ(pasted->Hex, Abc256);
        }
        EXPECT_EQ(pasted->Name.has_value(), c.name != nullptr);
        if (c.name) {
            EXPECT_EQ(*pasted->Name, QByteArray(c.name));
        }
    }
}

TEST(CompareVerdictTest, PastedLineNamingAnotherFile)
{
    TPastedReference pasted;
    EXPECT_FALSE(NamesOtherFile(pasted, "/home/me/abc.iso")); // a bare digest names nothing
    pasted.Name = QByteArray("abc.iso");
    EXPECT_FALSE(NamesOtherFile(pasted, "/home/me/abc.iso"));
    EXPECT_FALSE(NamesOtherFile(pasted, QByteArray())); // no file on display
    pasted.Name = QByteArray("./dist/abc.iso");
    EXPECT_FALSE(NamesOtherFile(pasted, "/home/me/abc.iso"));
    pasted.Name = QByteArray("abc.iso.sig");
    EXPECT_TRUE(NamesOtherFile(pasted, "/home/me/abc.iso"));
    pasted.Name = QByteArray("ABC.iso");
    EXPECT_TRUE(NamesOtherFile(pasted, "/home/me/abc.iso"));
}

} // namespace
} // namespace quorvel
