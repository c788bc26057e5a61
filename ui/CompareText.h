// Comparison against a reference without widgets: hexadecimal tests, the pasted value, field choice, verdict.
#pragma once

#include "JobResult.h"

#include <QString>
#include <optional>

namespace quorvel {

// True when the text is not empty and holds only the digits 0-9, A-F and a-f.
bool IsHexText(const QString& text);

// The text without a leading "0x" or "0X"; any other text unchanged.
QString StripHexPrefix(const QString& text);

// The reference of a typed or pasted text: its digits without the group spaces.
QString ReferenceOfText(const QString& text);

// The value a pasted text gives: trimmed of spaces and control characters, inner spaces removed,
// a leading 0x dropped. Empty when what is left is not hexadecimal (the paste is then refused).
std::optional<QString> PastedReference(const QString& clipboardText);

// The algorithm whose result field a reference is compared with, chosen by its number of digits;
// none when no digest has that many.
std::optional<TAlgorithm> CompareTargetOfLength(qsizetype digits);

// How a result field stands against the reference: Unrelated when their digit counts differ
// (empty, running or failed field), otherwise equal or not regardless of the letters' case.
enum class TCompareVerdict
{
    Unrelated,
    Match,
    Mismatch
};
TCompareVerdict CompareVerdict(const QString& fieldText, const QString& reference);

} // namespace quorvel
