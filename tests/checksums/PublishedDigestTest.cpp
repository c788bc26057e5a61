// The search for a file's published digest, over folders laid out as projects publish their lists.
#include "PublishedDigest.h"

#include "AbcDigests.h"
#include "CaseLabel.h"
#include "ChecksumListFile.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

using namespace test;
using Alg = TAlgorithm;
using Outcome = TPublishedDigestOutcome;

enum class TEntryKind
{
    Regular,
    LinkToOutside, // a link to a copy of the content outside the folder
    LinkInside,    // a link to "target/<name>" inside the folder
    Fifo,
    Unreadable
};

struct TFixtureEntry
{
    std::string Name;
    std::string Content;
    TEntryKind Kind = TEntryKind::Regular;
};

struct TSearchCase
{
    const char* Label;
    std::vector<TFixtureEntry> Entries; // beside the file "abc.iso", which holds "abc"
    TAlgorithmSet Ticked;
    Outcome ExpectedOutcome;
    Alg ExpectedAlgorithm = Alg::Crc32;
    std::string ExpectedHex = {};
    std::string ExpectedList = {};
    size_t ExpectedLine = 0;
    size_t ExpectedOtherLine = 0;
};

// A failing row prints as its label, not as its bytes.
void PrintTo(const TSearchCase& row, std::ostream* out)
{
    *out << row.Label;
}

TAlgorithmSet Ticked(std::initializer_list<Alg> algorithms)
{
    TAlgorithmSet set;
    for (const Alg algorithm : algorithms)
        set.set(AlgorithmIndex(algorithm));
    return set;
}

// A distribution's SHA256SUMS: many images, ours at line 'at'.
std::string ManyNames(size_t at, size_t count)
{
    std::string list;
    for (size_t line = 1; line <= count; ++line) {
        if (line == at)
            list += AbcSha256 + " *abc.iso\n";
        else
            list += std::string(64, static_cast<char>('0' + line % 10)) + " *image-" + std::to_string(line) +
                    ".iso\n";
    }
    return list;
}

const std::string FedoraChecksum = "-----BEGIN PGP SIGNED MESSAGE-----\n"
                                   "Hash: SHA256\n"
                                   "\n"
                                   "# abc.iso: 3 bytes\n"
                                   "SHA256 (abc.iso) = " +
                                   AbcSha256 +
                                   "\n"
                                   "-----BEGIN PGP SIGNATURE-----\n"
                                   "iQIzBAEBCAAdFiEE\n"
                                   "-----END PGP SIGNATURE-----\n";

std::vector<TSearchCase> SearchCases()
{
    const TAlgorithmSet none;
    const TAlgorithmSet all = TAlgorithmSet().set();
    return {
        {"distribution sums with many names",
         {{"SHA256SUMS", ManyNames(321, 2000)}},
         all,
         Outcome::Found,
         Alg::Sha256,
         AbcSha256,
         "SHA256SUMS",
         321},
        {"bsd checksum file signed inline",
         {{"Fedora-41-x86_64-CHECKSUM", FedoraChecksum}},
         all,
         Outcome::Found,
         Alg::Sha256,
         AbcSha256,
         "Fedora-41-x86_64-CHECKSUM",
         5},
        {"a .sha256 beside the file",
         {{"abc.iso.sha256", AbcSha256 + "  abc.iso\n"}},
         all,
         Outcome::Found,
         Alg::Sha256,
         AbcSha256,
         "abc.iso.sha256",
         1},
        {"a bare digest in a list made for the file",
         {{"abc.iso.sha512", Upper(AbcSha512) + "\r\n"}},
         all,
         Outcome::Found,
         Alg::Sha512,
         AbcSha512,
         "abc.iso.sha512",
         1},
        {"a bare digest in a folder-wide list names nothing",
         {{"SHA512SUMS", AbcSha512 + "\n"}},
         all,
         Outcome::NotFound},
        {"sfv with comments",
         {{"disc.sfv", "; made by hand\n;\nother.bin 0badf00d\nabc.iso " + Upper(AbcCrc32) + "\n"}},
         all,
         Outcome::Found,
         Alg::Crc32,
         AbcCrc32,
         "disc.sfv",
         4},
        {"cr lf and a byte-order mark",
         {{"sha256sum.txt", "\xEF\xBB\xBF" + AbcSha256 + "  abc.iso\r\n"}},
         all,
         Outcome::Found,
         Alg::Sha256,
         AbcSha256,
         "sha256sum.txt",
         1},
        {"listed twice with different digests",
         {{"SHA256SUMS", AbcSha256 + "  abc.iso\n" + std::string(64, 'e') + "  abc.iso\n"}},
         all,
         Outcome::Conflict,
         Alg::Sha256,
         "",
         "SHA256SUMS",
         1,
         2},
        {"listed twice alike",
         {{"SHA256SUMS", AbcSha256 + "  abc.iso\n" + AbcSha256 + "  ./abc.iso\n"}},
         all,
         Outcome::Found,
         Alg::Sha256,
         AbcSha256,
         "SHA256SUMS",
         1},
        {"only other folders' files count",
         {{"SHA256SUMS", std::string(64, 'e') + "  sub/abc.iso\n" + std::string(64, 'e') + "  ABC.ISO\n" +
                             std::string(64, 'e') + "  abc.iso.part\n"}},
         all,
         Outcome::NotFound},
        {"a list over 1 MiB is skipped",
         {{"SHA256SUMS", ManyNames(5, 2 * 1024 * 1024 / 75)}, {"MD5SUMS", AbcMd5 + "  abc.iso\n"}},
         all,
         Outcome::Found,
         Alg::Md5,
         AbcMd5,
         "MD5SUMS",
         1},
        {"a binary list is skipped",
         {{"SHA256SUMS", AbcSha256 + "  abc.iso\n" + std::string(1, '\0') + "\n"},
          {"MD5SUMS", AbcMd5 + "  abc.iso\n"}},
         all,
         Outcome::Found,
         Alg::Md5,
         AbcMd5,
         "MD5SUMS",
         1},
        {"a link out of the folder is skipped",
         {{"SHA512SUMS", AbcSha512 + "  abc.iso\n", TEntryKind::LinkToOutside},
          {"MD5SUMS", AbcMd5 + "  abc.iso\n"}},
         all,
         Outcome::Found,
         Alg::Md5,
         AbcMd5,
         "MD5SUMS",
         1},
        {"a link inside the folder is read",
         {{"SHA512SUMS", AbcSha512 + "  abc.iso\n", TEntryKind::LinkInside},
          {"MD5SUMS", AbcMd5 + "  abc.iso\n"}},
         all,
         Outcome::Found,
         Alg::Sha512,
         AbcSha512,
         "SHA512SUMS",
         1},
        {"a fifo is never opened",
         {{"SHA256SUMS", "", TEntryKind::Fifo}, {"MD5SUMS", AbcMd5 + "  abc.iso\n"}},
         all,
         Outcome::Found,
         Alg::Md5,
         AbcMd5,
         "MD5SUMS",
         1},
        {"the strongest ticked algorithm",
         {{"MD5SUMS", AbcMd5 + "  abc.iso\n"},
          {"SHA1SUMS", AbcSha1 + "  abc.iso\n"},
          {"SHA256SUMS", AbcSha256 + "  abc.iso\n"},
          {"SHA512SUMS", AbcSha512 + "  abc.iso\n"}},
         Ticked({Alg::Md5, Alg::Sha1}),
         Outcome::Found,
         Alg::Sha1,
         AbcSha1,
         "SHA1SUMS",
         1},
        {"nothing ticked: the strongest",
         {{"MD5SUMS", AbcMd5 + "  abc.iso\n"}, {"abc.iso.sha256", AbcSha256 + "  abc.iso\n"}},
         none,
         Outcome::Found,
         Alg::Sha256,
         AbcSha256,
         "abc.iso.sha256",
         1},
        {"an unticked list still counts",
         {{"SHA512SUMS", AbcSha512 + "  abc.iso\n"}},
         Ticked({Alg::Crc32}),
         Outcome::Found,
         Alg::Sha512,
         AbcSha512,
         "SHA512SUMS",
         1},
        {"a list for the file before a folder-wide one",
         {{"SHA256SUMS", std::string(64, 'e') + "  abc.iso\n"},
          {"abc.iso.sha256sum", AbcSha256 + " *abc.iso\n"}},
         all,
         Outcome::Found,
         Alg::Sha256,
         AbcSha256,
         "abc.iso.sha256sum",
         1},
        {"bsd list with several algorithms",
         {{"CHECKSUMS", "MD5 (abc.iso) = " + AbcMd5 + "\nSHA512 (abc.iso) = " + AbcSha512 + "\n"}},
         Ticked({Alg::Md5}),
         Outcome::Found,
         Alg::Md5,
         AbcMd5,
         "CHECKSUMS",
         1},
        {"no list at all", {{"README", AbcSha256 + "  abc.iso\n"}}, all, Outcome::NotFound},
    };
}

class PublishedDigestTest : public testing::TestWithParam<TSearchCase>
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quorvel-published.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        folder_ = root_ + "/downloads";
        ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((folder_ + "/target").c_str(), 0755), 0);
        Write(folder_ + "/abc.iso", "abc");
    }

    void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

    static void Write(const std::string& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }

    void Lay(const TFixtureEntry& entry)
    {
        const std::string path = folder_ + "/" + entry.Name;
        switch (entry.Kind) {
        case TEntryKind::Regular:
            Write(path, entry.Content);
            break;
        case TEntryKind::Unreadable:
            Write(path, entry.Content);
            ::chmod(path.c_str(), 0);
            break;
        case TEntryKind::LinkToOutside:
            Write(root_ + "/" + entry.Name, entry.Content);
            ASSERT_EQ(::symlink(("../" + entry.Name).c_str(), path.c_str()), 0);
            break;
        case TEntryKind::LinkInside:
            Write(folder_ + "/target/" + entry.Name, entry.Content);
            ASSERT_EQ(::symlink(("target/" + entry.Name).c_str(), path.c_str()), 0);
            break;
        case TEntryKind::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        }
    }

    std::string root_;
    std::string folder_;
};

TEST_P(PublishedDigestTest, FindsWhatTheFolderPublishes)
{
    const TSearchCase& c = GetParam();
    for (const TFixtureEntry& entry : c.Entries)
        Lay(entry);
    const TPublishedDigest found = FindPublishedDigest(
        folder_ + "/abc.iso", c.Ticked, std::chrono::steady_clock::now() + std::chrono::minutes(1));
    ASSERT_EQ(found.Outcome, c.ExpectedOutcome);
    if (c.ExpectedOutcome == Outcome::NotFound)
        return;
    EXPECT_EQ(found.Algorithm, c.ExpectedAlgorithm);
    EXPECT_EQ(found.Hex, c.ExpectedHex);
    EXPECT_EQ(found.ListName, c.ExpectedList);
    EXPECT_EQ(found.Line, c.ExpectedLine);
    EXPECT_EQ(found.OtherLine, c.ExpectedOtherLine);
}

INSTANTIATE_TEST_SUITE_P(Folders, PublishedDigestTest, testing::ValuesIn(SearchCases()),
                         test::CaseName<TSearchCase>);

TEST_F(PublishedDigestTest, GivesUpAtTheDeadline)
{
    Lay({"SHA256SUMS", AbcSha256 + "  abc.iso\n"});
    const TPublishedDigest found =
        FindPublishedDigest(folder_ + "/abc.iso", TAlgorithmSet().set(), std::chrono::steady_clock::now());
    EXPECT_EQ(found.Outcome, Outcome::TimedOut);
    EXPECT_TRUE(found.Hex.empty());
}

TEST_F(PublishedDigestTest, SkipsAnUnreadableList)
{
    Lay({"SHA256SUMS", AbcSha256 + "  abc.iso\n", TEntryKind::Unreadable});
    // Root reads every file: as root, this thread takes nobody's file identity for the search, which
    // also drops root's right to override permissions. Nobody may still pass through the folders.
    const bool wasRoot = ::geteuid() == 0;
    if (wasRoot) {
        ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
        ::setfsuid(65534);
    }
    const TPublishedDigest found =
        FindPublishedDigest(folder_ + "/abc.iso", TAlgorithmSet().set(),
                            std::chrono::steady_clock::now() + std::chrono::minutes(1));
    if (wasRoot)
        ::setfsuid(0);
    EXPECT_EQ(found.Outcome, Outcome::NotFound);
    // The same list made readable is found: the list was skipped for its mode alone.
    ASSERT_EQ(::chmod((folder_ + "/SHA256SUMS").c_str(), 0644), 0);
    EXPECT_EQ(FindPublishedDigest(folder_ + "/abc.iso", TAlgorithmSet().set(),
                                  std::chrono::steady_clock::now() + std::chrono::minutes(1))
                  .Outcome,
              Outcome::Found);
}

TEST_F(PublishedDigestTest, RefusesAListThatCannotBeReadSafely)
{
    Lay({"SHA256SUMS", "", TEntryKind::Fifo});
    EXPECT_FALSE(ReadChecksumListFile(folder_, "SHA256SUMS"));
    EXPECT_FALSE(ReadChecksumListFile(folder_, "target"));
    EXPECT_FALSE(ReadChecksumListFile(folder_, "missing"));
    Write(folder_ + "/exact", std::string(ChecksumListSizeLimit, 'x'));
    EXPECT_TRUE(ReadChecksumListFile(folder_, "exact"));
    Write(folder_ + "/over", std::string(ChecksumListSizeLimit + 1, 'x'));
    EXPECT_FALSE(ReadChecksumListFile(folder_, "over"));
}

} // namespace
} // namespace quorvel
