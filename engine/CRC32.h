// CRC-32 of ISO 3309 / ITU-T V.42 (reflected polynomial EDB88320), in memory and of a whole file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quorvel {

inline constexpr uint32_t Crc32Polynomial = 0xEDB88320;

// Entry i: the reflected remainder of byte value i; constant data, built by the compiler.
inline constexpr std::array<uint32_t, 256> Crc32Table = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) != 0 ? (r >> 1) ^ Crc32Polynomial : r >> 1;
        table[i] = r;
    }
    return table;
}();

void Crc32Init(uint32_t& crc);
void Crc32Update(uint32_t& crc, const void* data, int32_t length);
void Crc32Final(uint32_t& crc);

// The CRC-32 of a whole file; crc is left as it was when the file cannot be opened.
void Crc32File(const std::string& fileName, uint32_t& crc, void* buffer, uint16_t bufferSize,
               uint16_t& errorCode);

} // namespace quorvel
