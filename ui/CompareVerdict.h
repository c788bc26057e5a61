// The comparison's verdict in words, from the comparison's data.
#pragma once

#include "DigestComparison.h"

#include <QString>

namespace quorvel {

// What the compared field and the logo say, the algorithm named as its row shows it: "SHA-256 : identique à
// la référence", or the mismatch with its first differing character counted from 1; a match on CRC32, MD5 or
// SHA-1 adds, on a line of its own, that this algorithm alone does not protect against forgery. Empty for
// Unrelated.
QString VerdictText(const TDigestComparison& comparison);

} // namespace quorvel
