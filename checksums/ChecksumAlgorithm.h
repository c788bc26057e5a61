// The five digests a checksum list may hold, their tags, digest lengths and order of strength.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

// Weakest first: a later algorithm is the stronger proof that a file is the one published.
enum class TChecksumAlgorithm : uint8_t
{
    Crc32,
    Md5,
    Sha1,
    Sha256,
    Sha512
};

inline constexpr size_t ChecksumAlgorithmCount = 5;
inline constexpr std::array<TChecksumAlgorithm, ChecksumAlgorithmCount> AllChecksumAlgorithms = {
    TChecksumAlgorithm::Crc32, TChecksumAlgorithm::Md5, TChecksumAlgorithm::Sha1, TChecksumAlgorithm::Sha256,
    TChecksumAlgorithm::Sha512};

using TChecksumAlgorithmSet = std::bitset<ChecksumAlgorithmCount>;

constexpr size_t ChecksumAlgorithmIndex(TChecksumAlgorithm algorithm)
{
    return static_cast<size_t>(algorithm);
}

// Hex digits of a digest: 8, 32, 40, 64 or 128.
size_t ChecksumHexLength(TChecksumAlgorithm algorithm);

// The algorithm whose digest has that many hex digits, if any.
std::optional<TChecksumAlgorithm> ChecksumAlgorithmFromHexLength(size_t hexDigits);

// The tag of a BSD-style line: "CRC32", "MD5", "SHA1", "SHA256" or "SHA512".
std::string_view ChecksumAlgorithmTag(TChecksumAlgorithm algorithm);

// The algorithm a tag names: the five tags above, exactly, or the forms other tools print
// ("SHA-256", "SHA2-256", ...).
std::optional<TChecksumAlgorithm> ChecksumAlgorithmFromTag(std::string_view tag);

} // namespace quorvel
