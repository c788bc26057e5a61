// Big-endian word loads shared by the portable SHA compression functions.
#pragma once

#include <cstdint>

namespace quorvel::sha {

inline uint32_t LoadBigEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

inline uint64_t LoadBigEndian64(const uint8_t* p)
{
    return uint64_t{LoadBigEndian32(p)} << 32 | LoadBigEndian32(p + 4);
}

} // namespace quorvel::sha
