// The table of the five algorithms and its look-ups.
#include "Algorithms.h"

#include "CRC32.h"
#include "MD5.h"
#include "SHA1.h"
#include "SHA256.h"
#include "SHA512.h"

#include <algorithm>

namespace quorvel {
namespace {

void Crc32FileDigest(const std::string& fileName, TDigestValue& digest, void* buffer, uint16_t bufferSize,
                     uint16_t& errorCode)
{
    uint32_t crc = 0;
    Crc32File(fileName, crc, buffer, bufferSize, errorCode);
    for (std::size_t i = 0; i < 4; ++i)
        digest[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

template <typename TDigest, void (*FileRoutine)(const std::string&, TDigest&, void*, uint16_t, uint16_t&)>
void BlockFileDigest(const std::string& fileName, TDigestValue& digest, void* buffer, uint16_t bufferSize,
                     uint16_t& errorCode)
{
    TDigest bytes{};
    FileRoutine(fileName, bytes, buffer, bufferSize, errorCode);
    std::copy(bytes.begin(), bytes.end(), digest.begin());
}

} // namespace

const std::array<TAlgorithmRow, AlgorithmCount> AlgorithmTable = {{
    {TAlgorithm::Crc32, "CRC32", "CRC32", 4, &Crc32FileDigest, nullptr},
    {TAlgorithm::Md5, "MD5", "MD5", 16, &BlockFileDigest<TMD5Digest, &MD5File>, &MD5Descriptor},
    {TAlgorithm::Sha1, "SHA-1", "SHA1", 20, &BlockFileDigest<TSHA1Digest, &SHA1File>, &SHA1Descriptor},
    {TAlgorithm::Sha256, "SHA-256", "SHA256", 32, &BlockFileDigest<TSHA256Digest, &SHA256File>,
     &SHA256Descriptor},
    {TAlgorithm::Sha512, "SHA-512", "SHA512", 64, &BlockFileDigest<TSHA512Digest, &SHA512File>,
     &SHA512Descriptor},
}};

std::optional<TAlgorithm> AlgorithmOfHexDigits(std::size_t hexDigits)
{
    for (const TAlgorithmRow& row : AlgorithmTable)
        if (row.HexDigits() == hexDigits)
            return row.Id;
    return std::nullopt;
}

std::optional<TAlgorithm> AlgorithmOfTag(std::string_view tag)
{
    for (const TAlgorithmRow& row : AlgorithmTable)
        if (row.Tag == tag)
            return row.Id;
    return std::nullopt;
}

std::optional<TAlgorithm> AlgorithmOfTagAnyCase(std::string_view tag)
{
    const auto sameLetters = [](char a, char b) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        return upper(a) == upper(b);
    };
    for (const TAlgorithmRow& row : AlgorithmTable)
        if (std::equal(tag.begin(), tag.end(), row.Tag.begin(), row.Tag.end(), sameLetters))
            return row.Id;
    return std::nullopt;
}

} // namespace quorvel
