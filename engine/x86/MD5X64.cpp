// MD5 compression (RFC 1321, section 3.4) arranged for a wide out-of-order core. MD5 is one long
// chain of dependent steps, so what counts is how much of each step waits on the newest word b:
// the message word and the constant are added to a before the round function is known, G's two
// halves never share a bit and are added separately (c & ~d does not wait on b), and the parts of
// F, H and I that do not involve b are formed first.
#include "MD5Steps.h"
#include "X86Kernels.h"

#include <bit>
#include <cstring>

namespace quorvel {
namespace {

#define MD5_PREPARE(a, k, t) a += x[k] + (t)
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
    a += (~d | b) ^ c;                                                                                       \
    a = std::rotl(a, s) + b

} // namespace

void MD5CompressBlocksX64(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    uint32_t a0 = state[0], b0 = state[1], c0 = state[2], d0 = state[3];
    for (; blockCount > 0; --blockCount, blocks += 64) {
        // x86 is little-endian: the block's words are the message words as they lie.
        uint32_t x[16];
        std::memcpy(x, blocks, sizeof x);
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
