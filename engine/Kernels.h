// The compression seam: one multi-block routine per algorithm, the same signature for every back end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel {

// Folds blockCount whole blocks into the chaining value (TDigestContext::HashState layout).
using CompressBlocksFn = void (*)(uint32_t* state, const uint8_t* blocks, size_t blockCount);
// Folds bytes into a CRC-32 register (no pre- or post-complement).
using Crc32FoldFn = uint32_t (*)(uint32_t crc, const uint8_t* data, size_t length);

struct TKernels
{
    const char* Name;
    CompressBlocksFn MD5;
    CompressBlocksFn SHA1;
    CompressBlocksFn SHA256;
    CompressBlocksFn SHA512;
    Crc32FoldFn Crc32;
};

// The portable back end, written from the standards; always available.
const TKernels& PortableKernels();
// Every back end this CPU can run, the portable one first and the widest last. Each one takes
// the previous one's kernels and replaces those its instruction set does better.
std::span<const TKernels> AvailableKernels();
// The back end the public routines use, chosen once per process: the widest available, or the
// portable one when the environment holds QUORVEL_PORTABLE=1.
const TKernels& ActiveKernels();

void MD5CompressBlocksPortable(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA1CompressBlocksPortable(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA256CompressBlocksPortable(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA512CompressBlocksPortable(uint32_t* state, const uint8_t* blocks, size_t blockCount);
uint32_t Crc32FoldPortable(uint32_t crc, const uint8_t* data, size_t length);

} // namespace quorvel
