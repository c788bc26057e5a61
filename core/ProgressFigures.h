// The arithmetic of a running read's progress, shared by the window's tooltip and quorvel-sum's line:
// share read, speed, time left, and byte counts and durations cut into the units both texts show.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel {

struct TProgressFigures
{
    double Fraction;    // the share read, 0 to 1; negative when the length is unknown
    int Percent;        // the share in whole percent, rounded down; meaningless when the length is unknown
    double Speed;       // bytes per second since the read started; 0 before any time has passed
    double SecondsLeft; // at that speed; negative when unknown (no length, or no speed yet)
};

// totalBytes -1: a stream of unknown length.
TProgressFigures ProgressFigures(uint64_t bytesRead, int64_t totalBytes, double seconds);

// A byte count or rate in powers of 1000: Value in units of 1000^Unit (Unit 0 to 4: B, kB, MB, GB, TB),
// shown with one decimal unless Whole (plain bytes, or 100 units and more, where the decimal rounds away).
struct TScaledBytes
{
    double Value;
    std::size_t Unit;
    bool Whole;
};
inline constexpr std::size_t ByteUnitCount = 5;
TScaledBytes ScaleBytes(double bytes);

// A duration rounded up to whole seconds, in the largest two units that matter: "8 s", "2 min 05 s",
// "1 h 03 min".
enum class TDurationForm
{
    Seconds,
    MinutesSeconds,
    HoursMinutes
};
struct TDurationParts
{
    TDurationForm Form;
    long long Major; // seconds, minutes or hours
    long long Minor; // none, seconds or minutes
};
TDurationParts SplitDuration(double seconds);

} // namespace quorvel
