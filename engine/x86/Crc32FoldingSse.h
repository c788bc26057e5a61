// Folding steps shared by the PCLMULQDQ and VPCLMULQDQ kernels: the 128-bit steps, and the one
// folding loop both run on their own register width. Internal linkage on purpose: each kernel file
// compiles its own copy with its own instruction set.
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

// The folding loop on registers of Width bytes (R::Width), as R provides them: Load(p), Joined(p,
// crc) (the first register with the CRC register XOR-ed over its first four bytes), Constants(k)
// and FoldInto(x, k, next) (x carried forward by the distance of k, XOR-ed with next). Four
// registers in flight hide the multiplier's latency; then they fold into one, which takes the
// remaining whole registers. Needs length >= 4 * Width; returns the register and advances data
// and length past what it holds.
template <typename R> typename R::Register FoldInFours(uint32_t crc, const uint8_t*& data, size_t& length)
{
    constexpr size_t W = R::Width;
    typename R::Register x0 = R::Joined(data, crc);
    typename R::Register x1 = R::Load(data + W);
    typename R::Register x2 = R::Load(data + 2 * W);
    typename R::Register x3 = R::Load(data + 3 * W);
    data += 4 * W;
    length -= 4 * W;

    const auto byFour = R::Constants(FoldBy(4 * 8 * W));
    for (; length >= 4 * W; data += 4 * W, length -= 4 * W) {
        x0 = R::FoldInto(x0, byFour, R::Load(data));
        x1 = R::FoldInto(x1, byFour, R::Load(data + W));
        x2 = R::FoldInto(x2, byFour, R::Load(data + 2 * W));
        x3 = R::FoldInto(x3, byFour, R::Load(data + 3 * W));
    }

    const auto byOne = R::Constants(FoldBy(8 * W));
    x1 = R::FoldInto(x0, byOne, x1);
    x2 = R::FoldInto(x1, byOne, x2);
    x3 = R::FoldInto(x2, byOne, x3);
    for (; length >= W; data += W, length -= W)
        x3 = R::FoldInto(x3, byOne, R::Load(data));
    return x3;
}

// 16-byte lanes for FoldInFours.
struct TLanes128
{
    using Register = __m128i;
    static constexpr size_t Width = 16;
    static __m128i Load(const uint8_t* p) { return LoadLane(p); }
    static __m128i Joined(const uint8_t* p, uint32_t crc)
    {
        return _mm_xor_si128(LoadLane(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    }
    static __m128i Constants(TFoldConstants k) { return crc32_folding::Constants(k); }
    static __m128i FoldInto(__m128i x, __m128i k, __m128i next) { return _mm_xor_si128(Fold(x, k), next); }
};

} // namespace
} // namespace quorvel::crc32_folding
