// The SHA-512 functions on 64-bit words (FIPS 180-4, section 4.1.3), written once for every back
// end. Internal linkage on purpose: each kernel file compiles its own copy for its own instruction
// set (rorx where BMI2 is on), and no copy built for one set may stand in for another's.
#pragma once

#include <bit>
#include <cstdint>

namespace quorvel::sha512 {
namespace {

inline uint64_t BigSigma0(uint64_t x)
{
    return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39);
}
inline uint64_t BigSigma1(uint64_t x)
{
    return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41);
}
inline uint64_t SmallSigma0(uint64_t x)
{
    return std::rotr(x, 1) ^ std::rotr(x, 8) ^ (x >> 7);
}
inline uint64_t SmallSigma1(uint64_t x)
{
    return std::rotr(x, 19) ^ std::rotr(x, 61) ^ (x >> 6);
}

} // namespace
} // namespace quorvel::sha512
