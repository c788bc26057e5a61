// The program's pictures, drawn for it as SVG files in the resources, rendered at the sizes the window uses.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quorvel {

// Renders the resource ":/artwork/<name>.svg" into a square pixmap of size pixels (device-independent).
QPixmap ArtworkPixmap(const QString& name, int size);
// The disabled look of a glyph: the same picture in greys, lighter.
QPixmap GreyedCopy(const QPixmap& pixmap);
// The program's icon (blue hash-sign square) at 16, 32 and 48 pixels.
QIcon ProgramIcon();

} // namespace quorvel
