// The comparison as data (verdict, first difference, marks in every grouping and case) and its words.
#include "DigestComparison.h"

#include "CompareVerdict.h"
#include "DigestText.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

const QString Abc256 = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
const QString AbcCrc = QStringLiteral("352441c2");

// The digest with the digits at these indices replaced by another hex digit.
QString Altered(const QString& digest, std::initializer_list<qsizetype> indices)
{
    QString altered = digest;
    for (const qsizetype i : indices)
        altered[i] = altered.at(i) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    return altered;
}

TDigestComparison Compare(const QString& shown, const QString& reference, TAlgorithm algorithm)
{
    return CompareDigest(shown.toStdString(), reference.toStdString(), algorithm);
}

TEST(DigestComparisonTest, VerdictIgnoresGroupsAndCaseButNotLengthOrOtherText)
{
    struct Case
    {
        const char* name;
        QString shown;
        QString reference;
        TAlgorithm algorithm;
        TCompareVerdict verdict;
    };
    const Case cases[] = {
        {"same digits", AbcCrc, AbcCrc, TAlgorithm::Crc32, TCompareVerdict::Match},
        {"upper-case reference", AbcCrc, AbcCrc.toUpper(), TAlgorithm::Crc32, TCompareVerdict::Match},
        {"upper-case field, grouped", QStringLiteral("35 24 41 C2"), AbcCrc, TAlgorithm::Crc32,
         TCompareVerdict::Match},
        {"one digit off", QStringLiteral("352441c3"), AbcCrc, TAlgorithm::Crc32, TCompareVerdict::Mismatch},
        {"empty field", QString(), AbcCrc, TAlgorithm::Crc32, TCompareVerdict::Unrelated},
        {"running field", QStringLiteral("Calcul en cours..."), AbcCrc, TAlgorithm::Crc32,
         TCompareVerdict::Unrelated},
        {"failed field", QStringLiteral("Erreur IOResult 2"), AbcCrc, TAlgorithm::Crc32,
         TCompareVerdict::Unrelated},
        {"stopped field", QStringLiteral("!"), AbcCrc, TAlgorithm::Crc32, TCompareVerdict::Unrelated},
        {"a digit too many in the field", AbcCrc + QLatin1Char('0'), AbcCrc, TAlgorithm::Crc32,
         TCompareVerdict::Unrelated},
        {"eight letters that are no digits", QStringLiteral("352441cg"), AbcCrc, TAlgorithm::Crc32,
         TCompareVerdict::Unrelated},
        // The reference keeps the algorithm it came with: digits of another length compare with nothing.
        {"a CRC-32 said to be a SHA-256", Abc256, AbcCrc, TAlgorithm::Sha256, TCompareVerdict::Unrelated},
        {"an empty reference", QString(), QString(), TAlgorithm::Crc32, TCompareVerdict::Unrelated},
        {"a SHA-256 in groups of 8", GroupText(Abc256, GroupSeparator, 8), Abc256, TAlgorithm::Sha256,
         TCompareVerdict::Match},
        // Only A to F fold: an accented capital never stands for a digit.
        {"an accented letter", QStringLiteral("352441\u00C92"), QStringLiteral("352441\u00E92"),
         TAlgorithm::Crc32, TCompareVerdict::Unrelated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDigestComparison comparison = Compare(c.shown, c.reference, c.algorithm);
        EXPECT_EQ(comparison.Verdict, c.verdict);
        EXPECT_EQ(comparison.Algorithm, c.algorithm);
        if (c.verdict != TCompareVerdict::Mismatch) {
            EXPECT_TRUE(comparison.Characters.empty());
            EXPECT_EQ(comparison.GroupLength, 0u);
        }
    }
}

TEST(DigestComparisonTest, MismatchMarksInEveryGroupingAndCase)
{
    struct Case
    {
        int width;
        bool upper;
        std::initializer_list<qsizetype> altered;
        std::size_t firstDifference;
        std::vector<std::size_t> characters;
        std::size_t groupStart;
        std::size_t groupLength;
    };
    const Case cases[] = {
        {0, false, {16}, 16, {16}, 16, 1},        // no grouping: the character itself
        {0, true, {16, 63}, 16, {16, 63}, 16, 1}, // the field's case does not count
        {2, false, {16}, 16, {24}, 24, 2},        // groups of 2: digit 16 is the 9th group's first
        {4, true, {17, 18}, 17, {21, 22}, 20, 4}, // groups of 4: both in the 5th group
        {8, false, {63}, 63, {70}, 63, 8},        // the last digit, in the last group
        {8, false, {3, 60}, 3, {3, 67}, 0, 8},    // the first group that differs, every character
        {0, false, {0}, 0, {0}, 0, 1},            // the very first digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " first altered " << *c.altered.begin());
        QString shown = c.width ? GroupText(Abc256, GroupSeparator, c.width) : Abc256;
        if (c.upper)
            shown = shown.toUpper();
        const TDigestComparison comparison = Compare(shown, Altered(Abc256, c.altered), TAlgorithm::Sha256);
        EXPECT_EQ(comparison.Verdict, TCompareVerdict::Mismatch);
        EXPECT_EQ(comparison.FirstDifference, c.firstDifference);
        EXPECT_EQ(comparison.Characters, c.characters);
        EXPECT_EQ(comparison.GroupStart, c.groupStart);
        EXPECT_EQ(comparison.GroupLength, c.groupLength);
        for (const std::size_t i : comparison.Characters)
            EXPECT_NE(shown.at(static_cast<qsizetype>(i)), GroupSeparator);
    }
}

TEST(DigestComparisonTest, VerdictWords)
{
    const QString md5 = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
    const QString sha1 = QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d");
    struct Case
    {
        TDigestComparison comparison;
        const char* words;
    };
    const Case cases[] = {
        {Compare(Abc256, Abc256.toUpper(), TAlgorithm::Sha256), "SHA-256 : identique à la référence"},
        {Compare(GroupText(Abc256, GroupSeparator, 4), Altered(Abc256, {16, 40}), TAlgorithm::Sha256),
         "SHA-256 : différent de la référence (premier écart au caractère 17)"},
        {Compare(Abc256, Altered(Abc256, {0}), TAlgorithm::Sha256),
         "SHA-256 : différent de la référence (premier écart au caractère 1)"},
        {Compare(AbcCrc, AbcCrc, TAlgorithm::Crc32),
         "CRC32 : identique à la référence\nCRC32 seul ne protège pas d'une falsification"},
        {Compare(md5, md5, TAlgorithm::Md5),
         "MD5 : identique à la référence\nMD5 seul ne protège pas d'une falsification"},
        {Compare(sha1, sha1, TAlgorithm::Sha1),
         "SHA-1 : identique à la référence\nSHA-1 seul ne protège pas d'une falsification"},
        // A running, failed or empty field says nothing.
        {Compare(QStringLiteral("Calcul en cours..."), Abc256, TAlgorithm::Sha256), ""},
        {Compare(QString(), Abc256, TAlgorithm::Sha256), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(VerdictText(c.comparison).toStdString(), c.words);
    }
}

TEST(ShownDigestHexTest, AWholeDigestAsShownGivesItsLowerCaseDigitsElseNothing)
{
    const std::string abc256 = Abc256.toStdString();
    const struct
    {
        std::string shown;
        TAlgorithm algorithm;
        std::string hex;
    } cases[] = {
        {GroupText(Abc256.toUpper(), GroupSeparator, 8).toStdString(), TAlgorithm::Sha256, abc256},
        {abc256, TAlgorithm::Sha256, abc256},
        {abc256, TAlgorithm::Sha512, ""},           // a digest of another length
        {abc256.substr(1), TAlgorithm::Sha256, ""}, // one digit short
        {"Calcul en cours...", TAlgorithm::Sha256, ""},
        {"Erreur IOResult 5", TAlgorithm::Crc32, ""},
        {"", TAlgorithm::Crc32, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownDigestHex(c.shown, c.algorithm), c.hex) << c.shown;
}

} // namespace
} // namespace quorvel
