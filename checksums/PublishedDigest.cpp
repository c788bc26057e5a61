// The search of a folder's checksum lists for one file's digest.
#include "PublishedDigest.h"

#include "ChecksumLine.h"
#include "ChecksumListFile.h"
#include "ChecksumListNames.h"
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

struct TFoundLine
{
    size_t List; // index into the candidates
    size_t Line;
    TAlgorithm Algorithm;
    std::string Hex;
};

struct TDirCloser
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};

bool Expired(std::chrono::steady_clock::time_point deadline)
{
    return std::chrono::steady_clock::now() >= deadline;
}

bool NamesFile(std::string_view listed, std::string_view fileName)
{
    if (listed.substr(0, 2) == "./")
        listed.remove_prefix(2);
    return listed == fileName;
}

// The algorithm and lower-case hex of a line that holds a digest alone.
std::optional<std::pair<TAlgorithm, std::string>> BareDigest(std::string_view line, bool firstLine)
{
    if (firstLine && line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    if (line.empty() || !std::all_of(line.begin(), line.end(), IsHexDigit))
        return std::nullopt;
    const auto algorithm = AlgorithmOfHexDigits(line.size());
    if (!algorithm)
        return std::nullopt;
    return std::make_pair(*algorithm, LowerHex(line));
}

// Every line of the list that names the file.
void CollectLines(const std::string& text, const TCandidateList& list, size_t listIndex,
                  std::string_view fileName, std::vector<TFoundLine>& found)
{
    TChecksumLineRules rules;
    rules.SfvFirst = IsSfvListName(list.Name);
    size_t start = 0;
    for (size_t number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view lineText = std::string_view(text).substr(start, end - start);
        TChecksumLine line = ParseChecksumLine(lineText, rules, number == 1);
        if (line.Kind == TChecksumLineKind::Entry && NamesFile(line.Entry.Name, fileName))
            found.push_back({listIndex, number, line.Entry.Algorithm, std::move(line.Entry.Hex)});
        // A list made for the file names it already: many hold the bare digest and nothing else.
        if (line.Kind == TChecksumLineKind::Improper && list.Rank == OwnChecksumListRank) {
            if (auto bare = BareDigest(lineText, number == 1))
                found.push_back({listIndex, number, bare->first, std::move(bare->second)});
        }
        start = end + 1;
    }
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

    std::vector<TFoundLine> found;
    for (size_t i = 0; i < lists.size(); ++i) {
        if (Expired(deadline)) {
            result.Outcome = TPublishedDigestOutcome::TimedOut;
            return result;
        }
        if (const auto text = ReadChecksumListFile(canonicalFolder, lists[i].Name))
            CollectLines(*text, lists[i], i, fileName, found);
    }
    if (found.empty())
        return result;

    // Ticked before unticked, stronger before weaker; then the order of the lists and of their lines.
    const auto preference = [&](const TFoundLine& line) {
        const size_t index = AlgorithmIndex(line.Algorithm);
        return std::make_tuple(ticked.test(index) ? 0 : 1, AlgorithmCount - index, line.List, line.Line);
    };
    const TFoundLine& best =
        *std::min_element(found.begin(), found.end(), [&](const TFoundLine& a, const TFoundLine& b) {
            return preference(a) < preference(b);
        });
    result.Algorithm = best.Algorithm;
    result.ListName = lists[best.List].Name;
    result.Line = best.Line;
    for (const TFoundLine& other : found) {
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
