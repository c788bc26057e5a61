// The number format of file sizes: the system locale, with a plain space between digit groups.
#include "SizeFormat.h"

#include <QLocale>

namespace quorvel {

TSizeFormat SystemSizeFormat()
{
    TSizeFormat format;
    format.decimalSeparator = QLocale::system().decimalPoint();
    format.thousandSeparator = QStringLiteral(" ");
    return format;
}

} // namespace quorvel
