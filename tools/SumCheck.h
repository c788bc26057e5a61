// quorvel-sum --check: verifies the files that checksum lists name.
#pragma once

#include "SumArguments.h"
#include "SumRunner.h"

#include <cstdio>
#include <string>
#include <vector>

namespace quorvel {

class TSumChecker
{
public:
    // standardInputClosed: descriptor 0 was closed at start, so "-" fails with EBADF. terminalOutput:
    // standard output is a terminal, shown control characters in names as escapes.
    TSumChecker(const TSumRequest& request, bool standardInputClosed, bool terminalOutput);

    // Checks each list in turn ("-" is standard input), writing results to standard output and
    // warnings to standard error as coreutils does; false when the exit status must be 1.
    bool CheckLists(const std::vector<std::string>& lists);

private:
    bool CheckList(const std::string& list);

    TSumRequest request_;
    bool standardInputClosed_;
    bool terminalOutput_;
    TSumRunner runner_;
};

} // namespace quorvel
