// The portable SHA-256 compression function (FIPS 180-4, section 6.2.2): the whole schedule first,
// then the 64 rounds eight at a time.
#include "Kernels.h"
#include "ShaConstants.h"
#include "ShaSchedule.h"

#include <bit>

namespace quorvel {
namespace {

constexpr const auto& K = SHA256RoundConstants;

inline uint32_t BigSigma0(uint32_t x)
{
    return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22);
}
inline uint32_t BigSigma1(uint32_t x)
{
    return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25);
}
inline uint32_t SmallSigma0(uint32_t x)
{
    return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3);
}
inline uint32_t SmallSigma1(uint32_t x)
{
    return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10);
}
inline uint32_t Choose(uint32_t x, uint32_t y, uint32_t z)
{
    return z ^ (x & (y ^ z));
}
inline uint32_t Majority(uint32_t x, uint32_t y, uint32_t z)
{
    return (x & y) | (z & (x | y));
}

// One round with the roles of the eight working variables rotated instead of moved.
#define SHA256_ROUND(a, b, c, d, e, f, g, h, t)                                                              \
    do {                                                                                                     \
        const uint32_t t1 = h + BigSigma1(e) + Choose(e, f, g) + K[t] + w[t];                                \
        d += t1;                                                                                             \
        h = t1 + BigSigma0(a) + Majority(a, b, c);                                                           \
    } while (0)

} // namespace

void SHA256CompressBlocksPortable(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    for (; blockCount > 0; --blockCount, blocks += 64) {
        uint32_t w[64];
        for (size_t t = 0; t < 16; ++t)
            w[t] = sha::LoadBigEndian32(blocks + 4 * t);
        for (size_t t = 16; t < 64; ++t)
            w[t] = SmallSigma1(w[t - 2]) + w[t - 7] + SmallSigma0(w[t - 15]) + w[t - 16];

        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (size_t t = 0; t < 64; t += 8) {
            SHA256_ROUND(a, b, c, d, e, f, g, h, t);
            SHA256_ROUND(h, a, b, c, d, e, f, g, t + 1);
            SHA256_ROUND(g, h, a, b, c, d, e, f, t + 2);
            SHA256_ROUND(f, g, h, a, b, c, d, e, t + 3);
            SHA256_ROUND(e, f, g, h, a, b, c, d, t + 4);
            SHA256_ROUND(d, e, f, g, h, a, b, c, t + 5);
            SHA256_ROUND(c, d, e, f, g, h, a, b, t + 6);
            SHA256_ROUND(b, c, d, e, f, g, h, a, t + 7);
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

} // namespace quorvel
