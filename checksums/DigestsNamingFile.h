// The digests one checksum list gives for one file: the lines that name it, and in a list made for the
// file the lines that hold a digest alone.
#pragma once

#include "Algorithms.h"
#include "ChecksumListNames.h"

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
// a line counts for fileName when it names it as "name" or "./name". list: what the list's name says
// (ChecksumListFor): in a list made for the file ("<file>.sha256") a bare digest counts; an SFV name
// reads "name CRC" first; an algorithm the name declares is that of every GNU line and bare digest, a
// line whose digest has another length being none of the list's entries, while a tagged line keeps
// the algorithm of its tag. Without one, a line's digest length tells its algorithm.
std::vector<TDigestNamingFile> DigestsNamingFile(std::string_view text, std::string_view fileName,
                                                 const TChecksumListName& list);

} // namespace quorvel
