// The folder search on the window's bounded worker.
#include "ReferenceSearch.h"

#include "BoundedWork.h"

#include <string>

namespace quorvel {

TPublishedDigests SearchPublishedDigests(const QByteArray& filePath, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The search checks its deadline between files; a single hung read is not waited for beyond a second
    // bound.
    auto search = [path = filePath.toStdString(), deadline] {
        return CollectPublishedDigests(path, deadline);
    };
    if (std::optional<TPublishedDigests> found = RunBoundedFor(std::move(search), 2 * bound))
        return std::move(*found);
    TPublishedDigests timedOut;
    timedOut.TimedOut = true;
    return timedOut;
}

} // namespace quorvel
