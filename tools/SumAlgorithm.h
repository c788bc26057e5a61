// The five digests quorvel-sum offers, their names on the command line and in tagged lines.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// In output order.
enum class TSumAlgorithm : uint8_t
{
    Crc32,
    Md5,
    Sha1,
    Sha256,
    Sha512
};

inline constexpr size_t SumAlgorithmCount = 5;
inline constexpr std::array<TSumAlgorithm, SumAlgorithmCount> AllSumAlgorithms = {
    TSumAlgorithm::Crc32, TSumAlgorithm::Md5, TSumAlgorithm::Sha1, TSumAlgorithm::Sha256,
    TSumAlgorithm::Sha512};

using TSumAlgorithmSet = std::bitset<SumAlgorithmCount>;

constexpr size_t SumAlgorithmIndex(TSumAlgorithm algorithm)
{
    return static_cast<size_t>(algorithm);
}

// "CRC32", "MD5", "SHA1", "SHA256" or "SHA512".
std::string_view SumAlgorithmTag(TSumAlgorithm algorithm);

// The algorithm named on the command line (crc32, md5, sha1, sha256, sha512; any case).
std::optional<TSumAlgorithm> SumAlgorithmFromName(std::string_view name);

// What one algorithm made of one file: the engine's result code, and the digest as lower-case hex.
struct TSumResult
{
    uint16_t Code = 0;
    std::string Hex;
    bool Changed = false; // read whole, but the file was written, touched or replaced meanwhile
};

using TSumResults = std::array<TSumResult, SumAlgorithmCount>;

} // namespace quorvel
