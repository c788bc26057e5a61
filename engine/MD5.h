// MD5 (RFC 1321): the context routines, the file entry and the algorithm descriptor (number 1).
#pragma once

#include "Hash.h"

namespace quorvel {

using TMD5Digest = std::array<uint8_t, 16>;

extern const TDigestAlgorithm MD5Descriptor;

void MD5Init(TDigestContext& context);
void MD5Update(TDigestContext& context, const void* data, int32_t length);
void MD5Final(TDigestContext& context, TDigestValue& digest);
void MD5FinalBits(TDigestContext& context, TDigestValue& digest, uint8_t lastByte, int32_t lastBits);
// Folds one block into the context's chaining value.
void MD5Compress(TDigestContext& context, const uint8_t* block);

// Digests a whole file; digest receives the 16 digest bytes whatever errorCode says.
void MD5File(const std::string& fileName, TMD5Digest& digest, void* buffer, uint16_t bufferSize,
             uint16_t& errorCode);

} // namespace quorvel
