// Decoding the standard Base64 alphabet (RFC 4648, section 4), as Subresource Integrity writes digests.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel {

// The bytes, or nullopt for a character outside the alphabet, a length that no encoding has, bits
// left over, or padding anywhere but at the end. The padding may be left out.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

} // namespace quorvel
