// Looking for a file's published digest beside it without freezing the window.
#pragma once

#include "Algorithms.h"
#include "PublishedDigests.h"

#include <QByteArray>
#include <chrono>

namespace quorvel {

// How long the lists of a folder may take before the search gives up (a slow network folder). GnuPG's
// checks of their signatures run within it, each a process of its own that a busy machine slows down.
inline constexpr std::chrono::milliseconds ReferenceSearchBound{2000};

// Collects every digest published beside the file, each list's signature checked against the user's own
// keyring (read-only: GNUPGHOME or the default), on the window's bounded worker (BoundedWork.h) while this
// thread keeps painting. Gives
// TimedOut when the folder did not answer within bound, or when the worker is still stuck in an earlier
// hung read; the answer that comes late is dropped.
TPublishedDigests SearchPublishedDigests(const QByteArray& filePath,
                                         std::chrono::milliseconds bound = ReferenceSearchBound);

} // namespace quorvel
