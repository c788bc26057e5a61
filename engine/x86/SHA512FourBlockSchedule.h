// The SHA-512 message schedule of four blocks side by side in 512-bit registers (FIPS 180-4,
// section 6.4.2), one block per 128-bit lane and two words per lane, where vprorq and vpternlogq
// make each small sigma four instructions. Internal linkage on purpose: each kernel file compiles
// its own copy for its own instruction set.
#pragma once

#include "ShaConstants.h"

#include <cstdint>
#include <immintrin.h>

namespace quorvel::sha512_schedule {
namespace {

constexpr int Lanes = 4;

// K[t] for each lane: entries 8p..8p+7 hold K[2p], K[2p+1] four times.
alignas(64) constexpr auto LaneK = [] {
    struct
    {
        uint64_t Words[80 * Lanes];
    } table{};
    for (int p = 0; p < 40; ++p)
        for (int lane = 0; lane < Lanes; ++lane) {
            table.Words[8 * p + 2 * lane] = SHA512RoundConstants[2 * p];
            table.Words[8 * p + 2 * lane + 1] = SHA512RoundConstants[2 * p + 1];
        }
    return table;
}();

// 0x96: the XOR of three operands.
inline __m512i Xor3(__m512i a, __m512i b, __m512i c)
{
    return _mm512_ternarylogic_epi64(a, b, c, 0x96);
}

// The zero-masking forms with every lane selected: the plain intrinsics of GCC 12 pass an undefined
// value through, which its uninitialised-use warnings take for ours.
template <int N> inline __m512i RotateRight(__m512i x)
{
    return _mm512_maskz_ror_epi64(0xFF, x, N);
}

template <unsigned N> inline __m512i ShiftRight(__m512i x)
{
    return _mm512_maskz_srli_epi64(0xFF, x, N);
}

inline __m512i SmallSigma0(__m512i x)
{
    return Xor3(RotateRight<1>(x), RotateRight<8>(x), ShiftRight<7>(x));
}

inline __m512i SmallSigma1(__m512i x)
{
    return Xor3(RotateRight<19>(x), RotateRight<61>(x), ShiftRight<6>(x));
}

inline __m128i Load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The schedule of four blocks, computed in parts so that the rounds of the four before can run
// beside it: Start loads the message words, Continue and Turn extend the schedule. Entries
// 8p + 2i and 8p + 2i + 1 of wk hold W[2p] + K[2p] and W[2p+1] + K[2p+1] of block i. The last
// eight pairs stay in a ring of registers: pair p in slot p % 8.
class TFourBlockSchedule
{
public:
    void Start(const uint8_t* const (&block)[Lanes], uint64_t* wk)
    {
        const __m512i order =
            _mm512_set_epi64(0x08090a0b0c0d0e0f, 0x0001020304050607, 0x08090a0b0c0d0e0f, 0x0001020304050607,
                             0x08090a0b0c0d0e0f, 0x0001020304050607, 0x08090a0b0c0d0e0f, 0x0001020304050607);
        wk_ = wk;
        for (int p = 0; p < 8; ++p) {
            __m512i words = _mm512_zextsi128_si512(Load(block[0] + 16 * p));
            words = _mm512_inserti32x4(words, Load(block[1] + 16 * p), 1);
            words = _mm512_inserti32x4(words, Load(block[2] + 16 * p), 2);
            words = _mm512_inserti32x4(words, Load(block[3] + 16 * p), 3);
            w_[p] = _mm512_shuffle_epi8(words, order);
            Store(wk_ + 8 * p, LaneK.Words + 8 * p, w_[p]);
        }
    }

    // Pairs First and First + 1, for First = 8, 10, ..., 38, each after the one before.
    template <int First> void Continue()
    {
        Pair<First>(wk_ + 8 * First, LaneK.Words + 8 * First);
        Pair<First + 1>(wk_ + 8 * (First + 1), LaneK.Words + 8 * (First + 1));
    }

    // Pairs 8 + 8j + From to 8 + 8j + To - 1 (0 <= From < To <= 8) for a j = 0..3 known only at run
    // time, each after the one before: the ring slots stay fixed, whatever j is.
    template <int From, int To> void Turn(int j)
    {
        uint64_t* wk = wk_ + 64 * (j + 1);
        const uint64_t* k = LaneK.Words + 64 * (j + 1);
        if constexpr (From < To) {
            Pair<From>(wk + 8 * From, k + 8 * From);
            Turn<From + 1, To>(j);
        }
    }

private:
    static void Store(uint64_t* wk, const uint64_t* k, __m512i w)
    {
        _mm512_store_si512(wk, _mm512_add_epi64(w, _mm512_load_si512(k)));
    }

    // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], for t = 2p and 2p+1 at once.
    template <int P> void Pair(uint64_t* wk, const uint64_t* k)
    {
        const __m512i minus2 = w_[(P - 1) & 7];
        const __m512i minus7 = _mm512_alignr_epi8(w_[(P - 3) & 7], w_[(P - 4) & 7], 8);
        const __m512i minus15 = _mm512_alignr_epi8(w_[(P - 7) & 7], w_[P & 7], 8);
        const __m512i minus16 = w_[P & 7];
        w_[P & 7] = _mm512_add_epi64(_mm512_add_epi64(SmallSigma1(minus2), minus7),
                                     _mm512_add_epi64(SmallSigma0(minus15), minus16));
        Store(wk, k, w_[P & 7]);
    }

    __m512i w_[8];
    uint64_t* wk_ = nullptr;
};

// Up to four blocks from blocks on: the missing ones are stood in for by the last.
inline void LanePointers(const uint8_t* blocks, size_t count, const uint8_t* (&lanes)[Lanes])
{
    for (size_t i = 0; i < Lanes; ++i)
        lanes[i] = blocks + 128 * (i < count ? i : count - 1);
}

} // namespace
} // namespace quorvel::sha512_schedule
