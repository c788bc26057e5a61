// The folder search on the window's bounded worker.
#include "ReferenceSearch.h"

#include "BoundedWork.h"

#include <string>

namespace quorvel {

TPublishedDigest SearchPublishedDigest(const QByteArray& filePath, const TAlgorithmSet& ticked,
                                       std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The search checks its deadline between files; a single hung read is not waited for beyond a second
    // bound.
    auto search = [path = filePath.toStdString(), ticked, deadline] {
        return FindPublishedDigest(path, ticked, deadline);
    };
    if (std::optional<TPublishedDigest> found = RunBoundedFor(std::move(search), 2 * bound))
        return std::move(*found);
    TPublishedDigest timedOut;
    timedOut.Outcome = TPublishedDigestOutcome::TimedOut;
    return timedOut;
}

} // namespace quorvel
