// Key combinations written as the hints show them ("Ctrl+Maj+C").
#pragma once

#include <QKeyCombination>
#include <QString>

namespace quorvel {

QString KeysText(QKeyCombination keys);
// hint followed by its keys in brackets; a hint that already names them is returned as it is.
QString HintWithKeys(const QString& hint, QKeyCombination keys);

} // namespace quorvel
