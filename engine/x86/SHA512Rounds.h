// SHA-512 scalar rounds shared by the vector-schedule kernels (FIPS 180-4, section 6.4.2). Internal
// linkage on purpose: each kernel file compiles its own copy for its own instruction set.
#pragma once

#include "SHA512Functions.h"
#include "ShaConstants.h"

#include <cstdint>

namespace quorvel::sha512_rounds {
namespace {

constexpr const auto& K = SHA512RoundConstants;

using namespace sha512;

// Keeps the compiler from regrouping a sum: the grouping below is what keeps each round short.
inline void Pin(uint64_t& v)
{
    __asm__("" : "+r"(v));
}

// One round, arranged so that a new e waits only four steps on the old e and a new a four on the
// old a. T1 = h + W[t] + K[t] + Ch + S1 is summed once, on d, which becomes the new e (Ch + S1 left
// unpinned: the compiler adds Ch first and lands the sum in S1's register, which saves a copy); the
// new a is that new e plus Maj + S0 - d (the old d), a sum whose early part Maj - d is ready long
// before and whose late term S0 comes last. This spends one addition fewer than building T1 twice.
// Ch takes the form ((f ^ g) & e) ^ g, with f ^ g pinned: the and/and-not/or form the compiler would
// pick measured slower. Maj takes the form (a & (b ^ c)) + (b & c), two terms that never share a
// bit. b ^ c is the previous round's a ^ b, handed on in bc; this round leaves its own a ^ b in ab.
// b_and_c is the expression the round takes b & c from (kernels differ only there).
#define SHA512_ROUND_TAKING(b_and_c, a, b, c, d, e, f, g, h, t, bc, ab)                                      \
    do {                                                                                                     \
        h += wk[t];                                                                                          \
        Pin(h);                                                                                              \
        uint64_t m = b_and_c;                                                                                \
        Pin(m);                                                                                              \
        m -= d;                                                                                              \
        Pin(m);                                                                                              \
        d += h;                                                                                              \
        Pin(d);                                                                                              \
        uint64_t ch = f ^ g;                                                                                 \
        Pin(ch);                                                                                             \
        ch &= e;                                                                                             \
        ch ^= g;                                                                                             \
        Pin(ch);                                                                                             \
        d += BigSigma1(e) + ch;                                                                              \
        ab = a ^ b;                                                                                          \
        Pin(ab);                                                                                             \
        bc &= a;                                                                                             \
        Pin(bc);                                                                                             \
        m += bc;                                                                                             \
        Pin(m);                                                                                              \
        uint64_t s0 = BigSigma0(a);                                                                          \
        Pin(s0);                                                                                             \
        m += d;                                                                                              \
        Pin(m);                                                                                              \
        h = m + s0;                                                                                          \
    } while (0)

// b & c as it stands: the round the unrolled kernels run.
#define SHA512_ROUND(a, b, c, d, e, f, g, h, t, bc, ab)                                                      \
    SHA512_ROUND_TAKING((b & c), a, b, c, d, e, f, g, h, t, bc, ab)

// Eight rounds of the given round macro, which takes the arguments of SHA512_ROUND.
#define SHA512_EIGHT_ROUNDS_WITH(ROUND, wk, Stride)                                                          \
    do {                                                                                                     \
        ROUND(a, b, c, d, e, f, g, h, 0, x, y);                                                              \
        ROUND(h, a, b, c, d, e, f, g, 1, y, x);                                                              \
        ROUND(g, h, a, b, c, d, e, f, Stride, x, y);                                                         \
        ROUND(f, g, h, a, b, c, d, e, Stride + 1, y, x);                                                     \
        ROUND(e, f, g, h, a, b, c, d, 2 * Stride, x, y);                                                     \
        ROUND(d, e, f, g, h, a, b, c, 2 * Stride + 1, y, x);                                                 \
        ROUND(c, d, e, f, g, h, a, b, 3 * Stride, x, y);                                                     \
        ROUND(b, c, d, e, f, g, h, a, 3 * Stride + 1, y, x);                                                 \
    } while (0)

#define SHA512_EIGHT_ROUNDS(wk, Stride) SHA512_EIGHT_ROUNDS_WITH(SHA512_ROUND, wk, Stride)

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
