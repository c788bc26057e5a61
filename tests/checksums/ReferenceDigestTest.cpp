// Pasted reference digests: what people copy off download pages, and what the paste button takes besides, as
// a table of real-world texts.
#include "ReferenceDigest.h"

#include "AbcDigests.h"
#include "CaseLabel.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using namespace test;
using Alg = TAlgorithm;

struct TPasteCase
{
    const char* Label;
    std::string Text;
    bool Accepted;
    std::optional<Alg> ExpectedAlgorithm = std::nullopt;
    std::string ExpectedHex = {};
    std::optional<std::string> ExpectedName = std::nullopt;
    bool AnyDigitCount = false; // read as the paste button reads it: digits of any count too
};

// The row as the paste button reads it.
TPasteCase AnyCount(TPasteCase row)
{
    row.AnyDigitCount = true;
    return row;
}

using test::PrintTo;

// "ab:cd:..." from hex.
std::string WithColons(const std::string& hex)
{
    std::string text;
    for (size_t i = 0; i < hex.size(); i += 2) {
        if (i > 0)
            text += ':';
        text.append(hex, i, 2);
    }
    return text;
}

std::vector<TPasteCase> PasteCases()
{
    return {
        {"bare sha256", AbcSha256, true, Alg::Sha256, AbcSha256},
        {"upper case with a line end", Upper(AbcSha512) + "\n", true, Alg::Sha512, AbcSha512},
        {"windows line end and blanks", "  " + AbcSha1 + " \r\n", true, Alg::Sha1, AbcSha1},
        {"0x prefix", "0x" + AbcCrc32, true, Alg::Crc32, AbcCrc32},
        {"0X prefix upper", std::string("0X") + Upper(AbcMd5), true, Alg::Md5, AbcMd5},
        {"colons between bytes", Upper(WithColons(AbcSha1)), true, Alg::Sha1, AbcSha1},
        {"groups of four", "3524 41C2", true, Alg::Crc32, AbcCrc32},
        {"bytes spaced", "35 24 41 c2", true, Alg::Crc32, AbcCrc32},
        {"groups of eight as our window shows them",
         "ba7816bf 8f01cfea 414140de 5dae2223 b00361a3 96177a9c b410ff61 f20015ad", true, Alg::Sha256,
         AbcSha256},
        {"gnu line", AbcSha256 + "  ubuntu-24.04-desktop-amd64.iso\n", true, Alg::Sha256, AbcSha256,
         "ubuntu-24.04-desktop-amd64.iso"},
        {"gnu binary line", AbcMd5 + " *setup.exe", true, Alg::Md5, AbcMd5, "setup.exe"},
        // Every letter of this name is a hex digit: none may end in the reference.
        {"gnu line with a hex-like name", AbcSha256 + "  deadbeef.cafe", true, Alg::Sha256, AbcSha256,
         "deadbeef.cafe"},
        {"bsd line", "SHA512 (FreeBSD-14.1-RELEASE-amd64-disc1.iso) = " + AbcSha512, true, Alg::Sha512,
         AbcSha512, "FreeBSD-14.1-RELEASE-amd64-disc1.iso"},
        {"openssl line", "SHA2-256(archive.tar.gz)= " + AbcSha256 + "\n", true, Alg::Sha256, AbcSha256,
         "archive.tar.gz"},
        {"sri sha256", "sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=", true, Alg::Sha256, AbcSha256},
        {"sri sha512",
         "sha512-3a81oZNherrMQXNJriBBMRLm+k6JqX6iCp7u5ktV05ohkpkqJ0/BqDa6PCOj/uu9RU1EI2Q86A4qmslPpUyknw==",
         true, Alg::Sha512, AbcSha512},
        {"sri with options", "sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=?ct=application/javascript",
         true, Alg::Sha256, AbcSha256},

        {"empty", "", false},
        {"blanks", " \n", false},
        {"wrong length", AbcSha256.substr(2), false},
        {"a letter beyond f", std::string("g") + AbcSha256.substr(1), false},
        {"dashes", "0xAB-CD", false},
        {"tab inside", AbcSha256.substr(0, 32) + "\t" + AbcSha256.substr(32), false},
        {"two lines", AbcSha256 + "  a.iso\n" + AbcSha256 + "  b.iso\n", false},
        {"separator inside a byte", "3524 41c 2", false},
        {"double colon", "35::24:41:c2", false},
        {"trailing colon", "35:24:41:c2:", false},
        {"two grouped digests", AbcCrc32 + " " + AbcCrc32, false},
        {"sri sha1 (no such form here)", "sha1-qZk+NkcGgWq6PiVxeFDCbJzQ2J0=", false},
        {"sri of a wrong length", "sha256-qZk+NkcGgWq6PiVxeFDCbJzQ2J0=", false},
        {"sri without padding", "sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0", true, Alg::Sha256,
         AbcSha256},
        {"sri broken base64", "sha256-ungWv48Bz*pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=", false},
        {"sri cut short", "sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAF", false},
        {"sri url-safe alphabet", "sha256-ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0=", false},
        {"prose", "SHA-256 checksum: see below", false},
        {"sfv line is not taken", "setup.exe " + AbcCrc32, false},

        // The paste button: digits of any count, blanks and control characters around them dropped.
        AnyCount({"controls and spaces around digits of no digest's length",
                  "\x01\x1f d41d8cd9 8f00b204 \x7f", true, std::nullopt, "d41d8cd98f00b204"}),
        AnyCount({"NULs around", std::string(1, '\0') + AbcCrc32 + std::string(2, '\0'), true, Alg::Crc32,
                  AbcCrc32}),
        AnyCount({"C1 controls around", "\xC2\x85" + AbcCrc32 + "\xC2\x9F", true, Alg::Crc32, AbcCrc32}),
        AnyCount({"a published form, blanks around", "  \t0xab cd ef 01\n", true, Alg::Crc32, "abcdef01"}),
        AnyCount({"a published line keeps its name", AbcSha256 + " *deadbeef.bin\r\n", true, Alg::Sha256,
                  AbcSha256, "deadbeef.bin"}),
        // What the field's own paste refuses as split inside a byte, the count alone names.
        AnyCount({"separator inside a byte, any count", "3524 41c 2", true, Alg::Crc32, AbcCrc32}),
        AnyCount({"double space inside", "ab  cd", true, std::nullopt, "abcd"}),
        {"double space inside, no digest's length", "ab  cd", false},
        AnyCount({"tab inside, any count", "ab\tcd", false}),
        AnyCount({"line break inside", "ab\r\ncd", false}),
        AnyCount({"NUL inside", "3524" + std::string(1, '\0') + "41c2", false}),
        AnyCount({"a label before the digits", "MD5: d41d8cd9", false}),
        AnyCount({"0x alone", "0x", false}),
        AnyCount({"0x twice", "0x0x12", false}),
        AnyCount({"blanks only, any count", " \r\n\t", false}),
        AnyCount({"empty, any count", "", false}),
        AnyCount({"a no-break space is no blank", "\xC2\xA0" + AbcCrc32, false}),
        AnyCount({"full-width digits", "\xEF\xBC\x93\xEF\xBC\x95", false}),
        AnyCount({"prose, any count", "hello world", false}),
    };
}

class ReferenceDigestTest : public testing::TestWithParam<TPasteCase>
{};

TEST_P(ReferenceDigestTest, ReadsThePaste)
{
    const TPasteCase& c = GetParam();
    const auto pasted = ParsePastedDigest(c.Text, c.AnyDigitCount);
    ASSERT_EQ(pasted.has_value(), c.Accepted);
    if (pasted) {
        EXPECT_EQ(pasted->Algorithm, c.ExpectedAlgorithm);
        EXPECT_EQ(pasted->Hex, c.ExpectedHex);
        EXPECT_EQ(pasted->Name, c.ExpectedName);
    }
    if (c.AnyDigitCount)
        return;
    // A published form reads the same alone and through the paste button.
    const auto published = ParseReferenceDigest(c.Text);
    ASSERT_EQ(published.has_value(), c.Accepted);
    const auto button = ParsePastedDigest(c.Text, true);
    if (!published)
        return;
    EXPECT_EQ(published->Algorithm, c.ExpectedAlgorithm);
    EXPECT_EQ(published->Hex, c.ExpectedHex);
    EXPECT_EQ(published->Name, c.ExpectedName);
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(button->Algorithm, c.ExpectedAlgorithm);
    EXPECT_EQ(button->Hex, c.ExpectedHex);
    EXPECT_EQ(button->Name, c.ExpectedName);
}

INSTANTIATE_TEST_SUITE_P(Pastes, ReferenceDigestTest, testing::ValuesIn(PasteCases()),
                         test::CaseName<TPasteCase>);

} // namespace
} // namespace quorvel
