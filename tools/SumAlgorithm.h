// What quorvel-sum keeps of each algorithm of the table for one file: its result code and hex digest.
#pragma once

#include "Algorithms.h"

#include <array>
#include <cstdint>
#include <string>

namespace quorvel {

// What one algorithm made of one file: the engine's result code, and the digest as lower-case hex.
struct TSumResult
{
    uint16_t Code = 0;
    std::string Hex;
};

// Indexed by AlgorithmIndex.
using TSumResults = std::array<TSumResult, AlgorithmCount>;

} // namespace quorvel
