// The search of a folder's checksum lists for one file's digest.
#include "PublishedDigest.h"

#include "ChecksumLine.h"
#include "ChecksumList.h"
#include "ChecksumListFile.h"
#include "ChecksumListNames.h"
#include "DigestsNamingFile.h"
#include "HexText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

namespace quorvel {
namespace {

struct TCandidateList
{
    int Rank;
    std::string Name;
};

struct TDirCloser
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};

bool Expired(std::chrono::steady_clock::time_point deadline)
{
    return std::chrono::steady_clock::now() >= deadline;
}

} // namespace

TPublishedDigest FindPublishedDigest(const std::string& filePath, const TAlgorithmSet& ticked,
                                     std::chrono::steady_clock::time_point deadline)
{
    TPublishedDigest result;
    const size_t slash = filePath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : filePath.substr(0, slash);
    const std::string fileName = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    if (fileName.empty() || fileName.find('\0') != std::string::npos)
        return result;
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved) == nullptr)
        return result;
    const std::string canonicalFolder(resolved);

    std::vector<TCandidateList> lists;
    {
        const std::unique_ptr<DIR, TDirCloser> dir(::opendir(canonicalFolder.c_str()));
        if (!dir)
            return result;
        while (const dirent* entry = ::readdir(dir.get())) {
            if (Expired(deadline)) {
                result.Outcome = TPublishedDigestOutcome::TimedOut;
                return result;
            }
            if (const auto rank = ChecksumListRank(fileName, entry->d_name))
                lists.push_back({*rank, entry->d_name});
        }
    }
    std::sort(lists.begin(), lists.end(), [](const TCandidateList& a, const TCandidateList& b) {
        return std::tie(a.Rank, a.Name) < std::tie(b.Rank, b.Name);
    });

    TPublishedDigestChoice choice(fileName, ticked);
    for (const TCandidateList& list : lists) {
        if (Expired(deadline)) {
            result.Outcome = TPublishedDigestOutcome::TimedOut;
            return result;
        }
        if (const auto text = ReadChecksumListFile(canonicalFolder, list.Name))
            choice.AddList(list.Rank, list.Name, *text);
    }
    return choice.Result();
}

TPublishedDigestChoice::TPublishedDigestChoice(std::string fileName, const TAlgorithmSet& ticked)
    : fileName_(std::move(fileName)), ticked_(ticked)
{}

// Every line of the list that names the file, read as a list: its GNU lines keep the first one's spacing.
void TPublishedDigestChoice::AddList(int rank, const std::string& listName, std::string_view text)
{
    const size_t listIndex = listNames_.size();
    listNames_.push_back(listName);
    for (TDigestNamingFile& digest :
         DigestsNamingFile(text, fileName_, IsSfvListName(listName), rank == OwnChecksumListRank))
        found_.push_back({listIndex, digest.Line, digest.Algorithm, std::move(digest.Hex)});
}

TPublishedDigest TPublishedDigestChoice::Result() const
{
    TPublishedDigest result;
    if (found_.empty())
        return result;

    // Ticked before unticked, stronger before weaker; then the order of the lists and of their lines.
    const auto preference = [&](const TFoundLine& line) {
        const size_t index = AlgorithmIndex(line.Algorithm);
        return std::make_tuple(ticked_.test(index) ? 0 : 1, AlgorithmCount - index, line.List, line.Line);
    };
    const TFoundLine& best =
        *std::min_element(found_.begin(), found_.end(), [&](const TFoundLine& a, const TFoundLine& b) {
            return preference(a) < preference(b);
        });
    result.Algorithm = best.Algorithm;
    result.ListName = listNames_[best.List];
    result.Line = best.Line;
    for (const TFoundLine& other : found_) {
        if (other.List == best.List && other.Algorithm == best.Algorithm && other.Hex != best.Hex) {
            result.Outcome = TPublishedDigestOutcome::Conflict;
            result.OtherLine = other.Line;
            return result;
        }
    }
    result.Outcome = TPublishedDigestOutcome::Found;
    result.Hex = best.Hex;
    return result;
}

} // namespace quorvel
