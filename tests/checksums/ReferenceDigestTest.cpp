// Pasted reference digests: what people copy off download pages, as a table of real-world texts.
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
    Alg ExpectedAlgorithm = Alg::Crc32;
    std::string ExpectedHex = {};
    std::optional<std::string> ExpectedName = std::nullopt;
};

// A failing row prints as its label, not as its bytes.
void PrintTo(const TPasteCase& row, std::ostream* out)
{
    *out << row.Label;
}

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
    };
}

class ReferenceDigestTest : public testing::TestWithParam<TPasteCase>
{};

TEST_P(ReferenceDigestTest, ReadsThePaste)
{
    const TPasteCase& c = GetParam();
    const auto reference = ParseReferenceDigest(c.Text);
    ASSERT_EQ(reference.has_value(), c.Accepted);
    if (!reference)
        return;
    EXPECT_EQ(reference->Algorithm, c.ExpectedAlgorithm);
    EXPECT_EQ(reference->Hex, c.ExpectedHex);
    EXPECT_EQ(reference->Name, c.ExpectedName);
}

INSTANTIATE_TEST_SUITE_P(Pastes, ReferenceDigestTest, testing::ValuesIn(PasteCases()),
                         test::CaseName<TPasteCase>);

} // namespace
} // namespace quorvel
