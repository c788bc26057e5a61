// The scheme shared by the four block digests: buffering into blocks, bit counts, padding, wiping.
#pragma once

#include "Hash.h"
#include "Kernels.h"

#include <algorithm>
#include <cstring>
#include <string.h>

namespace quorvel::block_digest {

inline void LoadBigEndian32(const uint8_t* p, uint32_t& v)
{
    v = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

inline void StoreBigEndian32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

inline void StoreLittleEndian32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Leaves no trace of the message; the store is never optimised away.
inline void Wipe(TDigestContext& context)
{
    explicit_bzero(&context, sizeof context);
}

// Starts a context: all zeros, then the initial chaining words.
template <size_t N> void Start(TDigestContext& context, const uint32_t (&initialWords)[N])
{
    Wipe(context);
    std::copy(std::begin(initialWords), std::end(initialWords), context.HashState);
}

// Adds bits to the 64-bit count in BitCount words 0 and 1.
inline void AddBits64(TDigestContext& context, uint64_t bits)
{
    const uint64_t count = (uint64_t{context.BitCount[1]} << 32 | context.BitCount[0]) + bits;
    context.BitCount[0] = static_cast<uint32_t>(count);
    context.BitCount[1] = static_cast<uint32_t>(count >> 32);
}

// Feeds bytes: the waiting partial block is completed and compressed first, then whole blocks are
// compressed straight from the data, and the rest waits in BlockBuffer. keepLastWholeBlock leaves
// the last whole block in BlockBuffer, as algorithms that compress whole blocks from there do.
template <size_t B>
void Absorb(TDigestContext& context, const uint8_t* data, size_t length, CompressBlocksFn compress,
            bool keepLastWholeBlock)
{
    if (length == 0)
        return;
    size_t fill = static_cast<size_t>(context.BufferFill) % B;
    const size_t head = std::min(B - fill, length);
    std::memcpy(context.BlockBuffer + fill, data, head);
    fill += head;
    data += head;
    length -= head;
    if (fill == B) {
        compress(context.HashState, context.BlockBuffer, 1);
        const size_t whole = length / B;
        if (whole > 0) {
            compress(context.HashState, data, whole);
            if (keepLastWholeBlock)
                std::memcpy(context.BlockBuffer, data + (whole - 1) * B, B);
            data += whole * B;
            length -= whole * B;
        }
        if (length > 0)
            std::memcpy(context.BlockBuffer, data, length);
        fill = length;
    }
    context.BufferFill = static_cast<int32_t>(fill);
}

// Pads the last block (a 1-bit after the message, or after lastBits further bits of lastByte),
// writes the bit count into its last L bytes and compresses; a second block when the count has no room.
template <size_t B, size_t L, typename AddBits, typename WriteCount>
void PadAndCompress(TDigestContext& context, uint8_t lastByte, int32_t lastBits, CompressBlocksFn compress,
                    AddBits addBits, WriteCount writeCount)
{
    const size_t p = static_cast<size_t>(context.BufferFill) % B;
    if (lastBits >= 1 && lastBits <= 7) {
        context.BlockBuffer[p] =
            static_cast<uint8_t>((lastByte & HighBitMask[lastBits]) | NextBitMask[lastBits]);
        addBits(static_cast<uint32_t>(lastBits));
    } else {
        context.BlockBuffer[p] = 0x80;
    }
    std::memset(context.BlockBuffer + p + 1, 0, B - p - 1);
    if (p >= B - L) {
        compress(context.HashState, context.BlockBuffer, 1);
        std::memset(context.BlockBuffer, 0, B);
    }
    writeCount(context.BlockBuffer + B - L);
    compress(context.HashState, context.BlockBuffer, 1);
}

} // namespace quorvel::block_digest

namespace quorvel::block_digest {

// A file entry: digests the file into a whole TDigestValue, then hands out the digest's own bytes.
template <size_t N>
void DigestFileInto(const std::string& fileName, const TDigestAlgorithm& descriptor,
                    std::array<uint8_t, N>& digest, void* buffer, uint16_t bufferSize, uint16_t& errorCode)
{
    TDigestValue whole{};
    DigestFile(fileName, &descriptor, whole, buffer, bufferSize, errorCode);
    std::copy_n(whole.begin(), N, digest.begin());
}

} // namespace quorvel::block_digest
