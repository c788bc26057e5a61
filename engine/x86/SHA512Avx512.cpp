// SHA-512 compression (FIPS 180-4, section 6.4.2) with the message schedule of four blocks computed
// side by side in 512-bit registers (one block per 128-bit lane, two words per lane), where vprorq
// and vpternlogq make each small sigma four instructions. The rounds are the scalar ones; the
// schedule of the next four blocks is computed in parts between them, so that the vector work runs
// while the scalar rounds wait on their own results.
#include "SHA512Rounds.h"
#include "X86Kernels.h"

#include <cstring>
#include <immintrin.h>
#include <utility>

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

inline void Store(uint64_t* wk, int p, __m512i w)
{
    _mm512_store_si512(wk + 8 * p, _mm512_add_epi64(w, _mm512_load_si512(LaneK.Words + 8 * p)));
}

// The message schedule of four blocks, computed in parts so that the rounds of the previous four
// blocks can run beside it: Start loads the message words, Continue<First>() extends the schedule
// by two pairs of words. Entries 8p + 2i and 8p + 2i + 1 of wk hold W[2p] + K[2p] and
// W[2p+1] + K[2p+1] of block i.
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
            Store(wk_, p, w_[p]);
        }
    }

    // Pairs First and First + 1, for First = 8, 10, ..., 38, each after the one before.
    template <int First> void Continue()
    {
        for (int p = First; p < First + 2; ++p) {
            // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], for t = 2p and 2p+1 at once.
            const __m512i minus2 = w_[(p - 1) & 7];
            const __m512i minus7 = _mm512_alignr_epi8(w_[(p - 3) & 7], w_[(p - 4) & 7], 8);
            const __m512i minus15 = _mm512_alignr_epi8(w_[(p - 7) & 7], w_[p & 7], 8);
            const __m512i minus16 = w_[p & 7];
            w_[p & 7] = _mm512_add_epi64(_mm512_add_epi64(SmallSigma1(minus2), minus7),
                                         _mm512_add_epi64(SmallSigma0(minus15), minus16));
            Store(wk_, p, w_[p & 7]);
        }
    }

private:
    __m512i w_[8];
    uint64_t* wk_ = nullptr;
};

// Up to four blocks from blocks on: the missing ones are stood in for by the last.
inline void LanePointers(const uint8_t* blocks, size_t count, const uint8_t* (&lanes)[Lanes])
{
    for (size_t i = 0; i < Lanes; ++i)
        lanes[i] = blocks + 128 * (i < count ? i : count - 1);
}

template <int... Step>
__attribute__((always_inline)) inline void ScheduleRest(TFourBlockSchedule& schedule,
                                                        std::integer_sequence<int, Step...>)
{
    (schedule.Continue<8 + 2 * Step>(), ...);
}

// The rounds of block I of the ready four, if there is one, with its share of the next schedule:
// two pairs of words at each of the rounds' three stops and two after them.
template <int I>
__attribute__((always_inline)) inline void RoundsAndSchedule(uint64_t (&s)[8], const uint64_t* ready,
                                                             size_t readyCount, TFourBlockSchedule& schedule)
{
    constexpr int First = 8 + 8 * I;
    const auto share = [&](int stop) {
        if (stop == 0)
            schedule.Continue<First>();
        else if (stop == 1)
            schedule.Continue<First + 2>();
        else
            schedule.Continue<First + 4>();
    };
    if (I == 0 || readyCount > I) {
        Rounds<8>(s, ready + 2 * I, share);
    } else {
        for (int stop = 0; stop < 3; ++stop)
            share(stop);
    }
    schedule.Continue<First + 6>();
}

} // namespace

void SHA512CompressBlocksAvx512(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    if (blockCount == 0)
        return;
    // On x86 each (low half, high half) pair of the state is already a little-endian 64-bit word.
    uint64_t s[8];
    std::memcpy(s, state, sizeof s);
    alignas(64) uint64_t wk[2][80 * Lanes];
    TFourBlockSchedule schedule;
    const uint8_t* lanes[Lanes];

    size_t count = blockCount < Lanes ? blockCount : Lanes;
    LanePointers(blocks, count, lanes);
    schedule.Start(lanes, wk[0]);
    ScheduleRest(schedule, std::make_integer_sequence<int, 16>{});
    // Each pass runs the rounds of up to four scheduled blocks while scheduling the next four.
    for (int current = 0;; current ^= 1) {
        const uint64_t* ready = wk[current];
        blocks += 128 * count;
        blockCount -= count;
        const size_t readyCount = count;
        if (blockCount == 0) {
            for (size_t i = 0; i < readyCount; ++i)
                Rounds<8>(s, ready + 2 * i);
            break;
        }
        count = blockCount < Lanes ? blockCount : Lanes;
        LanePointers(blocks, count, lanes);
        schedule.Start(lanes, wk[current ^ 1]);
        RoundsAndSchedule<0>(s, ready, readyCount, schedule);
        RoundsAndSchedule<1>(s, ready, readyCount, schedule);
        RoundsAndSchedule<2>(s, ready, readyCount, schedule);
        RoundsAndSchedule<3>(s, ready, readyCount, schedule);
    }
    std::memcpy(state, s, sizeof s);
}

} // namespace quorvel
