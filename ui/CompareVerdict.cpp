// The verdict texts and the mismatch positions of a compared field.
#include "CompareVerdict.h"

#include "DigestText.h"
#include "StringTable.h"

namespace quorvel {

std::optional<qsizetype> FirstDifferingDigit(const QString& fieldText, const QString& reference)
{
    const QString digits = RemoveChar(fieldText, GroupSeparator);
    const QString wanted = RemoveChar(reference, GroupSeparator);
    if (digits.size() != wanted.size())
        return std::nullopt;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (digits.at(i).toLower() != wanted.at(i).toLower())
            return i;
    }
    return std::nullopt;
}

QString VerdictText(TAlgorithm algorithm, const QString& fieldText, const QString& reference)
{
    const std::string_view shown = AlgorithmRow(algorithm).ShownName;
    const QString name = QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
    switch (CompareVerdict(fieldText, reference)) {
    case TCompareVerdict::Unrelated:
        return {};
    case TCompareVerdict::Mismatch:
        return LoadStr(strings::VerdictMismatch)
            .arg(name, QString::number(FirstDifferingDigit(fieldText, reference).value_or(0) + 1));
    case TCompareVerdict::Match:
        break;
    }
    const QString match = LoadStr(strings::VerdictMatch).arg(name);
    if (AlgorithmRow(algorithm).Weak)
        return match + QLatin1Char('\n') + LoadStr(strings::WeakAlgorithm).arg(name);
    return match;
}

TMismatchSpans MismatchSpans(const QString& shownText, const QString& reference)
{
    TMismatchSpans spans;
    const QString wanted = RemoveChar(reference, GroupSeparator);
    if (RemoveChar(shownText, GroupSeparator).size() != wanted.size())
        return spans;
    qsizetype digit = 0;
    for (qsizetype i = 0; i < shownText.size(); ++i) {
        if (shownText.at(i) == GroupSeparator)
            continue;
        if (shownText.at(i).toLower() != wanted.at(digit).toLower())
            spans.Characters.append(i);
        ++digit;
    }
    if (spans.Characters.isEmpty())
        return spans;
    const qsizetype first = spans.Characters.constFirst();
    if (!shownText.contains(GroupSeparator)) {
        spans.GroupStart = first;
        spans.GroupLength = 1;
        return spans;
    }
    qsizetype start = first;
    while (start > 0 && shownText.at(start - 1) != GroupSeparator)
        --start;
    qsizetype end = first;
    while (end < shownText.size() && shownText.at(end) != GroupSeparator)
        ++end;
    spans.GroupStart = start;
    spans.GroupLength = end - start;
    return spans;
}

} // namespace quorvel
