// SHA-512 with the ARMv8.2 SHA-512 instructions (FIPS 180-4, section 6.4.2): each pair of
// instructions runs two rounds on the working variables held as pairs (a,b), (c,d), (e,f), (g,h)
// in vector registers, and the schedule instructions form the next two message words.
#include "Arm64Kernels.h"
#include "ShaConstants.h"

#include <arm_neon.h>
#include <cstring>

namespace quorvel {
namespace {

// Two message words, big-endian in the block, as 64-bit lanes.
inline uint64x2_t LoadWords(const uint8_t* p)
{
    return vreinterpretq_u64_u8(vrev64q_u8(vld1q_u8(p)));
}

} // namespace

// Two rounds with the message words w0 (t and t + 1). SHA512H takes h and g plus their constants
// and words (high lane first, hence the swap), f and g, d and e, and yields both rounds' T1; SHA512H2
// turns them with c, a and b into the new a and b. After the two rounds the pairs move one role on:
// (a,b) becomes (c,d), (c,d) plus the T1s the new (e,f), (e,f) the new (g,h), and gh takes the new
// (a,b), so the next step names the same registers in the order gh, ab, cd, ef.
#define SHA512_TWO(t, ab, cd, ef, gh, w0)                                                                    \
    do {                                                                                                     \
        const uint64x2_t wk = vaddq_u64(w0, vld1q_u64(SHA512RoundConstants + (t)));                          \
        const uint64x2_t t1 =                                                                                \
            vsha512hq_u64(vaddq_u64(gh, vextq_u64(wk, wk, 1)), vextq_u64(ef, gh, 1), vextq_u64(cd, ef, 1));  \
        gh = vsha512h2q_u64(t1, cd, ab);                                                                     \
        cd = vaddq_u64(cd, t1);                                                                              \
    } while (0)

// w0 becomes the two message words sixteen on from it, made from the fifteen that follow it (w1 the
// next two, w4 and w5 those eight on, w7 the last two).
#define SHA512_SCHEDULE(w0, w1, w4, w5, w7)                                                                  \
    w0 = vsha512su1q_u64(vsha512su0q_u64(w0, w1), w7, vextq_u64(w4, w5, 1))

// Sixteen rounds from t; SCHEDULE says whether the message words are needed again.
#define SHA512_SIXTEEN(t, SCHEDULE)                                                                          \
    do {                                                                                                     \
        SHA512_TWO(t, ab, cd, ef, gh, m0);                                                                   \
        if (SCHEDULE)                                                                                        \
            SHA512_SCHEDULE(m0, m1, m4, m5, m7);                                                             \
        SHA512_TWO(t + 2, gh, ab, cd, ef, m1);                                                               \
        if (SCHEDULE)                                                                                        \
            SHA512_SCHEDULE(m1, m2, m5, m6, m0);                                                             \
        SHA512_TWO(t + 4, ef, gh, ab, cd, m2);                                                               \
        if (SCHEDULE)                                                                                        \
            SHA512_SCHEDULE(m2, m3, m6, m7, m1);                                                             \
        SHA512_TWO(t + 6, cd, ef, gh, ab, m3);                                                               \
        if (SCHEDULE)                                                                                        \
            SHA512_SCHEDULE(m3, m4, m7, m0, m2);                                                             \
        SHA512_TWO(t + 8, ab, cd, ef, gh, m4);                                                               \
        if (SCHEDULE)                                                                                        \
            SHA512_SCHEDULE(m4, m5, m0, m1, m3);                                                             \
        SHA512_TWO(t + 10, gh, ab, cd, ef, m5);                                                              \
        if (SCHEDULE)                                                                                        \
            SHA512_SCHEDULE(m5, m6, m1, m2, m4);                                                             \
        SHA512_TWO(t + 12, ef, gh, ab, cd, m6);                                                              \
        if (SCHEDULE)                                                                                        \
            SHA512_SCHEDULE(m6, m7, m2, m3, m5);                                                             \
        SHA512_TWO(t + 14, cd, ef, gh, ab, m7);                                                              \
        if (SCHEDULE)                                                                                        \
            SHA512_SCHEDULE(m7, m0, m3, m4, m6);                                                             \
    } while (0)

void SHA512CompressBlocksArmv8(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    // The state holds each 64-bit word as (low half, high half): on this little-endian machine, the
    // words themselves.
    uint64_t s[8];
    std::memcpy(s, state, sizeof s);
    uint64x2_t ab0 = vld1q_u64(s), cd0 = vld1q_u64(s + 2), ef0 = vld1q_u64(s + 4), gh0 = vld1q_u64(s + 6);

    for (; blockCount > 0; --blockCount, blocks += 128) {
        uint64x2_t m0 = LoadWords(blocks), m1 = LoadWords(blocks + 16), m2 = LoadWords(blocks + 32),
                   m3 = LoadWords(blocks + 48), m4 = LoadWords(blocks + 64), m5 = LoadWords(blocks + 80),
                   m6 = LoadWords(blocks + 96), m7 = LoadWords(blocks + 112);
        uint64x2_t ab = ab0, cd = cd0, ef = ef0, gh = gh0;

        SHA512_SIXTEEN(0, true);
        SHA512_SIXTEEN(16, true);
        SHA512_SIXTEEN(32, true);
        SHA512_SIXTEEN(48, true);
        SHA512_SIXTEEN(64, false);

        ab0 = vaddq_u64(ab0, ab);
        cd0 = vaddq_u64(cd0, cd);
        ef0 = vaddq_u64(ef0, ef);
        gh0 = vaddq_u64(gh0, gh);
    }
    vst1q_u64(s, ab0);
    vst1q_u64(s + 2, cd0);
    vst1q_u64(s + 4, ef0);
    vst1q_u64(s + 6, gh0);
    std::memcpy(state, s, sizeof s);
}

} // namespace quorvel
