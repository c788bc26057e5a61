// SHA-512 compression (FIPS 180-4, section 6.4.2) with the message schedule of four blocks computed
// side by side in 512-bit registers (one block per 128-bit lane, two words per lane), where vprorq
// and vpternlogq make each small sigma four instructions; the rounds are the scalar ones.
#include "SHA512Rounds.h"
#include "X86Kernels.h"

#include <cstring>
#include <immintrin.h>

namespace quorvel {
namespace {

using namespace sha512_rounds;

constexpr int Lanes = 4;

// K[t] for each lane: entries 8p..8p+7 hold K[2p], K[2p+1] four times.
alignas(64) constexpr auto LaneK = [] {
    struct
    {
        uint64_t Words[80 * Lanes];
    } table{};
    for (int p = 0; p < 40; ++p)
        for (int lane = 0; lane < Lanes; ++lane) {
            table.Words[8 * p + 2 * lane] = K[2 * p];
            table.Words[8 * p + 2 * lane + 1] = K[2 * p + 1];
        }
    return table;
}();

// 0x96: the XOR of three operands.
inline __m512i Xor3(__m512i a, __m512i b, __m512i c)
{
    return _mm512_ternarylogic_epi64(a, b, c, 0x96);
}

inline __m512i SmallSigma0(__m512i x)
{
    return Xor3(_mm512_ror_epi64(x, 1), _mm512_ror_epi64(x, 8), _mm512_srli_epi64(x, 7));
}

inline __m512i SmallSigma1(__m512i x)
{
    return Xor3(_mm512_ror_epi64(x, 19), _mm512_ror_epi64(x, 61), _mm512_srli_epi64(x, 6));
}

inline __m128i Load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(uint64_t* wk, int p, __m512i w)
{
    _mm512_store_si512(wk + 8 * p, _mm512_add_epi64(w, _mm512_load_si512(LaneK.Words + 8 * p)));
}

// W[t] + K[t] for four blocks; entries 8p + 2i and 8p + 2i + 1 hold words 2p and 2p+1 of block i.
void ScheduleFourBlocks(const uint8_t* const (&block)[Lanes], uint64_t* wk)
{
    const __m512i order =
        _mm512_set_epi64(0x08090a0b0c0d0e0f, 0x0001020304050607, 0x08090a0b0c0d0e0f, 0x0001020304050607,
                         0x08090a0b0c0d0e0f, 0x0001020304050607, 0x08090a0b0c0d0e0f, 0x0001020304050607);
    __m512i w[8];
    for (int p = 0; p < 8; ++p) {
        __m512i words = _mm512_zextsi128_si512(Load(block[0] + 16 * p));
        words = _mm512_inserti32x4(words, Load(block[1] + 16 * p), 1);
        words = _mm512_inserti32x4(words, Load(block[2] + 16 * p), 2);
        words = _mm512_inserti32x4(words, Load(block[3] + 16 * p), 3);
        w[p] = _mm512_shuffle_epi8(words, order);
        Store(wk, p, w[p]);
    }
#pragma GCC unroll 32
    for (int p = 8; p < 40; ++p) {
        // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], for t = 2p and 2p+1 at once.
        const __m512i minus2 = w[(p - 1) & 7];
        const __m512i minus7 = _mm512_alignr_epi8(w[(p - 3) & 7], w[(p - 4) & 7], 8);
        const __m512i minus15 = _mm512_alignr_epi8(w[(p - 7) & 7], w[p & 7], 8);
        const __m512i minus16 = w[p & 7];
        w[p & 7] = _mm512_add_epi64(_mm512_add_epi64(SmallSigma1(minus2), minus7),
                                    _mm512_add_epi64(SmallSigma0(minus15), minus16));
        Store(wk, p, w[p & 7]);
    }
}

} // namespace

void SHA512CompressBlocksAvx512(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    // On x86 each (low half, high half) pair of the state is already a little-endian 64-bit word.
    uint64_t s[8];
    std::memcpy(s, state, sizeof s);
    alignas(64) uint64_t wk[80 * Lanes];
    while (blockCount > 0) {
        // Missing blocks at the end are stood in for by the last one; their schedules go unused.
        const size_t count = blockCount < Lanes ? blockCount : Lanes;
        const uint8_t* const lanes[Lanes] = {blocks, blocks + 128 * (count > 1 ? 1 : 0),
                                             blocks + 128 * (count > 2 ? 2 : count - 1),
                                             blocks + 128 * (count > 3 ? 3 : count - 1)};
        ScheduleFourBlocks(lanes, wk);
        for (size_t i = 0; i < count; ++i)
            Rounds<8>(s, wk + 2 * i);
        blocks += 128 * count;
        blockCount -= count;
    }
    std::memcpy(state, s, sizeof s);
}

} // namespace quorvel
