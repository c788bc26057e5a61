// Names of the five digests.
#include "SumAlgorithm.h"

#include <algorithm>
#include <cctype>

namespace quorvel {

std::string_view SumAlgorithmTag(TSumAlgorithm algorithm)
{
    static constexpr std::array<std::string_view, SumAlgorithmCount> tags = {"CRC32", "MD5", "SHA1", "SHA256",
                                                                             "SHA512"};
    return tags[SumAlgorithmIndex(algorithm)];
}

std::optional<TSumAlgorithm> SumAlgorithmFromName(std::string_view name)
{
    for (const TSumAlgorithm algorithm : AllSumAlgorithms) {
        const std::string_view tag = SumAlgorithmTag(algorithm);
        const bool same = std::equal(name.begin(), name.end(), tag.begin(), tag.end(), [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
        });
        if (same)
            return algorithm;
    }
    return std::nullopt;
}

} // namespace quorvel
