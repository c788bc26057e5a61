// The AArch64 kernels; each lives in a file compiled for its own instruction set, so a caller must
// check the CPU first (see BackEnds.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel {

void MD5CompressBlocksA64(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA512CompressBlocksA64(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA1CompressBlocksArmv8(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA256CompressBlocksArmv8(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA512CompressBlocksArmv8(uint32_t* state, const uint8_t* blocks, size_t blockCount);
uint32_t Crc32FoldArmv8(uint32_t crc, const uint8_t* data, size_t length);
uint32_t Crc32FoldPmull(uint32_t crc, const uint8_t* data, size_t length);

} // namespace quorvel
