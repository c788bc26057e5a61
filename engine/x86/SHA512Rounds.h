// SHA-512 pieces shared by the vector-schedule kernels (FIPS 180-4, sections 4.2.3 and 6.4.2): the
// constants and the scalar rounds. Internal linkage on purpose: each kernel file compiles its own
// copy for its own instruction set.
#pragma once

#include <bit>
#include <cstdint>

namespace quorvel::sha512_rounds {
namespace {

alignas(64) constexpr uint64_t K[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
    0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
    0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
    0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
    0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
    0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
    0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
    0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
    0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
    0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
    0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
    0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
    0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};

inline uint64_t BigSigma0(uint64_t x)
{
    return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39);
}
inline uint64_t BigSigma1(uint64_t x)
{
    return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41);
}

// Keeps the compiler from regrouping a sum: the grouping below is what keeps each round short.
inline void Pin(uint64_t& v)
{
    __asm__("" : "+r"(v));
}

// One round, arranged so that a new e waits only four steps on the old e and a new a four on the
// old a. The sum T1 = h + W[t] + K[t] + Ch + S1 is built twice, once on d (the new e) and once
// towards the new a, so that each ends on the late term S1. Ch takes the form ((f ^ g) & e) ^ g;
// Maj the form (a & (b ^ c)) + (b & c), two terms that never share a bit, so b & c, known early,
// joins the sum first. b ^ c is the previous round's a ^ b, handed on in bc; this round leaves its
// own a ^ b in ab.
#define SHA512_ROUND(a, b, c, d, e, f, g, h, t, bc, ab)                                                      \
    do {                                                                                                     \
        h += wk[t];                                                                                          \
        Pin(h);                                                                                              \
        d += h;                                                                                              \
        Pin(d);                                                                                              \
        uint64_t ch = f ^ g;                                                                                 \
        ch &= e;                                                                                             \
        ch ^= g;                                                                                             \
        Pin(ch);                                                                                             \
        const uint64_t s1 = BigSigma1(e);                                                                    \
        uint64_t bAndC = b & c;                                                                              \
        Pin(bAndC);                                                                                          \
        h += bAndC;                                                                                          \
        Pin(h);                                                                                              \
        d += ch;                                                                                             \
        Pin(d);                                                                                              \
        h += ch;                                                                                             \
        Pin(h);                                                                                              \
        d += s1;                                                                                             \
        h += s1;                                                                                             \
        Pin(h);                                                                                              \
        ab = a ^ b;                                                                                          \
        bc &= a;                                                                                             \
        Pin(bc);                                                                                             \
        h += bc;                                                                                             \
        Pin(h);                                                                                              \
        h += BigSigma0(a);                                                                                   \
    } while (0)

#define SHA512_EIGHT_ROUNDS(wk, Stride)                                                                      \
    do {                                                                                                     \
        SHA512_ROUND(a, b, c, d, e, f, g, h, 0, x, y);                                                       \
        SHA512_ROUND(h, a, b, c, d, e, f, g, 1, y, x);                                                       \
        SHA512_ROUND(g, h, a, b, c, d, e, f, Stride, x, y);                                                  \
        SHA512_ROUND(f, g, h, a, b, c, d, e, Stride + 1, y, x);                                              \
        SHA512_ROUND(e, f, g, h, a, b, c, d, 2 * Stride, x, y);                                              \
        SHA512_ROUND(d, e, f, g, h, a, b, c, 2 * Stride + 1, y, x);                                          \
        SHA512_ROUND(c, d, e, f, g, h, a, b, 3 * Stride, x, y);                                              \
        SHA512_ROUND(b, c, d, e, f, g, h, a, 3 * Stride + 1, y, x);                                          \
    } while (0)

// Rounds From to To - 1 (multiples of 8) on the working variables, reading W[t] + K[t] in pairs of
// words, one pair every Stride entries.
#define SHA512_ROUNDS_FROM_TO(From, To)                                                                      \
    for (int p = (From) / 2; p < (To) / 2; p += 4) {                                                         \
        const uint64_t* wk = schedule + Stride * p;                                                          \
        SHA512_EIGHT_ROUNDS(wk, Stride);                                                                     \
    }

// The 80 rounds of one block. The schedule holds W[t] + K[t] for this block in pairs of words,
// one pair every Stride entries. Between(k) runs after the first 8, 32 and 56 rounds (k = 0, 1, 2):
// independent work put there (a schedule in progress) reaches the processor in small bursts, which
// disturb the rounds less than one large one (those stops measured best).
// Always inlined: a call would make the caller's vector registers (a schedule in progress) spill.
template <int Stride, typename Between>
__attribute__((always_inline)) inline void Rounds(uint64_t (&s)[8], const uint64_t* schedule, Between between)
{
    uint64_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5], g = s[6], h = s[7];
    uint64_t x = b ^ c, y = 0; // b ^ c handed from round to round
    SHA512_ROUNDS_FROM_TO(0, 8)
    between(0);
    SHA512_ROUNDS_FROM_TO(8, 32)
    between(1);
    SHA512_ROUNDS_FROM_TO(32, 56)
    between(2);
    SHA512_ROUNDS_FROM_TO(56, 80)
    s[0] += a;
    s[1] += b;
    s[2] += c;
    s[3] += d;
    s[4] += e;
    s[5] += f;
    s[6] += g;
    s[7] += h;
}

template <int Stride>
__attribute__((always_inline)) inline void Rounds(uint64_t (&s)[8], const uint64_t* schedule)
{
    Rounds<Stride>(s, schedule, [](int) {});
}

} // namespace
} // namespace quorvel::sha512_rounds
