// Looking for a file's published digest beside it without freezing the window.
#pragma once

#include "Algorithms.h"
#include "PublishedDigest.h"

#include <QByteArray>
#include <chrono>

namespace quorvel {

// How long the lists of a folder may take before the search gives up (a slow network folder).
inline constexpr std::chrono::milliseconds ReferenceSearchBound{800};

// Runs the search on the window's bounded worker (BoundedWork.h) while this thread keeps painting. Gives
// TimedOut when the folder did not answer within bound, or when the worker is still stuck in an earlier
// hung read; the answer that comes late is dropped.
TPublishedDigest SearchPublishedDigest(const QByteArray& filePath, const TAlgorithmSet& ticked,
                                       std::chrono::milliseconds bound = ReferenceSearchBound);

} // namespace quorvel
