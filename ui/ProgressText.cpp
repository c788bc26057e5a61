// The texts of a running job's progress, in the size line's number style and through the catalogue.
#include "ProgressText.h"

#include "ProgressFigures.h"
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
    return ProgressFigures(sample.BytesRead, sample.TotalBytes, sample.Seconds).Fraction;
}

QString FormatProgressBytes(double bytes, const TSizeFormat& format)
{
    static const char* const Units[] = {strings::UnitBytes, strings::UnitKilo, strings::UnitMega,
                                        strings::UnitGiga, strings::UnitTera};
    static_assert(std::size(Units) == ByteUnitCount);
    const TScaledBytes scaled = ScaleBytes(bytes);
    QString number;
    if (scaled.Whole) {
        number = QString::number(std::llround(scaled.Value));
    } else {
        number = QString::number(scaled.Value, 'f', 1);
        number.replace(QLatin1Char('.'), format.decimalSeparator);
    }
    return number + QLatin1Char(' ') + LoadStr(Units[scaled.Unit]);
}

QString FormatRemainingTime(double seconds)
{
    const TDurationParts parts = SplitDuration(seconds);
    const auto twoDigits = [](long long n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    switch (parts.Form) {
    case TDurationForm::Seconds:
        return FillSlots(LoadStr(strings::Seconds), {QString::number(parts.Major)});
    case TDurationForm::MinutesSeconds:
        return FillSlots(LoadStr(strings::MinutesSeconds),
                         {QString::number(parts.Major), twoDigits(parts.Minor)});
    case TDurationForm::HoursMinutes:
        break;
    }
    return FillSlots(LoadStr(strings::HoursMinutes), {QString::number(parts.Major), twoDigits(parts.Minor)});
}

QString ProgressText(const TProgressSample& sample, const TSizeFormat& format)
{
    const TProgressFigures figures = ProgressFigures(sample.BytesRead, sample.TotalBytes, sample.Seconds);
    const QString speedText = FormatProgressBytes(figures.Speed, format);
    if (figures.Fraction < 0)
        return FillSlots(LoadStr(strings::ProgressStream),
                         {FormatProgressBytes(static_cast<double>(sample.BytesRead), format), speedText});
    const QString remaining =
        figures.SecondsLeft >= 0 ? FormatRemainingTime(figures.SecondsLeft) : QStringLiteral("?");
    return FillSlots(LoadStr(strings::ProgressKnown),
                     {QString::number(figures.Percent), speedText, remaining});
}

} // namespace quorvel
