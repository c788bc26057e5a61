// Runs the chosen algorithms over the files: one reader, one worker thread per algorithm.
#pragma once

#include "SumAlgorithm.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quorvel {

// The reader's block: large, so that the hand-over to the workers is rare (a few thousand per GiB).
inline constexpr size_t SumRingBlockSize = 256 * 1024;

// One file to digest, and which of the runner's algorithms it needs.
struct TSumJob
{
    std::string FileName;
    TAlgorithmSet Algorithms;
};

class TSumRunner
{
public:
    // standardInputClosed: descriptor 0 was closed at start, so "-" fails with EBADF.
    TSumRunner(const TAlgorithmSet& algorithms, bool standardInputClosed);

    using TReport = std::function<void(const std::string& fileName, const TSumResults& results)>;

    // Digests every file, "-" being standard input, and reports each one on the calling thread, in
    // order, once all its algorithms are done. Every input, file or stream, is read once: a reader
    // thread hands each block to all the algorithms' workers, which may run a few blocks apart.
    void Run(const std::vector<std::string>& fileNames, const TReport& report);
    // The same for files that each need some of the algorithms (those of the runner they name);
    // results of the others stay empty.
    void Run(const std::vector<TSumJob>& jobs, const TReport& report);

private:
    std::vector<TAlgorithm> chosen_;
    TAlgorithmSet chosenSet_;
    bool standardInputClosed_;
};

} // namespace quorvel
