// CRC-32 with the ARMv8 CRC32 instructions: eight bytes per instruction from an aligned address on,
// the bytes before and after it one, two or four at a time.
#include "Arm64Kernels.h"

#include <arm_acle.h>
#include <cstring>

namespace quorvel {

uint32_t Crc32FoldArmv8(uint32_t crc, const uint8_t* data, size_t length)
{
    // Up to the first 8-byte boundary, so no load of the main loop crosses a cache line.
    for (; length > 0 && (reinterpret_cast<uintptr_t>(data) & 7) != 0; ++data, --length)
        crc = __crc32b(crc, *data);

    for (; length >= 32; data += 32, length -= 32) {
        uint64_t words[4];
        std::memcpy(words, data, sizeof words);
        crc = __crc32d(crc, words[0]);
        crc = __crc32d(crc, words[1]);
        crc = __crc32d(crc, words[2]);
        crc = __crc32d(crc, words[3]);
    }
    for (; length >= 8; data += 8, length -= 8) {
        uint64_t word;
        std::memcpy(&word, data, sizeof word);
        crc = __crc32d(crc, word);
    }
    if (length >= 4) {
        uint32_t word;
        std::memcpy(&word, data, sizeof word);
        crc = __crc32w(crc, word);
        data += 4;
        length -= 4;
    }
    if (length >= 2) {
        uint16_t half;
        std::memcpy(&half, data, sizeof half);
        crc = __crc32h(crc, half);
        data += 2;
        length -= 2;
    }
    if (length > 0)
        crc = __crc32b(crc, *data);
    return crc;
}

} // namespace quorvel
