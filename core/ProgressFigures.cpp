// Share, speed, time left, and the units of their texts.
#include "ProgressFigures.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

TProgressFigures ProgressFigures(uint64_t bytesRead, int64_t totalBytes, double seconds)
{
    const double bytes = static_cast<double>(bytesRead);
    const double speed = seconds > 0 ? bytes / seconds : 0;
    if (totalBytes < 0)
        return {-1, 0, speed, -1};
    const double total = static_cast<double>(totalBytes);
    const double fraction = totalBytes == 0 ? 1 : std::clamp(bytes / total, 0.0, 1.0);
    const double left = speed > 0 ? (total - std::min(bytes, total)) / speed : -1;
    return {fraction, static_cast<int>(std::floor(fraction * 100)), speed, left};
}

TScaledBytes ScaleBytes(double bytes)
{
    std::size_t unit = 0;
    while (bytes >= 1000 && unit + 1 < ByteUnitCount) {
        bytes /= 1000;
        ++unit;
    }
    return {bytes, unit, unit == 0 || bytes >= 99.95};
}

TDurationParts SplitDuration(double seconds)
{
    const long long whole = std::max(0LL, static_cast<long long>(std::ceil(seconds)));
    if (whole < 60)
        return {TDurationForm::Seconds, whole, 0};
    if (whole < 3600)
        return {TDurationForm::MinutesSeconds, whole / 60, whole % 60};
    return {TDurationForm::HoursMinutes, whole / 3600, whole / 60 % 60};
}

} // namespace quorvel
