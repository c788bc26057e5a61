// The digests one checksum list gives for one file: the lines that name it, and in a list made for the
// file the lines that hold a digest alone.
#pragma once

#include "Algorithms.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct TDigestNamingFile
{
    size_t Line = 0; // 1-based
    TAlgorithm Algorithm = TAlgorithm::Crc32;
    std::string Hex; // lower case
};

// text: the list's whole text. Its lines are read as a list (GNU lines keep the first one's spacing);
// a line counts for fileName when it names it as "name" or "./name". sfvList: the list's name is an
// SFV name; madeForFile: the list is "<file>.sha256" or the like, where a bare digest counts.
std::vector<TDigestNamingFile> DigestsNamingFile(std::string_view text, std::string_view fileName,
                                                 bool sfvList, bool madeForFile);

} // namespace quorvel
