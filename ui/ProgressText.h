// How far a running job has come, as the text of its field's tooltip: percent, speed, time left.
#pragma once

#include "SizeFormat.h"

#include <QString>
#include <cstdint>

namespace quorvel {

// One look at a running job's counter.
struct TProgressSample
{
    uint64_t BytesRead = 0;
    int64_t TotalBytes = -1; // -1: a stream of unknown length
    double Seconds = 0;      // since the job started
};

// The share read, 0 to 1; negative when the length is unknown.
double ProgressFraction(const TProgressSample& sample);

// A byte count or rate with its unit: "1,3 Go", "250 Mo", "512 o" (one decimal below 100 units).
QString FormatProgressBytes(double bytes, const TSizeFormat& format);

// A duration rounded up to whole seconds: "8 s", "2 min 05 s", "1 h 03 min".
QString FormatRemainingTime(double seconds);

// "42 % — 1,3 Go/s — encore 8 s"; without a known length "1,2 Go lus — 1,3 Go/s".
QString ProgressText(const TProgressSample& sample, const TSizeFormat& format);

} // namespace quorvel
