// Tags and digest lengths of the five checksum algorithms.
#include "ChecksumAlgorithm.h"

namespace quorvel {
namespace {

struct TAlgorithmFacts
{
    std::string_view Tag;
    size_t HexLength;
};

constexpr std::array<TAlgorithmFacts, ChecksumAlgorithmCount> Facts = {{
    {"CRC32", 8},
    {"MD5", 32},
    {"SHA1", 40},
    {"SHA256", 64},
    {"SHA512", 128},
}};

struct TTagAlias
{
    std::string_view Tag;
    TChecksumAlgorithm Algorithm;
};

// What OpenSSL and other tools print in front of "(name)= HEX".
constexpr std::array<TTagAlias, 5> Aliases = {{
    {"SHA-1", TChecksumAlgorithm::Sha1},
    {"SHA-256", TChecksumAlgorithm::Sha256},
    {"SHA2-256", TChecksumAlgorithm::Sha256},
    {"SHA-512", TChecksumAlgorithm::Sha512},
    {"SHA2-512", TChecksumAlgorithm::Sha512},
}};

} // namespace

size_t ChecksumHexLength(TChecksumAlgorithm algorithm)
{
    return Facts[ChecksumAlgorithmIndex(algorithm)].HexLength;
}

std::optional<TChecksumAlgorithm> ChecksumAlgorithmFromHexLength(size_t hexDigits)
{
    for (const TChecksumAlgorithm algorithm : AllChecksumAlgorithms)
        if (ChecksumHexLength(algorithm) == hexDigits)
            return algorithm;
    return std::nullopt;
}

std::string_view ChecksumAlgorithmTag(TChecksumAlgorithm algorithm)
{
    return Facts[ChecksumAlgorithmIndex(algorithm)].Tag;
}

std::optional<TChecksumAlgorithm> ChecksumAlgorithmFromTag(std::string_view tag)
{
    for (const TChecksumAlgorithm algorithm : AllChecksumAlgorithms)
        if (ChecksumAlgorithmTag(algorithm) == tag)
            return algorithm;
    for (const TTagAlias& alias : Aliases)
        if (alias.Tag == tag)
            return alias.Algorithm;
    return std::nullopt;
}

} // namespace quorvel
