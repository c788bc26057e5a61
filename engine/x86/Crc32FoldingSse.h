// 128-bit folding steps shared by the PCLMULQDQ and VPCLMULQDQ kernels. Internal linkage on
// purpose: each kernel file compiles its own copy with its own instruction set.
#pragma once

#include "Crc32Folding.h"

#include <immintrin.h>

namespace quorvel::crc32_folding {
namespace {

inline __m128i Constants(TFoldConstants k)
{
    return _mm_set_epi64x(static_cast<long long>(k.High), static_cast<long long>(k.Low));
}

inline __m128i LoadLane(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The lane x carried forward by the distance k was made for.
inline __m128i Fold(__m128i x, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

// The CRC register for a stream whose folded remainder is the lane x.
inline uint32_t Reduce(__m128i x)
{
    const __m128i k =
        _mm_set_epi64x(static_cast<long long>(ReduceMiddle), static_cast<long long>(ReduceHigh));
    // H*x^96 (bits 32..127) plus L*x^32; bits 0..31 of the shifted lane are leftovers of H, unused.
    const __m128i y = _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_srli_si128(x, 4));
    const __m128i middle = _mm_and_si128(y, _mm_set_epi32(0, 0, -1, 0));
    const __m128i z = _mm_xor_si128(_mm_clmulepi64_si128(middle, k, 0x10), y);
    const uint64_t zq = static_cast<uint64_t>(_mm_extract_epi64(z, 1));
    return ShiftThroughFourZeroBytes(static_cast<uint32_t>(zq)) ^ static_cast<uint32_t>(zq >> 32);
}

// Folds whole 16-byte lanes after the lane x; returns the new lane and advances data and length.
inline __m128i FoldLanes(__m128i x, const uint8_t*& data, size_t& length)
{
    const __m128i by128 = Constants(FoldBy(128));
    for (; length >= 16; data += 16, length -= 16)
        x = _mm_xor_si128(Fold(x, by128), LoadLane(data));
    return x;
}

} // namespace
} // namespace quorvel::crc32_folding
