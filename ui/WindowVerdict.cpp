// The window's verdict: the reference against its field, and a found reference against every digest
// published beside the file.
#include "WindowVerdict.h"

namespace quorvel {

TWindowVerdict DecideWindowVerdict(const TReference& reference,
                                   const std::array<std::string, AlgorithmCount>& shownTexts,
                                   const TAlgorithmSet& ticked, const TAlgorithmSet& changed,
                                   const TPublishedDigests& published)
{
    TWindowVerdict verdict;
    const bool fromFolder = reference.Origin == TReferenceOrigin::FoundInList;
    verdict.ToTick = fromFolder ? reference.Needed & ~ticked : reference.ToTick;
    if (!reference.Algorithm || reference.Hex.empty())
        return verdict;
    const TAlgorithm algorithm = *reference.Algorithm;
    verdict.Compared = algorithm;
    verdict.Comparison = CompareDigest(shownTexts[AlgorithmIndex(algorithm)], reference.Hex, algorithm);
    const bool matched = verdict.Comparison.Verdict == TCompareVerdict::Match;
    // A digest of a file that changed while it was read matches no version of it.
    const bool green = matched && !changed.test(AlgorithmIndex(algorithm));
    verdict.Outcome = green ? TWindowOutcome::Green : TWindowOutcome::Compared;
    if (!fromFolder)
        return verdict;

    // A reference from the folder speaks for every digest published there: one that differs from its
    // result is a mismatch, and a green needs each list's strongest digest computed.
    TAlgorithmSet computed;
    for (const TPublishedLine& line : published.Lines) {
        const std::size_t index = AlgorithmIndex(line.Algorithm);
        const bool referenceLine = line.Algorithm == algorithm && line.Hex == reference.Hex;
        TDigestComparison comparison =
            referenceLine ? verdict.Comparison : CompareDigest(shownTexts[index], line.Hex, line.Algorithm);
        if (comparison.Verdict == TCompareVerdict::Unrelated)
            continue;
        computed.set(index);
        if (comparison.Verdict != TCompareVerdict::Mismatch)
            continue;
        if (line.Algorithm == algorithm) {
            verdict.Outcome = TWindowOutcome::Compared; // the reference's own field differs
            return verdict;
        }
        verdict.Outcome = TWindowOutcome::OtherDiffers;
        verdict.Differing = line.Algorithm;
        verdict.Difference = std::move(comparison);
        return verdict;
    }
    const TAlgorithmSet missing = reference.Needed & ~computed;
    if (missing.any()) {
        verdict.Outcome = TWindowOutcome::Compared;
        if (matched) {
            verdict.Outcome = TWindowOutcome::Incomplete;
            verdict.Uncomputed = missing & ~ticked;
        }
        return verdict;
    }
    // The seal says the signer vouches for the file: a signed CRC-32, MD5 or SHA-1 anyone can match.
    if (green && FromSignedList(reference) && !AlgorithmRow(algorithm).Weak)
        verdict.Outcome = TWindowOutcome::SignedGreen;
    return verdict;
}

} // namespace quorvel
