// SHA-512 compression (FIPS 180-4, section 6.4.2) on AArch64's general registers, for cores without
// the SHA-512 instructions. With 31 registers the sixteen live message words, the eight working
// variables and the temporaries all stay in registers: the schedule runs in a window of sixteen
// words beside the rounds instead of in an 80-word array in memory. Each round keeps the chain
// short: h + K + W is formed before e is known, Ch's two halves (one BIC) never share a bit and are
// added separately, and Maj(a, b, c) is ((a ^ b) & (b ^ c)) ^ b with b ^ c kept from the round before.
#include "Arm64Kernels.h"
#include "SHA512Functions.h"
#include "ShaConstants.h"

#include <cstring>

namespace quorvel {
namespace {

using namespace sha512;

constexpr const auto& K = SHA512RoundConstants;

inline uint64_t LoadBigEndian(const uint8_t* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return __builtin_bswap64(w);
}

// Round t with the message word w[i]; bc holds b ^ c on the way in and this round's a ^ b (the next
// round's b ^ c) on the way out.
#define SHA512_ROUND(a, b, c, d, e, f, g, h, t, i)                                                           \
    do {                                                                                                     \
        h += K[t] + w[i];                                                                                    \
        h += BigSigma1(e) + (e & f) + (g & ~e);                                                              \
        d += h;                                                                                              \
        const uint64_t ab = a ^ b;                                                                           \
        h += BigSigma0(a) + ((ab & bc) ^ b);                                                                 \
        bc = ab;                                                                                             \
    } while (0)

// The message word sixteen on from w[i], in its place in the window.
#define SHA512_NEXT_WORD(i)                                                                                  \
    w[i] += SmallSigma1(w[((i) + 14) & 15]) + w[((i) + 9) & 15] + SmallSigma0(w[((i) + 1) & 15])

#define SHA512_EIGHT(t, i)                                                                                   \
    SHA512_ROUND(a, b, c, d, e, f, g, h, (t), (i));                                                          \
    SHA512_ROUND(h, a, b, c, d, e, f, g, (t) + 1, (i) + 1);                                                  \
    SHA512_ROUND(g, h, a, b, c, d, e, f, (t) + 2, (i) + 2);                                                  \
    SHA512_ROUND(f, g, h, a, b, c, d, e, (t) + 3, (i) + 3);                                                  \
    SHA512_ROUND(e, f, g, h, a, b, c, d, (t) + 4, (i) + 4);                                                  \
    SHA512_ROUND(d, e, f, g, h, a, b, c, (t) + 5, (i) + 5);                                                  \
    SHA512_ROUND(c, d, e, f, g, h, a, b, (t) + 6, (i) + 6);                                                  \
    SHA512_ROUND(b, c, d, e, f, g, h, a, (t) + 7, (i) + 7)

#define SHA512_NEXT_EIGHT(i)                                                                                 \
    SHA512_NEXT_WORD(i);                                                                                     \
    SHA512_NEXT_WORD((i) + 1);                                                                               \
    SHA512_NEXT_WORD((i) + 2);                                                                               \
    SHA512_NEXT_WORD((i) + 3);                                                                               \
    SHA512_NEXT_WORD((i) + 4);                                                                               \
    SHA512_NEXT_WORD((i) + 5);                                                                               \
    SHA512_NEXT_WORD((i) + 6);                                                                               \
    SHA512_NEXT_WORD((i) + 7)

} // namespace

void SHA512CompressBlocksA64(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    // The state holds each 64-bit word as (low half, high half): on this little-endian machine, the
    // words themselves.
    uint64_t s[8];
    std::memcpy(s, state, sizeof s);

    for (; blockCount > 0; --blockCount, blocks += 128) {
        uint64_t w[16];
        for (unsigned i = 0; i < 16; ++i)
            w[i] = LoadBigEndian(blocks + 8 * i);

        uint64_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
        uint64_t bc = b ^ c;
        SHA512_EIGHT(0, 0);
        SHA512_EIGHT(8, 8);
        for (unsigned t = 16; t < 80; t += 16) {
            SHA512_NEXT_EIGHT(0);
            SHA512_EIGHT(t, 0);
            SHA512_NEXT_EIGHT(8);
            SHA512_EIGHT(t + 8, 8);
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
    std::memcpy(state, s, sizeof s);
}

} // namespace quorvel
