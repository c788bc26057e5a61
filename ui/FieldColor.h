// The font colour of a result field: the comparison marks and the red of a failure text share it.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace quorvel {

inline const QColor FieldBlack(0, 0, 0);
inline const QColor FieldGreen(0, 128, 0);
inline const QColor FieldRed(255, 0, 0);

inline void SetFieldFontColor(QWidget* field, const QColor& color)
{
    QPalette palette = field->palette();
    if (palette.color(QPalette::Text) == color)
        return;
    palette.setColor(QPalette::Text, color);
    field->setPalette(palette);
}

inline QColor FieldFontColor(const QWidget* field)
{
    return field->palette().color(QPalette::Text);
}

} // namespace quorvel
