// The font colour of a result field: the comparison marks and the red of a failure text share it.
#pragma once

#include "ThemeColors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace quorvel {

inline const QColor FieldBlack(0, 0, 0);
inline const QColor FieldGreen(0, 128, 0);
inline const QColor FieldRed(255, 0, 0);

// The field keeps the designed colour it was given, so a change of palette can derive it again.
inline constexpr const char* kDesignedFieldColor = "designedFieldColor";

inline QColor DesignedFieldColor(const QWidget* field)
{
    const QVariant designed = field->property(kDesignedFieldColor);
    return designed.isValid() ? designed.value<QColor>() : FieldBlack;
}

// Shows field's text in the designed colour as the field's palette allows it to be read.
inline void SetFieldFontColor(QWidget* field, const QColor& color)
{
    field->setProperty(kDesignedFieldColor, color);
    QPalette palette = field->palette();
    const QColor shown = ThemedTextColor(color, palette.color(QPalette::Base), QApplication::palette(field));
    if (palette.color(QPalette::Text) == shown)
        return;
    palette.setColor(QPalette::Text, shown);
    field->setPalette(palette);
}

inline QColor FieldFontColor(const QWidget* field)
{
    return field->palette().color(QPalette::Text);
}

} // namespace quorvel
