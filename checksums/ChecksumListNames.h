// Which files of a folder are checksum lists that may hold a given file's published digest.
#pragma once

#include <optional>
#include <string_view>

namespace quorvel {

inline constexpr int OwnChecksumListRank = 0;
inline constexpr int FolderChecksumListRank = 1;

// The order in which a candidate list is read: lists made for the file itself ("<file>.sha256",
// "<file>.md5sum", "<file>.sfv") come first, then folder-wide lists ("SHA256SUMS", "sha256sum.txt",
// "*CHECKSUM*", "*.sfv", with or without ".txt"); nullopt when entryName is no list for fileName.
// Names are compared without regard to case, as they are published in both.
std::optional<int> ChecksumListRank(std::string_view fileName, std::string_view entryName);

// Whether a list of that name is an SFV file, whose "name CRC" lines come first.
bool IsSfvListName(std::string_view entryName);

} // namespace quorvel
