// One checksum-list line in every form lists are published in, as a table.
#include "ChecksumLine.h"

#include "AbcDigests.h"
#include "CaseLabel.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using namespace test;
using Kind = TChecksumLineKind;
using Form = TChecksumLineForm;
using Alg = TAlgorithm;

struct TLineCase
{
    const char* Label;
    std::string Line;
    TChecksumLineRules Rules;
    bool FirstLine;
    Kind ExpectedKind;
    Alg ExpectedAlgorithm = Alg::Crc32;
    std::string ExpectedHex = {};
    std::string ExpectedName = {};
    Form ExpectedForm = Form::Gnu;
};

const TChecksumLineRules AnyForm{};
const TChecksumLineRules Sha256Only{Alg::Sha256, false, true};
const TChecksumLineRules SfvList{std::nullopt, true, true};

std::vector<TLineCase> LineCases()
{
    return {
        {"gnu text mode", AbcSha256 + "  abc.txt", AnyForm, false, Kind::Entry, Alg::Sha256, AbcSha256,
         "abc.txt", Form::Gnu},
        {"gnu binary mode", AbcSha1 + " *abc.txt", AnyForm, false, Kind::Entry, Alg::Sha1, AbcSha1, "abc.txt",
         Form::Gnu},
        {"gnu single blank", AbcMd5 + " abc.txt", AnyForm, false, Kind::Entry, Alg::Md5, AbcMd5, "abc.txt",
         Form::Gnu},
        {"gnu tab", AbcMd5 + "\tabc.txt", AnyForm, false, Kind::Entry, Alg::Md5, AbcMd5, "abc.txt",
         Form::Gnu},
        {"gnu crc by length", AbcCrc32 + "  abc.txt", AnyForm, false, Kind::Entry, Alg::Crc32, AbcCrc32,
         "abc.txt", Form::Gnu},
        {"gnu sha512 upper case", Upper(AbcSha512) + "  abc.txt", AnyForm, false, Kind::Entry, Alg::Sha512,
         AbcSha512, "abc.txt", Form::Gnu},
        {"gnu name with blanks kept", AbcSha256 + "  my file .iso", AnyForm, false, Kind::Entry, Alg::Sha256,
         AbcSha256, "my file .iso", Form::Gnu},
        {"gnu third blank belongs to the name", AbcSha256 + "   x", AnyForm, false, Kind::Entry, Alg::Sha256,
         AbcSha256, " x", Form::Gnu},
        {"gnu escaped newline backslash cr", "\\" + AbcSha256 + "  a\\nb\\\\c\\rd", AnyForm, false,
         Kind::Entry, Alg::Sha256, AbcSha256, "a\nb\\c\rd", Form::Gnu},
        {"gnu unmarked backslash is literal", AbcSha256 + "  dir\\name", AnyForm, false, Kind::Entry,
         Alg::Sha256, AbcSha256, "dir\\name", Form::Gnu},
        {"gnu unknown escape", "\\" + AbcSha256 + "  a\\tb", AnyForm, false, Kind::Improper},
        {"gnu escape cut short", "\\" + AbcSha256 + "  a\\", AnyForm, false, Kind::Improper},
        {"gnu cr lf", AbcSha256 + "  abc.txt\r", AnyForm, false, Kind::Entry, Alg::Sha256, AbcSha256,
         "abc.txt", Form::Gnu},
        {"bom on the first line", "\xEF\xBB\xBF" + AbcSha256 + "  abc.txt\r", AnyForm, true, Kind::Entry,
         Alg::Sha256, AbcSha256, "abc.txt", Form::Gnu},
        {"bom on a later line", "\xEF\xBB\xBF" + AbcSha256 + "  abc.txt", AnyForm, false, Kind::Improper},
        {"gnu leading blanks", "  " + AbcSha256 + "  abc.txt", AnyForm, false, Kind::Entry, Alg::Sha256,
         AbcSha256, "abc.txt", Form::Gnu},
        {"gnu 63 digits", AbcSha256.substr(1) + "  abc.txt", AnyForm, false, Kind::Improper},
        {"gnu 65 digits", AbcSha256 + "0  abc.txt", AnyForm, false, Kind::Improper},
        {"gnu no name", AbcSha256 + " ", AnyForm, false, Kind::Improper},
        {"gnu digest alone", AbcSha256, AnyForm, false, Kind::Improper},
        {"gnu other algorithm than named", AbcMd5 + "  abc.txt", Sha256Only, false, Kind::Improper},
        {"gnu named algorithm", AbcSha256 + "  abc.txt", Sha256Only, false, Kind::Entry, Alg::Sha256,
         AbcSha256, "abc.txt", Form::Gnu},

        {"bsd sha256", "SHA256 (abc.txt) = " + AbcSha256, AnyForm, false, Kind::Entry, Alg::Sha256, AbcSha256,
         "abc.txt", Form::Bsd},
        {"bsd crc32", "CRC32 (abc.txt) = " + AbcCrc32, AnyForm, false, Kind::Entry, Alg::Crc32, AbcCrc32,
         "abc.txt", Form::Bsd},
        {"bsd md5 upper hex cr lf", "MD5 (abc.txt) = " + Upper(AbcMd5) + "\r", AnyForm, false, Kind::Entry,
         Alg::Md5, AbcMd5, "abc.txt", Form::Bsd},
        {"openssl form", "SHA2-256(abc.txt)= " + AbcSha256, AnyForm, false, Kind::Entry, Alg::Sha256,
         AbcSha256, "abc.txt", Form::Bsd},
        {"bsd name holding ') = '", "SHA1 (p) = q) = " + AbcSha1, AnyForm, false, Kind::Entry, Alg::Sha1,
         AbcSha1, "p) = q", Form::Bsd},
        {"bsd escaped", "\\SHA512 (a\\nb) = " + AbcSha512, AnyForm, false, Kind::Entry, Alg::Sha512,
         AbcSha512, "a\nb", Form::Bsd},
        {"bsd length of another algorithm", "SHA256 (abc.txt) = " + AbcSha1, AnyForm, false, Kind::Improper},
        {"bsd not the named algorithm", "MD5 (abc.txt) = " + AbcMd5, Sha256Only, false, Kind::Improper},
        {"bsd unknown tag", "BLAKE2b (abc.txt) = " + AbcSha512, AnyForm, false, Kind::Improper},
        {"bsd lower-case tag", "sha256 (abc.txt) = " + AbcSha256, AnyForm, false, Kind::Improper},
        {"bsd empty name", "SHA256 () = " + AbcSha256, AnyForm, false, Kind::Improper},

        {"sfv line", "abc file.txt " + Upper(AbcCrc32), SfvList, false, Kind::Entry, Alg::Crc32, AbcCrc32,
         "abc file.txt", Form::Sfv},
        {"sfv line outside an sfv list", "abc.txt " + AbcCrc32, AnyForm, false, Kind::Entry, Alg::Crc32,
         AbcCrc32, "abc.txt", Form::Sfv},
        // Both readings fit; the list's kind decides.
        {"sfv or gnu in an sfv list", "deadbeef " + AbcCrc32, SfvList, false, Kind::Entry, Alg::Crc32,
         AbcCrc32, "deadbeef", Form::Sfv},
        {"sfv or gnu elsewhere", "deadbeef " + AbcCrc32, AnyForm, false, Kind::Entry, Alg::Crc32, "deadbeef",
         AbcCrc32, Form::Gnu},
        {"sfv comment", "; generated by a tool", SfvList, false, Kind::Ignored},
        {"sfv not for a named sha256", "abc.txt " + AbcCrc32, Sha256Only, false, Kind::Improper},
        {"bad tagged line is no sfv", "MD5 (abc.txt) = " + AbcCrc32, AnyForm, false, Kind::Improper},

        {"empty", "", AnyForm, false, Kind::Ignored},
        {"cr alone", "\r", AnyForm, false, Kind::Ignored},
        {"comment", "# SHA256 checksums", AnyForm, false, Kind::Ignored},
        {"blanks only", "   ", AnyForm, false, Kind::Improper},
        {"prose", "Checksums for release 1.2", AnyForm, false, Kind::Improper},
        {"pgp armour", "-----BEGIN PGP SIGNED MESSAGE-----", AnyForm, false, Kind::Improper},
    };
}

class ChecksumLineTest : public testing::TestWithParam<TLineCase>
{};

TEST_P(ChecksumLineTest, ReadsTheLine)
{
    const TLineCase& c = GetParam();
    const TChecksumLine line = ParseChecksumLine(c.Line, c.Rules, c.FirstLine);
    ASSERT_EQ(line.Kind, c.ExpectedKind);
    if (c.ExpectedKind != Kind::Entry)
        return;
    EXPECT_EQ(line.Entry.Algorithm, c.ExpectedAlgorithm);
    EXPECT_EQ(line.Entry.Hex, c.ExpectedHex);
    EXPECT_EQ(line.Entry.Name, c.ExpectedName);
    EXPECT_EQ(line.Entry.Form, c.ExpectedForm);
}

INSTANTIATE_TEST_SUITE_P(Lines, ChecksumLineTest, testing::ValuesIn(LineCases()), test::CaseName<TLineCase>);

} // namespace
} // namespace quorvel
