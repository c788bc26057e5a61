// The number format of file sizes: the user's locale, but always grouped with plain spaces.
#pragma once

#include <QString>

namespace quorvel {

struct TSizeFormat
{
    QString thousandSeparator = QStringLiteral(" ");
    QString decimalSeparator = QStringLiteral(".");
};

// The system locale's separators, with the thousands separator replaced by a space.
TSizeFormat SystemSizeFormat();
// A whole number with its digits grouped by three: 1234567 -> "1 234 567".
QString FormatGrouped(quint64 value, const TSizeFormat& format);

} // namespace quorvel
