// The program's pictures, drawn for it as SVG files in the resources, rendered at the sizes the window uses.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quorvel {

// Renders the resource ":/artwork/<name>.svg" into a square pixmap of size pixels (device-independent).
QPixmap ArtworkPixmap(const QString& name, int size);
// The disabled look of a glyph: the same picture in greys, lighter.
QPixmap GreyedCopy(const QPixmap& pixmap);
// A one-colour glyph drawn in color instead: every pixel takes color, keeping its own coverage (alpha).
QPixmap TintedCopy(const QPixmap& pixmap, const QColor& color);
// The program's icon (blue hash-sign square) at 16, 32 and 48 pixels.
QIcon ProgramIcon();

} // namespace quorvel
