// MD5 compression (RFC 1321, section 3.4) for AArch64. MD5 is one long chain of dependent steps, so
// what counts is how much of each step waits on the newest word b. AArch64 has the negated logic
// instructions MD5 wants: c & ~d is one BIC and ~d | b one ORN, so G and I each put only two
// operations between b and the sum. The message words are read in place (a load with an immediate
// offset, off the chain), and each step adds the message word and the constant to a before the
// round function is known.
#include "Arm64Kernels.h"
#include "MD5Steps.h"

#include <bit>
#include <cstring>

namespace quorvel {
namespace {

// AArch64 Linux is little-endian: the block's words are the message words as they lie.
inline uint32_t Word(const uint8_t* block, unsigned k)
{
    uint32_t w;
    std::memcpy(&w, block + 4 * k, sizeof w);
    return w;
}

#define MD5_PREPARE(a, k, t) a += Word(blocks, k) + (t)
#define MD5_F(a, b, c, d, k, s, t)                                                                           \
    MD5_PREPARE(a, k, t);                                                                                    \
    a += ((c ^ d) & b) ^ d;                                                                                  \
    a = std::rotl(a, s) + b
#define MD5_G(a, b, c, d, k, s, t)                                                                           \
    MD5_PREPARE(a, k, t);                                                                                    \
    a += c & ~d;                                                                                             \
    a += b & d;                                                                                              \
    a = std::rotl(a, s) + b
#define MD5_H(a, b, c, d, k, s, t)                                                                           \
    MD5_PREPARE(a, k, t);                                                                                    \
    a += (c ^ d) ^ b;                                                                                        \
    a = std::rotl(a, s) + b
#define MD5_I(a, b, c, d, k, s, t)                                                                           \
    MD5_PREPARE(a, k, t);                                                                                    \
    a += (b | ~d) ^ c;                                                                                       \
    a = std::rotl(a, s) + b

} // namespace

void MD5CompressBlocksA64(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    uint32_t a0 = state[0], b0 = state[1], c0 = state[2], d0 = state[3];
    for (; blockCount > 0; --blockCount, blocks += 64) {
        uint32_t a = a0, b = b0, c = c0, d = d0;

        MD5_SIXTY_FOUR_STEPS(MD5_F, MD5_G, MD5_H, MD5_I)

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
