// The speed button: focus never lands on it; its glyph strip maps onto the icon's normal and disabled modes.
#include "SpeedButton.h"

#include <QIcon>

namespace quorvel {

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TSpeedButton::setGlyphs(const QPixmap& enabledGlyph, const QPixmap& disabledGlyph)
{
    if (enabledGlyph.cacheKey() == enabledGlyph_.cacheKey() &&
        disabledGlyph.cacheKey() == disabledGlyph_.cacheKey()) {
        return;
    }
    enabledGlyph_ = enabledGlyph;
    disabledGlyph_ = disabledGlyph;
    QIcon icon(enabledGlyph);
    if (!disabledGlyph.isNull()) {
        icon.addPixmap(disabledGlyph, QIcon::Disabled);
    }
    setIcon(icon);
    setIconSize(enabledGlyph.deviceIndependentSize().toSize());
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TSpeedButton::clearGlyph()
{
    if (!hasGlyph()) {
        return;
    }
    enabledGlyph_ = QPixmap();
    disabledGlyph_ = QPixmap();
    setIcon(QIcon());
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TSpeedButton::setHotTrack(bool hotTrack)
{
    if (hotTrack == hotTrack_) {
        return;
    }
    hotTrack_ = hotTrack;
    setAttribute(Qt::WA_Hover, hotTrack);
    update();
}

} // namespace quorvel
