// Recognising checksum lists by name.
#include "ChecksumListNames.h"

#include "Algorithms.h"
#include "HexText.h"

#include <string>

namespace quorvel {
std::optional<int> ChecksumListRank(std::string_view fileName, std::string_view entryName)
{
    if (entryName == fileName)
        return std::nullopt;
    const std::string entry = LowerAscii(entryName);
    const std::string file = LowerAscii(fileName);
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
    if (stem.ends_with(".txt"))
        stem.remove_suffix(4);
    if (stem.find("checksum") != std::string_view::npos || stem.ends_with(".sfv"))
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
    const std::string lower = LowerAscii(entryName);
    std::string_view lowered = lower;
    if (lowered.ends_with(".txt"))
        lowered.remove_suffix(4);
    return lowered.ends_with(".sfv");
}

} // namespace quorvel
