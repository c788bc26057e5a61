// quorvel-sum's progress line: one line of standard error, rewritten in place while the files are read.
#pragma once

#include "SumRunner.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace quorvel {

// "[2/5] 42% 1.3 GB/s 8 s left"; for a stream of unknown length "[1/1] 2.6 GB 1.3 GB/s".
std::string SumProgressText(size_t job, size_t jobs, uint64_t bytesRead, int64_t totalBytes, double seconds);

// Shows the runner's progress on fd about ten times a second, once an input has been read for half a
// second; the line is cleared before anything else is written and when the object goes.
class TSumProgressLine
{
public:
    TSumProgressLine(int fd, size_t jobCount, const TSumReadProgress& progress);
    ~TSumProgressLine();
    TSumProgressLine(const TSumProgressLine&) = delete;
    TSumProgressLine& operator=(const TSumProgressLine&) = delete;

    // Clears the line; it stays off while the returned lock is held, so other output gets the terminal.
    std::unique_lock<std::mutex> Hold();

private:
    void Loop();
    void Write(const std::string& text) const;
    void ClearLocked();

    int fd_;
    size_t jobCount_;
    const TSumReadProgress& progress_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool shown_ = false;
    std::thread thread_;
};

} // namespace quorvel
