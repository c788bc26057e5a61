// The comparison's verdict in words and where a mismatch lies, computed from texts alone.
#pragma once

#include "CompareText.h"

#include <QList>
#include <QString>
#include <optional>

namespace quorvel {

// The index among the digits (group separators not counted) of the first digit that differs, letters
// compared without regard to case; nullopt when the digit counts differ or all digits agree.
std::optional<qsizetype> FirstDifferingDigit(const QString& fieldText, const QString& reference);

// What the compared field and the logo say, the algorithm named as its row shows it: "SHA-256 : identique à
// la référence", or the mismatch with its first differing character counted from 1; a match on CRC32, MD5 or
// SHA-1 adds, on a line of its own, that this algorithm alone does not protect against forgery. Empty for
// Unrelated.
QString VerdictText(TAlgorithm algorithm, const QString& fieldText, const QString& reference);

// Where a shown result differs from the reference, as positions in the shown text (separators included).
struct TMismatchSpans
{
    QList<qsizetype> Characters; // every differing character
    qsizetype GroupStart = -1;   // the first group holding one; without grouping, that character alone
    qsizetype GroupLength = 0;
};
TMismatchSpans MismatchSpans(const QString& shownText, const QString& reference);

} // namespace quorvel
