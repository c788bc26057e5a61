// SHA-1 and SHA-256 with the ARMv8 cryptographic extension (FIPS 180-4, sections 6.1.2 and 6.2.2):
// each instruction runs four rounds on the working variables held in vector registers, and the
// schedule instructions form the next four message words while the rounds run.
#include "Arm64Kernels.h"
#include "ShaConstants.h"

#include <arm_neon.h>

namespace quorvel {
namespace {

// Four message words, big-endian in the block, as 32-bit lanes.
inline uint32x4_t LoadWords(const uint8_t* p)
{
    return vreinterpretq_u32_u8(vrev32q_u8(vld1q_u8(p)));
}

} // namespace

// Four SHA-1 rounds: ROUND is the instruction of the round function (c: choose, p: parity,
// m: majority), e the fifth word going in; the fifth word for the next four rounds is a rotated
// copy of a taken first (SHA1H). w0 holds the four message words; when SCHEDULE is true, w0
// becomes the words sixteen on from it, made from w0..w3 (w1..w3 the twelve after it).
#define SHA1_FOUR(ROUND, k, eIn, eOut, w0, w1, w2, w3, SCHEDULE)                                             \
    do {                                                                                                     \
        const uint32x4_t wk = vaddq_u32(w0, vdupq_n_u32(k));                                                 \
        eOut = vsha1h_u32(vgetq_lane_u32(abcd, 0));                                                          \
        abcd = ROUND(abcd, eIn, wk);                                                                         \
        if (SCHEDULE)                                                                                        \
            w0 = vsha1su1q_u32(vsha1su0q_u32(w0, w1, w2), w3);                                               \
    } while (0)

void SHA1CompressBlocksArmv8(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    constexpr uint32_t K0 = 0x5a827999, K1 = 0x6ed9eba1, K2 = 0x8f1bbcdc, K3 = 0xca62c1d6;
    uint32x4_t abcd0 = vld1q_u32(state);
    uint32_t e0 = state[4];

    for (; blockCount > 0; --blockCount, blocks += 64) {
        uint32x4_t m0 = LoadWords(blocks), m1 = LoadWords(blocks + 16), m2 = LoadWords(blocks + 32),
                   m3 = LoadWords(blocks + 48);
        uint32x4_t abcd = abcd0;
        uint32_t ea = e0, eb = 0;

        SHA1_FOUR(vsha1cq_u32, K0, ea, eb, m0, m1, m2, m3, true);
        SHA1_FOUR(vsha1cq_u32, K0, eb, ea, m1, m2, m3, m0, true);
        SHA1_FOUR(vsha1cq_u32, K0, ea, eb, m2, m3, m0, m1, true);
        SHA1_FOUR(vsha1cq_u32, K0, eb, ea, m3, m0, m1, m2, true);
        SHA1_FOUR(vsha1cq_u32, K0, ea, eb, m0, m1, m2, m3, true);
        SHA1_FOUR(vsha1pq_u32, K1, eb, ea, m1, m2, m3, m0, true);
        SHA1_FOUR(vsha1pq_u32, K1, ea, eb, m2, m3, m0, m1, true);
        SHA1_FOUR(vsha1pq_u32, K1, eb, ea, m3, m0, m1, m2, true);
        SHA1_FOUR(vsha1pq_u32, K1, ea, eb, m0, m1, m2, m3, true);
        SHA1_FOUR(vsha1pq_u32, K1, eb, ea, m1, m2, m3, m0, true);
        SHA1_FOUR(vsha1mq_u32, K2, ea, eb, m2, m3, m0, m1, true);
        SHA1_FOUR(vsha1mq_u32, K2, eb, ea, m3, m0, m1, m2, true);
        SHA1_FOUR(vsha1mq_u32, K2, ea, eb, m0, m1, m2, m3, true);
        SHA1_FOUR(vsha1mq_u32, K2, eb, ea, m1, m2, m3, m0, true);
        SHA1_FOUR(vsha1mq_u32, K2, ea, eb, m2, m3, m0, m1, true);
        SHA1_FOUR(vsha1pq_u32, K3, eb, ea, m3, m0, m1, m2, true);
        SHA1_FOUR(vsha1pq_u32, K3, ea, eb, m0, m1, m2, m3, false);
        SHA1_FOUR(vsha1pq_u32, K3, eb, ea, m1, m2, m3, m0, false);
        SHA1_FOUR(vsha1pq_u32, K3, ea, eb, m2, m3, m0, m1, false);
        SHA1_FOUR(vsha1pq_u32, K3, eb, ea, m3, m0, m1, m2, false);

        abcd0 = vaddq_u32(abcd0, abcd);
        e0 += ea;
    }
    vst1q_u32(state, abcd0);
    state[4] = e0;
}

// Four SHA-256 rounds with the constants from K[t]; then, when SCHEDULE is true, w0 becomes the
// message words sixteen on from it, made from w0..w3.
#define SHA256_FOUR(t, w0, w1, w2, w3, SCHEDULE)                                                             \
    do {                                                                                                     \
        const uint32x4_t wk = vaddq_u32(w0, vld1q_u32(SHA256RoundConstants + (t)));                          \
        const uint32x4_t abcdBefore = abcd;                                                                  \
        abcd = vsha256hq_u32(abcd, efgh, wk);                                                                \
        efgh = vsha256h2q_u32(efgh, abcdBefore, wk);                                                         \
        if (SCHEDULE)                                                                                        \
            w0 = vsha256su1q_u32(vsha256su0q_u32(w0, w1), w2, w3);                                           \
    } while (0)

void SHA256CompressBlocksArmv8(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    uint32x4_t abcd0 = vld1q_u32(state);
    uint32x4_t efgh0 = vld1q_u32(state + 4);

    for (; blockCount > 0; --blockCount, blocks += 64) {
        uint32x4_t m0 = LoadWords(blocks), m1 = LoadWords(blocks + 16), m2 = LoadWords(blocks + 32),
                   m3 = LoadWords(blocks + 48);
        uint32x4_t abcd = abcd0, efgh = efgh0;

        SHA256_FOUR(0, m0, m1, m2, m3, true);
        SHA256_FOUR(4, m1, m2, m3, m0, true);
        SHA256_FOUR(8, m2, m3, m0, m1, true);
        SHA256_FOUR(12, m3, m0, m1, m2, true);
        SHA256_FOUR(16, m0, m1, m2, m3, true);
        SHA256_FOUR(20, m1, m2, m3, m0, true);
        SHA256_FOUR(24, m2, m3, m0, m1, true);
        SHA256_FOUR(28, m3, m0, m1, m2, true);
        SHA256_FOUR(32, m0, m1, m2, m3, true);
        SHA256_FOUR(36, m1, m2, m3, m0, true);
        SHA256_FOUR(40, m2, m3, m0, m1, true);
        SHA256_FOUR(44, m3, m0, m1, m2, true);
        SHA256_FOUR(48, m0, m1, m2, m3, false);
        SHA256_FOUR(52, m1, m2, m3, m0, false);
        SHA256_FOUR(56, m2, m3, m0, m1, false);
        SHA256_FOUR(60, m3, m0, m1, m2, false);

        abcd0 = vaddq_u32(abcd0, abcd);
        efgh0 = vaddq_u32(efgh0, efgh);
    }
    vst1q_u32(state, abcd0);
    vst1q_u32(state + 4, efgh0);
}

} // namespace quorvel
