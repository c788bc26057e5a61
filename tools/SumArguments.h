// Reading quorvel-sum's command line: the algorithms, the files, a request for help or a usage error.
#pragma once

#include "SumAlgorithm.h"

#include <string>
#include <vector>

namespace quorvel {

// How lists are checked (-c), with coreutils' meaning of each option.
struct TCheckOptions
{
    bool IgnoreMissing = false; // a listed file that does not exist is passed over in silence
    bool Quiet = false;         // no "OK" lines
    bool Status = false;        // no output on standard output; the exit status tells
    bool Strict = false;        // an improperly formatted line makes the exit status 1
    bool Warn = false;          // each improperly formatted line is reported
};

struct TSumRequest
{
    TAlgorithmSet Algorithms;       // all five when the command line names none
    bool AlgorithmsNamed = false;   // -a was given
    std::vector<std::string> Files; // with -c, the lists; standard input ("-") when none is named
    bool Check = false;
    TCheckOptions CheckOptions;
    bool ShowHelp = false;
    std::string Error; // a usage error, without the program name; empty when the line is sound
};

// Options may stand before or after the files, GNU style, until "--"; "-" is a file (standard input).
// Short options may be bundled (-cw). The first --help or the first error ends the reading, as getopt does.
TSumRequest ParseSumArguments(const std::vector<std::string>& arguments);

} // namespace quorvel
