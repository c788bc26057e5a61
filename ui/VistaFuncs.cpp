// Font choice for the window.
#include "VistaFuncs.h"

#include "DesktopFacts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace quorvel {

QFont DesignFont(int pixelSize, bool bold)
{
    QFont font = QFontDatabase::hasFamily(kDesignFontFamily)
                     ? QFont(kDesignFontFamily)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void FitLabelFont(QLabel* label, int designedPixelSize)
{
    QFont font = label->font();
    for (int size = designedPixelSize; size >= 9; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(label->text()) <= label->width()) {
            break;
        }
    }
    label->setFont(font);
}

void ApplyVistaFont(QWidget* window)
{
    if (!IsVistaOrLater() || window->font().family().compare(kDesignFontFamily, Qt::CaseInsensitive) == 0 ||
        !QFontDatabase::hasFamily(kDesignFontFamily)) {
        return;
    }
    QFont font = window->font();
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() + 1);
    } else {
        // One point at 96 dpi is 4/3 of a pixel.
        font.setPixelSize(font.pixelSize() + 1);
    }
    font.setFamily(kDesignFontFamily);
    window->setFont(font);
}

} // namespace quorvel
