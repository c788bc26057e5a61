// SHA-1 (FIPS 180-4): the context routines, the file entry and the algorithm descriptor (number 3).
#pragma once

#include "Hash.h"

namespace quorvel {

using TSHA1Digest = std::array<uint8_t, 20>;

extern const TDigestAlgorithm SHA1Descriptor;

void SHA1Init(TDigestContext& context);
void SHA1Update(TDigestContext& context, const void* data, int32_t length);
void SHA1Final(TDigestContext& context, TDigestValue& digest);
void SHA1FinalBits(TDigestContext& context, TDigestValue& digest, uint8_t lastByte, int32_t lastBits);
// Folds one block into the context's chaining value.
void SHA1Compress(TDigestContext& context, const uint8_t* block);

// Digests a whole file; digest receives the 20 digest bytes whatever errorCode says.
void SHA1File(const std::string& fileName, TSHA1Digest& digest, void* buffer, uint16_t bufferSize,
              uint16_t& errorCode);

} // namespace quorvel
