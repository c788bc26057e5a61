// The lines quorvel-sum --check writes, worded as coreutils words them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// What checking one list came to.
struct TCheckCounts
{
    size_t Entries = 0;    // properly formatted lines
    size_t Improper = 0;   // improperly formatted lines
    size_t Unreadable = 0; // listed files that could not be read
    size_t Mismatched = 0; // computed digests that differ from the listed ones
    size_t Verified = 0;   // listed files read and compared
};

// "NAME: OK\n", "NAME: FAILED\n", "NAME: FAILED open or read\n". A name holding a line break is written
// with \\, \n and \r escaped, behind a backslash that starts the line, so that each line is one file;
// for a terminal, so is one holding a control character, shown as an escape.
std::string CheckResultLine(std::string_view name, std::string_view verdict, bool terminal = false);

// "LIST: LINE: improperly formatted TAG checksum line\n" (no TAG when the algorithm was not named).
std::string ImproperLineWarning(std::string_view list, size_t line, std::string_view tag);

// The WARNING lines that close a list's check (improper lines, unreadable files, mismatches), each
// behind "quorvel-sum: ", in coreutils' order; empty when all was well.
std::string CheckSummaryLines(const TCheckCounts& counts);

} // namespace quorvel
