// Recognising checksum lists by name.
#include "ChecksumListNames.h"

#include "Algorithms.h"

#include <string>

namespace quorvel {
namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

std::optional<int> ChecksumListRank(std::string_view fileName, std::string_view entryName)
{
    if (entryName == fileName)
        return std::nullopt;
    const std::string entry = Lower(entryName);
    const std::string file = Lower(fileName);
    if (entry.size() > file.size() + 1 && entry.compare(0, file.size(), file) == 0 &&
        entry[file.size()] == '.') {
        const std::string_view extension = std::string_view(entry).substr(file.size() + 1);
        if (extension == "sfv")
            return OwnChecksumListRank;
        for (const TAlgorithmRow& row : AlgorithmTable)
            if (!row.ListStem.empty() &&
                (extension == row.ListStem || extension == std::string(row.ListStem) + "sum"))
                return OwnChecksumListRank;
    }

    std::string_view stem = entry;
    if (EndsWith(stem, ".txt"))
        stem.remove_suffix(4);
    if (stem.find("checksum") != std::string_view::npos || EndsWith(stem, ".sfv"))
        return FolderChecksumListRank;
    for (const TAlgorithmRow& row : AlgorithmTable) {
        const std::string sum = std::string(row.ListStem) + "sum";
        if (!row.ListStem.empty() && (stem == sum || stem == sum + "s"))
            return FolderChecksumListRank;
    }
    return std::nullopt;
}

bool IsSfvListName(std::string_view entryName)
{
    const std::string lower = Lower(entryName);
    std::string_view lowered = lower;
    if (EndsWith(lowered, ".txt"))
        lowered.remove_suffix(4);
    return EndsWith(lowered, ".sfv");
}

} // namespace quorvel
