// The tags a checksum list may give an algorithm.
#include "ChecksumAlgorithm.h"

#include <array>

namespace quorvel {
namespace {

struct TTagAlias
{
    std::string_view Tag;
    TAlgorithm Algorithm;
};

// What OpenSSL and other tools print in front of "(name)= HEX".
constexpr std::array<TTagAlias, 5> Aliases = {{
    {"SHA-1", TAlgorithm::Sha1},
    {"SHA-256", TAlgorithm::Sha256},
    {"SHA2-256", TAlgorithm::Sha256},
    {"SHA-512", TAlgorithm::Sha512},
    {"SHA2-512", TAlgorithm::Sha512},
}};

} // namespace

std::optional<TAlgorithm> ChecksumAlgorithmFromTag(std::string_view tag)
{
    if (const std::optional<TAlgorithm> algorithm = AlgorithmOfTag(tag))
        return algorithm;
    for (const TTagAlias& alias : Aliases)
        if (alias.Tag == tag)
            return alias.Algorithm;
    return std::nullopt;
}

} // namespace quorvel
