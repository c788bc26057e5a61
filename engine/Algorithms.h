// The table of the five algorithms: one row each, read by the window, its jobs, quorvel-sum and the lists.
#pragma once

#include "Hash.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// In table order: the order of the window's rows, of the jobs started for a file and of output lines,
// and the order of strength (a later algorithm is the stronger proof that a file is the one published).
enum class TAlgorithm : uint8_t
{
    Crc32,
    Md5,
    Sha1,
    Sha256,
    Sha512
};

inline constexpr std::size_t AlgorithmCount = 5;

using TAlgorithmSet = std::bitset<AlgorithmCount>;

// Every algorithm, in table order.
inline constexpr std::array<TAlgorithm, AlgorithmCount> AllAlgorithms = [] {
    std::array<TAlgorithm, AlgorithmCount> ids{};
    for (std::size_t i = 0; i < AlgorithmCount; ++i)
        ids[i] = static_cast<TAlgorithm>(i);
    return ids;
}();

constexpr std::size_t AlgorithmIndex(TAlgorithm algorithm)
{
    return static_cast<std::size_t>(algorithm);
}

// Digests a whole file into digest's first DigestBytes bytes (CRC-32 as its value, most significant byte
// first), reading bufferSize bytes at a time through buffer; errorCode receives the result code.
using TFileDigester = void (*)(const std::string& fileName, TDigestValue& digest, void* buffer,
                               uint16_t bufferSize, uint16_t& errorCode);

struct TAlgorithmRow
{
    TAlgorithm Id;
    std::string_view ShownName; // as the window and its report show it: "SHA-256"
    std::string_view Tag;       // in tagged lines and on the command line: "SHA256"
    uint8_t DigestBytes;
    TFileDigester DigestFile;
    const TDigestAlgorithm* Descriptor; // the block digest's context routines; none for CRC-32

    constexpr std::size_t HexDigits() const { return std::size_t{DigestBytes} * 2; }
};

extern const std::array<TAlgorithmRow, AlgorithmCount> AlgorithmTable;

inline const TAlgorithmRow& AlgorithmRow(TAlgorithm algorithm)
{
    return AlgorithmTable[AlgorithmIndex(algorithm)];
}

// The algorithm whose digest has that many hex digits, if any.
std::optional<TAlgorithm> AlgorithmOfHexDigits(std::size_t hexDigits);

// The algorithm whose tag is exactly this one.
std::optional<TAlgorithm> AlgorithmOfTag(std::string_view tag);

// The algorithm whose tag this is regardless of case (crc32, Sha512, ...).
std::optional<TAlgorithm> AlgorithmOfTagAnyCase(std::string_view tag);

} // namespace quorvel
