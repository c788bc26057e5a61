// The translation layer: texts pass through the catalogue of the chosen language, if one is installed.
#pragma once

#include <QString>

class QWidget;

namespace quorvel {

// The catalogue's translation of text, or text itself when there is none.
QString TranslateText(const QString& text);
// Passes every text of a window and its children (captions, hints, titles, items) through TranslateText.
void TranslateComponent(QWidget* root);

} // namespace quorvel
