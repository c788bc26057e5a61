// The portable SHA-512 compression function (FIPS 180-4, section 6.4.2): the whole schedule first,
// then the 80 rounds eight at a time. The state holds each 64-bit word as (low half, high half).
#include "Kernels.h"
#include "SHA512Functions.h"
#include "ShaConstants.h"
#include "ShaSchedule.h"

namespace quorvel {
namespace {

constexpr const auto& K = SHA512RoundConstants;

using namespace sha512;

inline uint64_t Choose(uint64_t x, uint64_t y, uint64_t z)
{
    return z ^ (x & (y ^ z));
}
inline uint64_t Majority(uint64_t x, uint64_t y, uint64_t z)
{
    return (x & y) | (z & (x | y));
}

#define SHA512_ROUND(a, b, c, d, e, f, g, h, t)                                                              \
    do {                                                                                                     \
        const uint64_t t1 = h + BigSigma1(e) + Choose(e, f, g) + K[t] + w[t];                                \
        d += t1;                                                                                             \
        h = t1 + BigSigma0(a) + Majority(a, b, c);                                                           \
    } while (0)

} // namespace

void SHA512CompressBlocksPortable(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    uint64_t s[8];
    for (size_t i = 0; i < 8; ++i)
        s[i] = uint64_t{state[2 * i + 1]} << 32 | state[2 * i];

    for (; blockCount > 0; --blockCount, blocks += 128) {
        uint64_t w[80];
        for (size_t t = 0; t < 16; ++t)
            w[t] = sha::LoadBigEndian64(blocks + 8 * t);
        for (size_t t = 16; t < 80; ++t)
            w[t] = SmallSigma1(w[t - 2]) + w[t - 7] + SmallSigma0(w[t - 15]) + w[t - 16];

        uint64_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
        for (size_t t = 0; t < 80; t += 8) {
            SHA512_ROUND(a, b, c, d, e, f, g, h, t);
            SHA512_ROUND(h, a, b, c, d, e, f, g, t + 1);
            SHA512_ROUND(g, h, a, b, c, d, e, f, t + 2);
            SHA512_ROUND(f, g, h, a, b, c, d, e, t + 3);
            SHA512_ROUND(e, f, g, h, a, b, c, d, t + 4);
            SHA512_ROUND(d, e, f, g, h, a, b, c, t + 5);
            SHA512_ROUND(c, d, e, f, g, h, a, b, t + 6);
            SHA512_ROUND(b, c, d, e, f, g, h, a, t + 7);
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

    for (size_t i = 0; i < 8; ++i) {
        state[2 * i] = static_cast<uint32_t>(s[i]);
        state[2 * i + 1] = static_cast<uint32_t>(s[i] >> 32);
    }
}

} // namespace quorvel
