// What the window says about the results against the reference, decided in one place without Qt: which
// field is compared, which one carries a red instead, and whether the logo turns green and the seal shows.
#pragma once

#include "DigestComparison.h"
#include "PublishedDigests.h"
#include "ReferenceValue.h"

#include <array>
#include <optional>
#include <string>

namespace quorvel {

enum class TWindowOutcome
{
    None,         // no reference of a known algorithm: nothing is compared
    Incomplete,   // the reference matches, but a digest the folder publishes is not computed yet
    OtherDiffers, // another digest the folder publishes differs from its result: that field is the verdict
    Compared,     // the compared field's own comparison, with no green (mismatch, unrelated, changed file)
    Green,        // a match that vouches for the file
    SignedGreen   // a green from a list whose signature vouches for it with a digest none can forge
};

struct TWindowVerdict
{
    TWindowOutcome Outcome = TWindowOutcome::None;
    // The reference's algorithm and its field's comparison; none with the outcome None.
    std::optional<TAlgorithm> Compared;
    TDigestComparison Comparison;
    // OtherDiffers: the first published digest, in the lists' order, that differs from its result.
    std::optional<TAlgorithm> Differing;
    TDigestComparison Difference;
    // Incomplete: the needed algorithms neither computed nor ticked (a ticked one still running needs no
    // tick).
    TAlgorithmSet Uncomputed;
    // The reference's ToTick from now on: a found reference's needed algorithms not ticked.
    TAlgorithmSet ToTick;
};

// shownTexts: each result field's text as shown (grouped, in either case, or a running job's words), by
// AlgorithmIndex; changed: the fields whose file changed while it was read; published: every digest found
// beside the file, which counts only for a reference FoundInList. Each text is compared once.
TWindowVerdict DecideWindowVerdict(const TReference& reference,
                                   const std::array<std::string, AlgorithmCount>& shownTexts,
                                   const TAlgorithmSet& ticked, const TAlgorithmSet& changed,
                                   const TPublishedDigests& published);

} // namespace quorvel
