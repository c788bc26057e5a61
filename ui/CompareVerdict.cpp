// The verdict texts of a compared field.
#include "CompareVerdict.h"

#include "StringTable.h"

namespace quorvel {

QString VerdictText(const TDigestComparison& comparison)
{
    const std::string_view shown = AlgorithmRow(comparison.Algorithm).ShownName;
    const QString name = QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
    switch (comparison.Verdict) {
    case TCompareVerdict::Unrelated:
        return {};
    case TCompareVerdict::Mismatch:
        return LoadStr(strings::VerdictMismatch).arg(name, QString::number(comparison.FirstDifference + 1));
    case TCompareVerdict::Match:
        break;
    }
    const QString match = LoadStr(strings::VerdictMatch).arg(name);
    if (AlgorithmRow(comparison.Algorithm).Weak)
        return match + QLatin1Char('\n') + LoadStr(strings::WeakAlgorithm).arg(name);
    return match;
}

} // namespace quorvel
