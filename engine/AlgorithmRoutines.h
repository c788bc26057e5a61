// What the engine brings to each row of the algorithm table: its file routine, its block digest and its
// portable kernel.
#pragma once

#include "Algorithms.h"
#include "Hash.h"
#include "Kernels.h"

#include <string>

namespace quorvel {

// Digests a whole file into digest's first DigestBytes bytes (CRC-32 as its value, most significant byte
// first), reading bufferSize bytes at a time through buffer; errorCode receives the result code.
using TFileDigester = void (*)(const std::string& fileName, TDigestValue& digest, void* buffer,
                               uint16_t bufferSize, uint16_t& errorCode);

struct TAlgorithmRoutines
{
    TAlgorithm Id;
    TFileDigester DigestFile;
    const TDigestAlgorithm* Descriptor; // the block digest's context routines; none for CRC-32
    TKernel Portable;                   // its compression kernel written from the standard
};

const TAlgorithmRoutines& AlgorithmRoutines(TAlgorithm algorithm);

} // namespace quorvel
