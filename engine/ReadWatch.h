// What a caller may learn about one file read while it runs: bytes so far, and whether the file changed.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace quorvel {

// A file's identity and state: equal before and after a read means nobody wrote, truncated, touched or
// replaced it meanwhile (as far as the file system's timestamps can tell).
struct TFileState
{
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedSeconds = 0;
    int64_t ModifiedNanoseconds = 0;
    bool operator==(const TFileState&) const = default;
};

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

// The watch of the calling thread's file reads, or none (the default): the designed file entries keep
// their parameters, and a thread opts in by naming its watch before it calls them.
TReadWatch* CurrentReadWatch();
void SetCurrentReadWatch(TReadWatch* watch);

// Names a watch for the life of a scope, then restores the previous one.
class TReadWatchScope
{
public:
    explicit TReadWatchScope(TReadWatch* watch) : previous_(CurrentReadWatch())
    {
        SetCurrentReadWatch(watch);
    }
    ~TReadWatchScope() { SetCurrentReadWatch(previous_); }
    TReadWatchScope(const TReadWatchScope&) = delete;
    TReadWatchScope& operator=(const TReadWatchScope&) = delete;

private:
    TReadWatch* previous_;
};

// The state of an open descriptor, or of the file a path names now; false when it cannot be had or is no
// regular file (streams have no state worth comparing).
bool RegularFileState(int fd, TFileState& state);
bool RegularFileState(const std::string& fileName, TFileState& state);

// Whether the regular file opened as fd, whose state was before at the open, changed since: its handle
// tells of writes, truncation and touches, its name of a replacement. A name that now names nothing
// (the file was deleted or moved away) changes nothing that was read.
bool FileChangedSince(const TFileState& before, int fd, const std::string& fileName);

} // namespace quorvel
