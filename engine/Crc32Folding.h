// The constants of CRC-32 folding by carry-less multiplication, derived here once.
//
// Bit order. The CRC is reflected: the first bit of the stream is the least significant bit of the
// first byte, and it is the highest power of x. So a 16-byte lane loaded little-endian holds a
// polynomial whose bit k is the coefficient of x^(127-k) (x^0 at the top bit), and a 64-bit half
// holds one whose bit j is the coefficient of x^(63-j). The CRC register is the same at 32 bits.
//
// Products. pclmulqdq of two such 64-bit halves A and B yields bit k = sum of a_j b_(k-j), the
// coefficient of x^(126-k): read as a 128-bit lane that is A*B*x. A remainder Q of degree < 32
// held in the low 32 bits of a half stands for Q*x^32, so the product of a half A with it is
// A*Q*x^33; held in the high 32 bits it stands for Q and the product is A*Q*x.
//
// Folding. A lane X = H*x^64 + L (H its low half, the earlier bytes) that lies D bits before
// another lane adds X*x^D = H*x^(64+D) + L*x^D to it. Modulo P (all we need) H*x^(64+D) is
// H*(x^(D+31) mod P)*x^33 and L*x^D is L*(x^(D-33) mod P)*x^33: two products with the remainders
// in the low 32 bits of the halves, and both results fit the 128-bit lane.
#pragma once

#include "CRC32.h"

#include <cstdint>

namespace quorvel::crc32_folding {

// x^n mod P as a reflected 32-bit value (bit i is the coefficient of x^(31-i)). Multiplying by x
// moves every bit one place down; the one that leaves bit 0 is x^32, which is P's lower terms.
constexpr uint32_t XPowModP(unsigned n)
{
    uint32_t r = 0x80000000; // x^0
    for (; n > 0; --n)
        r = (r >> 1) ^ ((r & 1) != 0 ? Crc32Polynomial : 0);
    return r;
}

// The pair of multipliers for a lane folded D bits forward: low half first.
struct TFoldConstants
{
    uint64_t Low;
    uint64_t High;
};

constexpr TFoldConstants FoldBy(unsigned distanceBits)
{
    return {XPowModP(distanceBits + 31), XPowModP(distanceBits - 33)};
}

// Reducing the last lane X = H*x^64 + L to the register X*x^32 mod P, with the remainders held in
// the high 32 bits (products A*Q*x): H*x^96 becomes H*(x^95 mod P)*x, which lies in bits 32..127
// beside L*x^32; its part above x^64 (bits 32..63, Y) becomes Y*(x^63 mod P)*x in bits 64..127.
// What is left is a 64-bit Z = Zh*x^32 + Zl, and Zh*x^32 mod P is four zero bytes through the table.
inline constexpr uint64_t ReduceHigh = uint64_t{XPowModP(95)} << 32;
inline constexpr uint64_t ReduceMiddle = uint64_t{XPowModP(63)} << 32;

// Four zero bytes through the table: r*x^32 mod P.
constexpr uint32_t ShiftThroughFourZeroBytes(uint32_t r)
{
    for (int i = 0; i < 4; ++i)
        r = (r >> 8) ^ Crc32Table[r & 0xFF];
    return r;
}

} // namespace quorvel::crc32_folding
