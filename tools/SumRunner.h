// Runs the chosen algorithms over the files, one worker thread per algorithm.
#pragma once

#include "SumAlgorithm.h"

#include <functional>
#include <string>
#include <vector>

namespace quorvel {

inline constexpr uint16_t SumReadSize = 32768;

// One file to digest, and which of the runner's algorithms it needs.
struct TSumJob
{
    std::string FileName;
    TSumAlgorithmSet Algorithms;
};

class TSumRunner
{
public:
    // standardInputClosed: descriptor 0 was closed at start, so "-" fails with EBADF.
    TSumRunner(const TSumAlgorithmSet& algorithms, bool standardInputClosed);

    using TReport = std::function<void(const std::string& fileName, const TSumResults& results)>;

    // Digests every file, "-" being standard input, and reports each one on the calling thread, in
    // order, once all its algorithms are done. Each chosen algorithm has a worker of its own that
    // reads the files by itself and may run a little ahead of the slower ones. Streams (standard
    // input, FIFOs, character devices) are read once and shared by the workers.
    void Run(const std::vector<std::string>& fileNames, const TReport& report);
    // The same for files that each need some of the algorithms (those of the runner they name);
    // results of the others stay empty.
    void Run(const std::vector<TSumJob>& jobs, const TReport& report);

private:
    void RunFiles(const TSumJob* first, size_t count, const TReport& report);
    TSumResults RunOnStream(const TSumJob& job);
    TSumResults RunOnOpenStream(int source, const TSumAlgorithmSet& algorithms);

    std::vector<TSumAlgorithm> chosen_;
    std::vector<std::vector<uint8_t>> buffers_; // one read buffer per chosen algorithm, kept across files
    bool standardInputClosed_;
};

} // namespace quorvel
