// Size formatting: Qt's locale cannot swap its group separator, so grouping is done here.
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

QString FormatGrouped(quint64 value, const TSizeFormat& format)
{
    const QString digits = QString::number(value);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += format.thousandSeparator;
        }
        grouped += digits.at(i);
    }
    return grouped;
}

} // namespace quorvel
