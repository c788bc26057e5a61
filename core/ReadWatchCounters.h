// What a caller may learn about one file read while it runs: bytes so far, and whether the file changed.
// Plain counters, so that the window and its jobs can show them without the engine that fills them.
#pragma once

#include <atomic>
#include <cstdint>

namespace quorvel {

// Filled by the reading loop of whichever file digest runs on the thread that watches it. BytesRead and
// TotalBytes may be read from any thread while the read runs; Changed only once it has ended.
struct TReadWatch
{
    std::atomic<uint64_t> BytesRead{0};
    // The size of a regular file when it was opened; -1 for a stream of unknown length or before the open.
    std::atomic<int64_t> TotalBytes{-1};
    // A regular file whose identity or state differed after the read from what it was at the open.
    bool Changed = false;
    // For tests: called on the reading thread after each block has been counted.
    void (*AfterBlock)(TReadWatch& watch, void* context) = nullptr;
    void* AfterBlockContext = nullptr;

    void Reset()
    {
        BytesRead.store(0, std::memory_order_relaxed);
        TotalBytes.store(-1, std::memory_order_relaxed);
        Changed = false;
    }
};

} // namespace quorvel
