// Reading quorvel-sum's command line: the algorithms, the files, a request for help or a usage error.
#pragma once

#include "SumAlgorithm.h"

#include <string>
#include <vector>

namespace quorvel {

struct TSumRequest
{
    TSumAlgorithmSet Algorithms; // all five when the command line names none
    std::vector<std::string> Files;
    bool ShowHelp = false;
    std::string Error; // a usage error, without the program name; empty when the line is sound
};

// Options may stand before or after the files, GNU style, until "--"; "-" is a file (standard input).
// The first --help or the first error ends the reading, as getopt does.
TSumRequest ParseSumArguments(const std::vector<std::string>& arguments);

} // namespace quorvel
