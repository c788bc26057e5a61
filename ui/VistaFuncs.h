// The window font: "Segoe UI" where installed, otherwise the desktop's sans serif, at designed pixel sizes.
#pragma once

#include <QFont>

class QLabel;
class QWidget;

namespace quorvel {

inline const QString kDesignFontFamily = QStringLiteral("Segoe UI");

// The designed font at a pixel size (13 for the window, 11 and 16 for some labels).
QFont DesignFont(int pixelSize, bool bold = false);
// For a fixed-size label: the designed font, made smaller (down to 9 pixels) while the text would not fit
// its width, for desktops whose substitute font runs wider than the designed one.
void FitLabelFont(QLabel* label, int designedPixelSize);
// Switches a window to "Segoe UI", one point larger, when that font is installed and not already in use.
void ApplyVistaFont(QWidget* window);

} // namespace quorvel
