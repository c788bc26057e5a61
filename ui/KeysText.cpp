// Key combinations written as the hints show them, with the key names of the string table.
#include "KeysText.h"

#include "StringTable.h"

#include <QKeySequence>
#include <QStringList>

namespace quorvel {

QString KeysText(QKeyCombination keys)
{
    QStringList parts;
    if (keys.keyboardModifiers().testFlag(Qt::ControlModifier))
        parts << LoadStr(strings::CtrlKey);
    if (keys.keyboardModifiers().testFlag(Qt::ShiftModifier))
        parts << LoadStr(strings::ShiftKey);
    parts << (keys.key() == Qt::Key_Escape ? LoadStr(strings::EscapeKey)
                                           : QKeySequence(keys.key()).toString(QKeySequence::PortableText));
    return parts.join(QLatin1Char('+'));
}

QString HintWithKeys(const QString& hint, QKeyCombination keys)
{
    const QString named = QStringLiteral(" (%1)").arg(KeysText(keys));
    return hint.endsWith(named) ? hint : hint + named;
}

} // namespace quorvel
