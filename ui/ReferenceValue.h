// The reference the results are compared with, and where it came from, as one value without Qt.
#pragma once

#include "Algorithms.h"
#include "PublishedDigest.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

enum class TReferenceOrigin
{
    None,        // the field is empty
    Typed,       // typed or set as text: its algorithm is known from its digit count alone
    Pasted,      // taken from the clipboard, a checksum line's name with it when it had one
    FoundInList, // a checksum list beside the file named it
    Conflict     // a list beside the file gave two digests for it: nothing was filled
};

struct TReference
{
    TReferenceOrigin Origin = TReferenceOrigin::None;
    std::string Hex; // lower-case digits only; empty for None and Conflict
    // The algorithm the digest belongs to, as its source said; none for a typed text of no digest's length.
    std::optional<TAlgorithm> Algorithm;
    std::optional<std::string> PastedName; // Pasted: the file a whole checksum line named, as bytes
    std::string ListName;                  // FoundInList, Conflict: the list's name in the folder, as bytes
    std::size_t Line = 0;                  // FoundInList, Conflict: 1-based
    std::size_t OtherLine = 0;             // Conflict: the line with the other digest
};

// The reference a text of digits gives (group spaces ignored, any case): None when it holds none. A bare
// hex string says nothing of its algorithm but its length.
TReference TypedReference(std::string_view text);

// What a paste gives, from the clipboard's text as UTF-8: a published form (a bare digest with 0x,
// spaces or colons between bytes; one whole GNU or BSD checksum line; a Subresource Integrity value),
// or, when anyDigitCount is set, hex digits of any count around which spaces and control characters
// are dropped and inside which spaces are. Nullopt when the text is neither.
std::optional<TReference> PastedReference(std::string_view clipboardText, bool anyDigitCount);

// The reference a search of the file's folder gives: FoundInList or Conflict; None otherwise.
TReference ListReference(const TPublishedDigest& found);

// Whether a pasted line named another file than shownFile (its last part; "./" and folders ignored).
bool NamesOtherFile(const TReference& reference, std::string_view shownFile);

} // namespace quorvel
