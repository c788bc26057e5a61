// The portable MD5 compression function (RFC 1321, section 3.4), all 64 steps in straight-line code.
#include "Kernels.h"
#include "MD5Steps.h"

#include <bit>

namespace quorvel {
namespace {

inline uint32_t LoadLittleEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// F, G, H, I in forms that need no NOT of a shared operand where one is avoidable.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z)
{
    return z ^ (x & (y ^ z));
}
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z)
{
    return y ^ (z & (x ^ y));
}
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ y ^ z;
}
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z)
{
    return y ^ (x | ~z);
}

#define MD5_STEP(f, a, b, c, d, k, s, t) a = b + std::rotl(a + f(b, c, d) + x[k] + (t), s)
#define MD5_STEP_F(a, b, c, d, k, s, t) MD5_STEP(F, a, b, c, d, k, s, t)
#define MD5_STEP_G(a, b, c, d, k, s, t) MD5_STEP(G, a, b, c, d, k, s, t)
#define MD5_STEP_H(a, b, c, d, k, s, t) MD5_STEP(H, a, b, c, d, k, s, t)
#define MD5_STEP_I(a, b, c, d, k, s, t) MD5_STEP(I, a, b, c, d, k, s, t)

} // namespace

void MD5CompressBlocksPortable(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    uint32_t a0 = state[0], b0 = state[1], c0 = state[2], d0 = state[3];
    for (; blockCount > 0; --blockCount, blocks += 64) {
        uint32_t x[16];
        for (size_t i = 0; i < 16; ++i)
            x[i] = LoadLittleEndian32(blocks + 4 * i);
        uint32_t a = a0, b = b0, c = c0, d = d0;

        MD5_SIXTY_FOUR_STEPS(MD5_STEP_F, MD5_STEP_G, MD5_STEP_H, MD5_STEP_I)

        a0 += a;
        b0 += b;
        c0 += c;
        d0 += d;
    }
    state[0] = a0;
    state[1] = b0;
    state[2] = c0;
    state[3] = d0;
}

} // namespace quorvel
