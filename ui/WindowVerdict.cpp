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
    std::array<std::string, AlgorithmCount> computed;
    for (const TAlgorithm each : AllAlgorithms)
        computed[AlgorithmIndex(each)] = ShownDigestHex(shownTexts[AlgorithmIndex(each)], each);
    const TPublishedJudgement judged = JudgeComputedDigests(published, reference.Needed, computed);
    if (judged.Verdict == TPublishedVerdict::Mismatch) {
        const TPublishedLine& line = published.Lines[judged.DifferingLine];
        verdict.Outcome = TWindowOutcome::Compared; // the reference's own field differs
        if (line.Algorithm != algorithm) {
            verdict.Outcome = TWindowOutcome::OtherDiffers;
            verdict.Differing = line.Algorithm;
            verdict.Difference =
                CompareDigest(shownTexts[AlgorithmIndex(line.Algorithm)], line.Hex, line.Algorithm);
        }
        return verdict;
    }
    if (judged.Verdict == TPublishedVerdict::Incomplete) {
        verdict.Outcome = TWindowOutcome::Compared;
        if (matched) {
            verdict.Outcome = TWindowOutcome::Incomplete;
            verdict.Uncomputed = judged.Uncomputed & ~ticked;
        }
        return verdict;
    }
    // The seal says the signer vouches for the file: a signed CRC-32, MD5 or SHA-1 anyone can match.
    if (green && FromSignedList(reference) && !AlgorithmRow(algorithm).Weak)
        verdict.Outcome = TWindowOutcome::SignedGreen;
    return verdict;
}

} // namespace quorvel
