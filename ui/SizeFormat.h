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

} // namespace quorvel
