// Visible escapes for characters that act, and tooltips that never interpret markup.
#include "ShownText.h"

#include <QFile>
#include <QTextDocument>
#include <QWidget>

namespace quorvel {
namespace {

bool Acts(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E ||
           code == 0x200F || code == 0x2028 || code == 0x2029 || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

// Characters that show nothing, so that a name holding one reads as another. The zero-width joiner and
// non-joiner are left alone: Persian, Indic scripts and emoji need them.
bool Invisible(char32_t code)
{
    return code == 0x00AD || code == 0x180E || code == 0x200B || (code >= 0x2060 && code <= 0x2064) ||
           code == 0xFEFF;
}

QString Escape(char32_t code)
{
    const bool ascii = code < 0x80;
    const QString digits =
        QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(ascii ? 2 : 4, u'0');
    return (ascii ? QStringLiteral("\\x") : QStringLiteral("\\u")) + digits;
}

} // namespace

QString VisibleText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const char32_t code : text.toUcs4()) {
        if (Acts(code) || Invisible(code))
            shown += Escape(code);
        else
            shown += QString::fromUcs4(&code, 1);
    }
    return shown;
}

QString VisibleName(const QByteArray& nativeName)
{
    return VisibleText(QFile::decodeName(nativeName));
}

QString VisibleName(const std::string& nativeName)
{
    return VisibleName(QByteArray::fromStdString(nativeName));
}

QString PlainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void SetPlainToolTip(QWidget& widget, const QString& text)
{
    widget.setToolTip(PlainToolTip(text));
    widget.setAccessibleDescription(text);
}

} // namespace quorvel
