// Hex digits as checksum lists and pasted digests write them.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

inline bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The same digits in lower case.
inline std::string LowerHex(std::string_view hex)
{
    std::string lower(hex);
    for (char& c : lower)
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace quorvel
