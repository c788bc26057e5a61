// Comparison against a reference without widgets: hexadecimal tests, the pasted value, field choice, verdict.
#include "CompareText.h"

#include "DigestText.h"

namespace quorvel {
namespace {

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

bool IsTrimmed(QChar c)
{
    return c == QLatin1Char(' ') || c.category() == QChar::Other_Control;
}

// Only A to Z fold: the fields hold digests, and other letters must not start matching.
QString AsciiLower(const QString& text)
{
    QString lower = text;
    for (QChar& c : lower) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return lower;
}

} // namespace

bool IsHexText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!IsHexDigit(c))
            return false;
    }
    return true;
}

QString StripHexPrefix(const QString& text)
{
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return text.mid(2);
    return text;
}

QString ReferenceOfText(const QString& text)
{
    return RemoveChar(text, GroupSeparator);
}

std::optional<QString> PastedReference(const QString& clipboardText)
{
    qsizetype first = 0;
    qsizetype end = clipboardText.size();
    while (first < end && IsTrimmed(clipboardText.at(first)))
        ++first;
    while (end > first && IsTrimmed(clipboardText.at(end - 1)))
        --end;
    const QString value = StripHexPrefix(ReferenceOfText(clipboardText.mid(first, end - first)));
    if (!IsHexText(value))
        return std::nullopt;
    return value;
}

std::optional<TAlgorithm> CompareTargetOfLength(qsizetype digits)
{
    if (digits < 0)
        return std::nullopt;
    return AlgorithmOfHexDigits(static_cast<std::size_t>(digits));
}

TCompareVerdict CompareVerdict(const QString& fieldText, const QString& reference)
{
    const QString shown = ReferenceOfText(fieldText);
    // Nothing matches an empty reference, not even an empty field.
    if (reference.isEmpty() || shown.size() != reference.size())
        return TCompareVerdict::Unrelated;
    return AsciiLower(shown) == AsciiLower(reference) ? TCompareVerdict::Match : TCompareVerdict::Mismatch;
}

} // namespace quorvel
