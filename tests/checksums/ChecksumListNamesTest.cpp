// Which names in a folder are checksum lists for a file, and in which order they are read.
#include "ChecksumListNames.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct TNameCase
{
    const char* File;
    const char* Entry;
    std::optional<int> ExpectedRank;
};

constexpr int Own = OwnChecksumListRank;
constexpr int Folder = FolderChecksumListRank;

TEST(ChecksumListNamesTest, RanksListsForTheFileBeforeFolderWideOnes)
{
    const TNameCase cases[] = {
        {"a.iso", "a.iso.sha256", Own},
        {"a.iso", "a.iso.SHA512", Own},
        {"a.iso", "a.iso.md5sum", Own},
        {"a.iso", "a.iso.sha1", Own},
        {"a.iso", "a.iso.sfv", Own},
        {"a.iso", "a.iso.sha384", std::nullopt},
        {"a.iso", "b.iso.sha256", std::nullopt},
        {"a.iso", "a.iso", std::nullopt},
        {"a.iso", "a.iso.", std::nullopt},
        {"a.iso", "SHA256SUMS", Folder},
        {"a.iso", "SHA512SUMS.txt", Folder},
        {"a.iso", "sha1sums", Folder},
        {"a.iso", "MD5SUMS", Folder},
        {"a.iso", "sha256sum.txt", Folder},
        {"a.iso", "sha256sums.txt", Folder},
        {"a.iso", "Fedora-Workstation-41-1.4-x86_64-CHECKSUM", Folder},
        {"a.iso", "CHECKSUMS.txt", Folder},
        {"a.iso", "release.sfv", Folder},
        {"a.iso", "SHA256SUMS.gpg", std::nullopt},
        {"a.iso", "SHA256SUMS.sig", std::nullopt},
        {"a.iso", "README.txt", std::nullopt},
        {"SHA256SUMS", "SHA256SUMS", std::nullopt},
    };
    for (const TNameCase& c : cases)
        EXPECT_EQ(ChecksumListRank(c.File, c.Entry), c.ExpectedRank) << c.File << " / " << c.Entry;
}

TEST(ChecksumListNamesTest, KnowsSfvLists)
{
    EXPECT_TRUE(IsSfvListName("disc.SFV"));
    EXPECT_TRUE(IsSfvListName("a.iso.sfv"));
    EXPECT_TRUE(IsSfvListName("disc.sfv.txt"));
    EXPECT_FALSE(IsSfvListName("SHA256SUMS"));
    EXPECT_FALSE(IsSfvListName("sfv"));
}

} // namespace
} // namespace quorvel
