// The accelerated x86-64 kernels; each lives in a file compiled for its own instruction set, so a
// caller must check the CPU first (see Kernels.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel {

void BLAKE2bCompressBlocksAvx2(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void BLAKE2bCompressBlocksAvx512(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void MD5CompressBlocksX64(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA1CompressBlocksShaNi(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA1CompressBlocksShaNiAvx512(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA256CompressBlocksShaNi(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA512CompressBlocksAvx2(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA512CompressBlocksAvx512(uint32_t* state, const uint8_t* blocks, size_t blockCount);
void SHA512CompressBlocksAvx512Loop(uint32_t* state, const uint8_t* blocks, size_t blockCount);
uint32_t Crc32FoldPclmul(uint32_t crc, const uint8_t* data, size_t length);
uint32_t Crc32FoldVpclmul(uint32_t crc, const uint8_t* data, size_t length);

} // namespace quorvel
