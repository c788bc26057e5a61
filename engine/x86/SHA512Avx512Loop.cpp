// SHA-512 compression (FIPS 180-4, section 6.4.2) for cores whose op cache the fully unrolled
// kernel overflows (AMD Zen 4 and 5): the same scalar rounds, but in a loop of thirty-two, so that the
// whole kernel runs from the op cache instead of the decoders. The schedule of the next four blocks
// is computed in 512-bit registers in eight-pair turns, one turn beside the first sixteen rounds of
// each block, half of it before each eight.
#include "SHA512FourBlockSchedule.h"
#include "SHA512Rounds.h"
#include "X86Kernels.h"

#include <cstring>
#include <immintrin.h>

namespace quorvel {
namespace {

using namespace sha512_rounds;
using namespace sha512_schedule;

// The round of SHA512Rounds.h with b & c taken as b & ~(b ^ c) from the b ^ c handed on, in one
// andn instead of a copy and an and: one instruction fewer per round, which these cores, short of
// issue slots rather than of latency here, turn into speed (5.75 -> 5.65 cycles a round on Zen 5).
#define SHA512_ROUND_ANDN(a, b, c, d, e, f, g, h, t, bc, ab)                                                 \
    SHA512_ROUND_TAKING(_andn_u64(bc, b), a, b, c, d, e, f, g, h, t, bc, ab)

// The 80 rounds of the block whose W + K lie at schedule, a pair every 8 entries; when there is a
// next group, turn j of its schedule runs beside the first sixteen.
__attribute__((always_inline)) inline void Block(uint64_t (&s)[8], const uint64_t* schedule,
                                                 TFourBlockSchedule* next, int j)
{
    constexpr int Stride = 8;
    uint64_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
    uint64_t x = b ^ c, y = 0; // b ^ c handed from round to round
    {
        const uint64_t* wk = schedule;
        if (next != nullptr)
            next->Turn<0, 4>(j);
        SHA512_EIGHT_ROUNDS_WITH(SHA512_ROUND_ANDN, wk, Stride);
        if (next != nullptr)
            next->Turn<4, 8>(j);
        wk += 4 * Stride;
        SHA512_EIGHT_ROUNDS_WITH(SHA512_ROUND_ANDN, wk, Stride);
    }
    // Thirty-two rounds a turn measured 2% faster on Zen 5 than sixteen (fewer copies where the
    // working variables meet at the loop's end) and as fast as no loop at all.
#pragma GCC unroll 1
    for (int t = 16; t < 80; t += 32) {
        const uint64_t* wk = schedule + 4 * Stride * (t / 8);
        SHA512_EIGHT_ROUNDS_WITH(SHA512_ROUND_ANDN, wk, Stride);
        wk += 4 * Stride;
        SHA512_EIGHT_ROUNDS_WITH(SHA512_ROUND_ANDN, wk, Stride);
        wk += 4 * Stride;
        SHA512_EIGHT_ROUNDS_WITH(SHA512_ROUND_ANDN, wk, Stride);
        wk += 4 * Stride;
        SHA512_EIGHT_ROUNDS_WITH(SHA512_ROUND_ANDN, wk, Stride);
    }
    s[0] += a;
    s[1] += b;
    s[2] += c;
    s[3] += d;
    s[4] += e;
    s[5] += f;
    s[6] += g;
    s[7] += h;
}

} // namespace

void SHA512CompressBlocksAvx512Loop(uint32_t* state, const uint8_t* blocks, size_t blockCount)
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
    for (int j = 0; j < 4; ++j)
        schedule.Turn<0, 8>(j);
    // Each pass runs the rounds of up to four scheduled blocks while scheduling the next four; a
    // next group follows only a full one, so each of its four turns has a block to run beside.
    for (int current = 0;; current ^= 1) {
        const uint64_t* ready = wk[current];
        blocks += 128 * count;
        blockCount -= count;
        const size_t readyCount = count;
        TFourBlockSchedule* next = nullptr;
        if (blockCount > 0) {
            count = blockCount < Lanes ? blockCount : Lanes;
            LanePointers(blocks, count, lanes);
            schedule.Start(lanes, wk[current ^ 1]);
            next = &schedule;
        }
        for (size_t i = 0; i < readyCount; ++i)
            Block(s, ready + 2 * i, next, static_cast<int>(i));
        if (next == nullptr)
            break;
    }
    std::memcpy(state, s, sizeof s);
}

} // namespace quorvel
