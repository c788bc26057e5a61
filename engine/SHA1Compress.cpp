// The portable SHA-1 compression function (FIPS 180-4, section 6.1.2): the schedule first, then
// four stages of 20 rounds, five rounds per pass.
#include "Kernels.h"
#include "ShaSchedule.h"

#include <bit>

namespace quorvel {
namespace {

#define SHA1_ROUND(f, k, a, b, c, d, e, t)                                                                   \
    do {                                                                                                     \
        e += std::rotl(a, 5) + (f) + (k) + w[t];                                                             \
        b = std::rotl(b, 30);                                                                                \
    } while (0)

#define SHA1_FIVE(F, k, t)                                                                                   \
    do {                                                                                                     \
        SHA1_ROUND(F(b, c, d), k, a, b, c, d, e, t);                                                         \
        SHA1_ROUND(F(a, b, c), k, e, a, b, c, d, t + 1);                                                     \
        SHA1_ROUND(F(e, a, b), k, d, e, a, b, c, t + 2);                                                     \
        SHA1_ROUND(F(d, e, a), k, c, d, e, a, b, t + 3);                                                     \
        SHA1_ROUND(F(c, d, e), k, b, c, d, e, a, t + 4);                                                     \
    } while (0)

inline uint32_t Choose(uint32_t x, uint32_t y, uint32_t z)
{
    return z ^ (x & (y ^ z));
}
inline uint32_t Parity(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ y ^ z;
}
inline uint32_t Majority(uint32_t x, uint32_t y, uint32_t z)
{
    return (x & y) | (z & (x | y));
}

} // namespace

void SHA1CompressBlocksPortable(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    for (; blockCount > 0; --blockCount, blocks += 64) {
        uint32_t w[80];
        for (size_t t = 0; t < 16; ++t)
            w[t] = sha::LoadBigEndian32(blocks + 4 * t);
        for (size_t t = 16; t < 80; ++t)
            w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

        uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
        for (size_t t = 0; t < 20; t += 5)
            SHA1_FIVE(Choose, 0x5A827999u, t);
        for (size_t t = 20; t < 40; t += 5)
            SHA1_FIVE(Parity, 0x6ED9EBA1u, t);
        for (size_t t = 40; t < 60; t += 5)
            SHA1_FIVE(Majority, 0x8F1BBCDCu, t);
        for (size_t t = 60; t < 80; t += 5)
            SHA1_FIVE(Parity, 0xCA62C1D6u, t);

        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }
}

} // namespace quorvel
