// CRC-32 routines: the portable byte-wise fold and the file driver.
#include "CRC32.h"

#include "BlockFile.h"
#include "Kernels.h"

namespace quorvel {

uint32_t Crc32FoldPortable(uint32_t crc, const uint8_t* data, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ Crc32Table[(crc ^ data[i]) & 0xFF];
    return crc;
}

void Crc32Init(uint32_t& crc)
{
    crc = 0xFFFFFFFF;
}

void Crc32Update(uint32_t& crc, const void* data, int32_t length)
{
    if (length <= 0)
        return;
    crc = ActiveKernels()[TAlgorithm::Crc32].Fold(crc, static_cast<const uint8_t*>(data),
                                                  static_cast<size_t>(length));
}

void Crc32Final(uint32_t& crc)
{
    crc = ~crc;
}

void Crc32File(const std::string& fileName, uint32_t& crc, void* buffer, uint16_t bufferSize,
               uint16_t& errorCode)
{
    ReadFileInBlocks(
        fileName, buffer, bufferSize, errorCode, [&] { Crc32Init(crc); },
        [&](const uint8_t* data, size_t count) { Crc32Update(crc, data, static_cast<int32_t>(count)); },
        [&] { Crc32Final(crc); });
}

} // namespace quorvel
