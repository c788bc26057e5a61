// SHA-512 compression (FIPS 180-4, section 6.4.2) with the message schedule of four blocks computed
// side by side in 512-bit registers (one block per 128-bit lane, two words per lane), where vprorq
// and vpternlogq make each small sigma four instructions. The rounds are the scalar ones; the
// schedule of the next four blocks is computed in parts between them, so that the vector work runs
// while the scalar rounds wait on their own results.
#include "SHA512FourBlockSchedule.h"
#include "SHA512Rounds.h"
#include "X86Kernels.h"

#include <cstring>
#include <utility>

namespace quorvel {
namespace {

using namespace sha512_rounds;
using namespace sha512_schedule;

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
