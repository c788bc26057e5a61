// Comparison helpers: hexadecimal tests, the pasted value, the field chosen by length, the verdict.
#include "CompareText.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(CompareTextTest, IsHexTextAndStripHexPrefix)
{
    struct Case
    {
        const char* text;
        bool hex;
        const char* stripped;
    };
    const Case cases[] = {
        {"", false, ""},
        {"0123456789abcdefABCDEF", true, "0123456789abcdefABCDEF"},
        {"0x1F", false, "1F"},
        {"0X1f", false, "1f"},
        {"0x", false, ""},
        {"0", true, "0"},
        {"x0", false, "x0"},
        {"00x1", false, "00x1"},
        {"ab cd", false, "ab cd"},
        {"abcg", false, "abcg"},
        {"ab\tcd", false, "ab\tcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsHexText(text), c.hex);
        EXPECT_EQ(StripHexPrefix(text).toStdString(), c.stripped);
    }
    // Full-width and Arabic-Indic digits are digits to Unicode, but not hexadecimal digits.
    EXPECT_FALSE(IsHexText(QStringLiteral("\uFF11\uFF12")));
    EXPECT_FALSE(IsHexText(QStringLiteral("\u0661")));
}

TEST(CompareTextTest, PastedReferenceCleansOrRefuses)
{
    struct Case
    {
        const char* clipboard;
        const char* reference; // nullptr: refused with a beep
    };
    const Case cases[] = {
        {"0XDEADBEEF\r\n", "DEADBEEF"},
        {"  \t0xab cd ef 01\n", "abcdef01"},
        {"\x01\x1f d41d8cd9 8f00b204 \x7f", "d41d8cd98f00b204"},
        {"ab  cd", "abcd"},
        {"ab\tcd", nullptr},
        {"ab\r\ncd", nullptr},
        {"MD5: d41d8cd9", nullptr},
        {"d41d8cd9 file.txt", nullptr},
        {"0x", nullptr},
        {"0x0x12", nullptr},
        {" \r\n\t", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.clipboard << '"');
        const std::optional<QString> reference = PastedReference(QString::fromLatin1(c.clipboard));
        if (c.reference == nullptr) {
            EXPECT_FALSE(reference.has_value());
        } else {
            ASSERT_TRUE(reference.has_value());
            EXPECT_EQ(reference->toStdString(), c.reference);
        }
    }
}

TEST(CompareTextTest, ReferenceLengthChoosesTheField)
{
    const std::pair<qsizetype, std::optional<TAlgorithm>> cases[] = {
        {0, std::nullopt},         {7, std::nullopt},   {8, TAlgorithm::Crc32}, {9, std::nullopt},
        {32, TAlgorithm::Md5},     {33, std::nullopt},  {40, TAlgorithm::Sha1}, {64, TAlgorithm::Sha256},
        {128, TAlgorithm::Sha512}, {127, std::nullopt}, {256, std::nullopt},    {-1, std::nullopt},
    };
    for (const auto& [digits, target] : cases) {
        SCOPED_TRACE(digits);
        EXPECT_EQ(CompareTargetOfLength(digits), target);
    }
}

TEST(CompareTextTest, VerdictIgnoresSpacesAndCaseButNotLength)
{
    struct Case
    {
        const char* field;
        const char* reference;
        TCompareVerdict verdict;
    };
    const Case cases[] = {
        {"1a2b3c4d", "1A2B3C4D", TCompareVerdict::Match},
        {"1a 2b 3c 4d", "1a2b3c4d", TCompareVerdict::Match},
        {"1a2b3c4e", "1a2b3c4d", TCompareVerdict::Mismatch},
        {"", "1a2b3c4d", TCompareVerdict::Unrelated},
        {"Calcul en cours...", "1a2b3c4d", TCompareVerdict::Unrelated},
        {"Erreur IOResult 2", "1a2b3c4d", TCompareVerdict::Unrelated},
        {"1a2b3c4d5", "1a2b3c4d", TCompareVerdict::Unrelated},
        {"", "", TCompareVerdict::Unrelated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.field << "\" against \"" << c.reference << '"');
        EXPECT_EQ(CompareVerdict(QString::fromLatin1(c.field), QString::fromLatin1(c.reference)), c.verdict);
    }
    // Only A to Z fold: an accented capital is not its small letter here.
    EXPECT_EQ(CompareVerdict(QStringLiteral("\u00C9"), QStringLiteral("\u00E9")), TCompareVerdict::Mismatch);
}

} // namespace
} // namespace quorvel
