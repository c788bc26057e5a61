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

// Characters that show nothing (Unicode's default-ignorable ones), so that a name holding one reads as
// another. The zero-width joiner and non-joiner and the variation selectors are left alone: Persian,
// Indic scripts, emoji and ideographs need them.
bool Invisible(char32_t code)
{
    return code == 0x00AD || code == 0x034F || code == 0x115F || code == 0x1160 || code == 0x17B4 ||
           code == 0x17B5 || (code >= 0x180B && code <= 0x180F) || code == 0x200B ||
           (code >= 0x2060 && code <= 0x206F) || code == 0x3164 || code == 0xFEFF || code == 0xFFA0 ||
           (code >= 0xFFF0 && code <= 0xFFF8) || (code >= 0x1BCA0 && code <= 0x1BCA3) ||
           (code >= 0x1D173 && code <= 0x1D17A) || (code >= 0xE0000 && code <= 0xE00FF) ||
           (code >= 0xE01F0 && code <= 0xE0FFF);
}

// "\x1B" below U+0080, "\u202E" in the basic plane, "\U000E0020" beyond it.
QString Escape(char32_t code)
{
    const int width = code < 0x80 ? 2 : code <= 0xFFFF ? 4 : 8;
    const QString digits = QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(width, u'0');
    return (width == 2   ? QStringLiteral("\\x")
            : width == 4 ? QStringLiteral("\\u")
                         : QStringLiteral("\\U")) +
           digits;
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
