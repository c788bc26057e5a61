// quorvel-sum: prints the digests of files from the command line, or checks them against lists.
#include "Hash.h"
#include "StandardStreams.h"
#include "SumArguments.h"
#include "SumCheck.h"
#include "SumFormat.h"
#include "SumRunner.h"
#include "SumUsage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace quorvel;

namespace {

void WriteText(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// The first failing algorithm's code, if any chosen algorithm failed.
std::optional<uint16_t> FirstFailure(const TAlgorithmSet& algorithms, const TSumResults& results)
{
    for (const TAlgorithm algorithm : AllAlgorithms) {
        const size_t index = AlgorithmIndex(algorithm);
        if (algorithms.test(index) && results[index].Code != ResultSuccess)
            return results[index].Code;
    }
    return std::nullopt;
}

// Output that never reached its destination (a full disk, a closed pipe) must not pass for success.
bool CloseStandardOutput()
{
    const bool failed = std::ferror(stdout) != 0;
    if (std::fclose(stdout) == 0 && !failed)
        return true;
    const int code = errno;
    std::string line(SumProgramName);
    line += ": write error";
    if (code != 0) {
        line += ": ";
        line += std::strerror(code);
    }
    line += '\n';
    WriteText(stderr, line);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const bool standardInputClosed = ReserveStandardStreams()[0];
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const TSumRequest request = ParseSumArguments(arguments);
    if (request.ShowHelp) {
        WriteText(stdout, SumUsageText);
        return CloseStandardOutput() ? 0 : 1;
    }
    if (!request.Error.empty()) {
        std::string message(SumProgramName);
        message += ": " + request.Error + "\nTry '" + std::string(SumProgramName) +
                   " --help' for more information.\n";
        WriteText(stderr, message);
        return 1;
    }

    RegisterDigestAlgorithms();
    if (request.Check) {
        TSumChecker checker(request, standardInputClosed);
        const bool allWell = checker.CheckLists(request.Files);
        const bool written = CloseStandardOutput();
        return allWell && written ? 0 : 1;
    }
    TSumRunner runner(request.Algorithms, standardInputClosed);
    bool everyFileRead = true;
    runner.Run(request.Files, [&](const std::string& name, const TSumResults& results) {
        if (const auto failure = FirstFailure(request.Algorithms, results)) {
            std::fflush(stdout); // keep the lines in order when both streams go to one place
            WriteText(stderr, FailureLine(name, *failure));
            everyFileRead = false;
            return;
        }
        WriteText(stdout, ResultLines(name, request.Algorithms, results));
    });
    const bool written = CloseStandardOutput();
    return everyFileRead && written ? 0 : 1;
}
