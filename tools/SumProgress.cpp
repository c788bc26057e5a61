// Drawing and clearing quorvel-sum's progress line from a thread of its own.
#include "SumProgress.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace quorvel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Tick = std::chrono::milliseconds(100);
constexpr auto ShowAfter = std::chrono::milliseconds(500);
constexpr const char* ClearToEnd = "\r\x1b[K";

// "512 B", "1.3 GB": powers of 1000, one decimal below 100 units.
std::string ByteText(double bytes)
{
    static const char* const Units[] = {"B", "kB", "MB", "GB", "TB"};
    size_t unit = 0;
    while (bytes >= 1000 && unit + 1 < std::size(Units)) {
        bytes /= 1000;
        ++unit;
    }
    char text[32];
    if (unit == 0 || bytes >= 99.95)
        std::snprintf(text, sizeof text, "%.0f %s", bytes, Units[unit]);
    else
        std::snprintf(text, sizeof text, "%.1f %s", bytes, Units[unit]);
    return text;
}

std::string TimeText(double seconds)
{
    const long long whole = std::max(0LL, static_cast<long long>(std::ceil(seconds)));
    char text[32];
    if (whole < 60)
        std::snprintf(text, sizeof text, "%lld s", whole);
    else if (whole < 3600)
        std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld h %02lld min", whole / 3600, whole / 60 % 60);
    return text;
}

} // namespace

std::string SumProgressText(size_t job, size_t jobs, uint64_t bytesRead, int64_t totalBytes, double seconds)
{
    const double bytes = static_cast<double>(bytesRead);
    const double speed = seconds > 0 ? bytes / seconds : 0;
    char text[160];
    if (totalBytes < 0) {
        std::snprintf(text, sizeof text, "[%zu/%zu] %s %s/s", job + 1, jobs, ByteText(bytes).c_str(),
                      ByteText(speed).c_str());
        return text;
    }
    const double total = static_cast<double>(totalBytes);
    const double share = totalBytes == 0 ? 1 : std::min(bytes / total, 1.0);
    const std::string left =
        speed > 0 ? TimeText((total - std::min(bytes, total)) / speed) : std::string("?");
    std::snprintf(text, sizeof text, "[%zu/%zu] %d%% %s/s %s left", job + 1, jobs,
                  static_cast<int>(std::floor(share * 100)), ByteText(speed).c_str(), left.c_str());
    return text;
}

TSumProgressLine::TSumProgressLine(int fd, size_t jobCount, const TSumReadProgress& progress)
    : fd_(fd), jobCount_(jobCount), progress_(progress), thread_([this] { Loop(); })
{}

TSumProgressLine::~TSumProgressLine()
{
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
        ClearLocked();
    }
    wake_.notify_all();
    thread_.join();
}

std::unique_lock<std::mutex> TSumProgressLine::Hold()
{
    std::unique_lock<std::mutex> guard(lock_);
    ClearLocked();
    return guard;
}

void TSumProgressLine::Write(const std::string& text) const
{
    // A terminal that refuses the line loses only the line.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd_, text.data() + done, text.size() - done);
        if (wrote <= 0)
            return;
        done += static_cast<size_t>(wrote);
    }
}

void TSumProgressLine::ClearLocked()
{
    if (shown_)
        Write(ClearToEnd);
    shown_ = false;
}

void TSumProgressLine::Loop()
{
    uint64_t job = UINT64_MAX;
    bool reading = false;
    Clock::time_point started{};
    std::unique_lock<std::mutex> guard(lock_);
    while (!stopping_) {
        wake_.wait_for(guard, Tick, [this] { return stopping_; });
        if (stopping_)
            break;
        const bool nowReading = progress_.Reading.load(std::memory_order_relaxed);
        const uint64_t nowJob = progress_.Job.load(std::memory_order_relaxed);
        const Clock::time_point now = Clock::now();
        if (nowJob != job || nowReading != reading) {
            job = nowJob;
            reading = nowReading;
            started = now;
        }
        if (!reading || now - started < ShowAfter) {
            ClearLocked();
            continue;
        }
        const double seconds = std::chrono::duration<double>(now - started).count();
        Write(ClearToEnd + SumProgressText(job, jobCount_,
                                           progress_.BytesRead.load(std::memory_order_relaxed),
                                           progress_.TotalBytes.load(std::memory_order_relaxed), seconds));
        shown_ = true;
    }
}

} // namespace quorvel
