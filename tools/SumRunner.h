// Runs the chosen algorithms over one file, one worker thread per algorithm.
#pragma once

#include "SumAlgorithm.h"

#include <string>
#include <vector>

namespace quorvel {

inline constexpr uint16_t SumReadSize = 32768;

class TSumRunner
{
public:
    explicit TSumRunner(const TSumAlgorithmSet& algorithms);

    // Each chosen algorithm reads the named file by itself, all at once; the others stay empty.
    TSumResults Run(const std::string& fileName);

    // The same for standard input, which is read once and handed to every worker.
    TSumResults RunOnStandardInput();

private:
    std::vector<TSumAlgorithm> chosen_;
    std::vector<std::vector<uint8_t>> buffers_; // one read buffer per chosen algorithm, kept across files
};

} // namespace quorvel
