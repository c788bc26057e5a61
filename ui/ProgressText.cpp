// The texts of a running job's progress, in the size line's number style and through the catalogue.
#include "ProgressText.h"

#include "StringTable.h"

#include <cmath>

namespace quorvel {
namespace {

// Fills the "%s" slots of a catalogue text in order.
QString FillSlots(QString text, std::initializer_list<QString> values)
{
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at < 0)
            break;
        text.replace(at, 2, value);
    }
    return text;
}

} // namespace

double ProgressFraction(const TProgressSample& sample)
{
    if (sample.TotalBytes < 0)
        return -1;
    if (sample.TotalBytes == 0)
        return 1;
    const double share = static_cast<double>(sample.BytesRead) / static_cast<double>(sample.TotalBytes);
    return std::clamp(share, 0.0, 1.0);
}

QString FormatProgressBytes(double bytes, const TSizeFormat& format)
{
    static const char* const Units[] = {strings::UnitBytes, strings::UnitKilo, strings::UnitMega,
                                        strings::UnitGiga, strings::UnitTera};
    size_t unit = 0;
    while (bytes >= 1000 && unit + 1 < std::size(Units)) {
        bytes /= 1000;
        ++unit;
    }
    QString number;
    if (unit == 0 || bytes >= 99.95) {
        number = QString::number(std::llround(bytes));
    } else {
        number = QString::number(bytes, 'f', 1);
        number.replace(QLatin1Char('.'), format.decimalSeparator);
    }
    return number + QLatin1Char(' ') + LoadStr(Units[unit]);
}

QString FormatRemainingTime(double seconds)
{
    const long long whole = std::max(0LL, static_cast<long long>(std::ceil(seconds)));
    const auto twoDigits = [](long long n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (whole < 60)
        return FillSlots(LoadStr(strings::Seconds), {QString::number(whole)});
    if (whole < 3600)
        return FillSlots(LoadStr(strings::MinutesSeconds),
                         {QString::number(whole / 60), twoDigits(whole % 60)});
    return FillSlots(LoadStr(strings::HoursMinutes),
                     {QString::number(whole / 3600), twoDigits(whole / 60 % 60)});
}

QString ProgressText(const TProgressSample& sample, const TSizeFormat& format)
{
    const double bytes = static_cast<double>(sample.BytesRead);
    const double speed = sample.Seconds > 0 ? bytes / sample.Seconds : 0;
    const QString speedText = FormatProgressBytes(speed, format);
    const double fraction = ProgressFraction(sample);
    if (fraction < 0)
        return FillSlots(LoadStr(strings::ProgressStream), {FormatProgressBytes(bytes, format), speedText});
    const QString percent = QString::number(static_cast<int>(std::floor(fraction * 100)));
    const double left = static_cast<double>(sample.TotalBytes) - std::min(bytes, double(sample.TotalBytes));
    const QString remaining = speed > 0 ? FormatRemainingTime(left / speed) : QStringLiteral("?");
    return FillSlots(LoadStr(strings::ProgressKnown), {percent, speedText, remaining});
}

} // namespace quorvel
