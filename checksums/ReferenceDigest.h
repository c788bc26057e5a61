// A reference digest from what people copy off download pages: a bare digest in its usual dresses,
// a whole checksum line, or a Subresource Integrity value; and, from the paste button, digits of any count.
#pragma once

#include "Algorithms.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

struct TReferenceDigest
{
    std::string Hex; // lower case, nothing else
    TAlgorithm Algorithm = TAlgorithm::Crc32;
    // The file a whole checksum line names (so that a caller can say when it is not the file on
    // display); nullopt when the text held a digest alone.
    std::optional<std::string> Name;
};

// Takes, around an optional trailing line end and surrounding blanks:
// - hex digits of one of the table's lengths, in any case, after an optional 0x or 0X, with spaces or
//   colons allowed between bytes ("AB:CD:...", "abcd ef01 ...");
// - one whole GNU or BSD-tagged checksum line (its digest; the name goes apart);
// - "sha256-BASE64" or "sha512-BASE64" (Subresource Integrity), decoded to hex.
// Anything else, including several lines, gives nullopt.
std::optional<TReferenceDigest> ParseReferenceDigest(std::string_view text);

struct TPastedDigest
{
    std::string Hex; // lower case, nothing else
    // As the published form says; for digits of any count, from their count alone: none for a count that
    // is no digest's.
    std::optional<TAlgorithm> Algorithm;
    std::optional<std::string> Name; // as TReferenceDigest::Name
};

// What a paste gives: a published form (ParseReferenceDigest), or, when anyDigitCount is set, hex digits of
// any count after an optional 0x, around which spaces and control characters (C0, DEL, C1) are dropped and
// inside which spaces are. Nullopt when the text is neither.
std::optional<TPastedDigest> ParsePastedDigest(std::string_view text, bool anyDigitCount);

} // namespace quorvel
