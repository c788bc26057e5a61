// Drawing and clearing quorvel-sum's progress line from a thread of its own.
#include "SumProgress.h"

#include "ProgressFigures.h"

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
    static_assert(std::size(Units) == ByteUnitCount);
    const TScaledBytes scaled = ScaleBytes(bytes);
    char text[32];
    if (scaled.Whole)
        std::snprintf(text, sizeof text, "%.0f %s", scaled.Value, Units[scaled.Unit]);
    else
        std::snprintf(text, sizeof text, "%.1f %s", scaled.Value, Units[scaled.Unit]);
    return text;
}

std::string TimeText(double seconds)
{
    const TDurationParts parts = SplitDuration(seconds);
    char text[32];
    switch (parts.Form) {
    case TDurationForm::Seconds:
        std::snprintf(text, sizeof text, "%lld s", parts.Major);
        break;
    case TDurationForm::MinutesSeconds:
        std::snprintf(text, sizeof text, "%lld min %02lld s", parts.Major, parts.Minor);
        break;
    case TDurationForm::HoursMinutes:
        std::snprintf(text, sizeof text, "%lld h %02lld min", parts.Major, parts.Minor);
        break;
    }
    return text;
}

} // namespace

std::string SumProgressText(size_t job, size_t jobs, uint64_t bytesRead, int64_t totalBytes, double seconds)
{
    const TProgressFigures figures = ProgressFigures(bytesRead, totalBytes, seconds);
    char text[160];
    if (figures.Fraction < 0) {
        std::snprintf(text, sizeof text, "[%zu/%zu] %s %s/s", job + 1, jobs,
                      ByteText(static_cast<double>(bytesRead)).c_str(), ByteText(figures.Speed).c_str());
        return text;
    }
    const std::string left = figures.SecondsLeft >= 0 ? TimeText(figures.SecondsLeft) : std::string("?");
    std::snprintf(text, sizeof text, "[%zu/%zu] %d%% %s/s %s left", job + 1, jobs, figures.Percent,
                  ByteText(figures.Speed).c_str(), left.c_str());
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
