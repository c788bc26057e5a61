// How checksum lists name the algorithms of the table: its tags, and the forms other tools print.
#pragma once

#include "Algorithms.h"

#include <optional>
#include <string_view>

namespace quorvel {

// The algorithm a tag names: a tag of the table ("CRC32", "MD5", "SHA1", "SHA256", "SHA512"), exactly,
// or a form other tools print ("SHA-256", "SHA2-256", ...).
std::optional<TAlgorithm> ChecksumAlgorithmFromTag(std::string_view tag);

} // namespace quorvel
