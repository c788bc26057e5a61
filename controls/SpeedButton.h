// TSpeedButton: a drawn button that never takes the keyboard focus, showing a glyph or a text.
#pragma once

#include <QPixmap>
#include <QToolButton>

namespace quorvel {

class TSpeedButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    // A glyph strip: the first image while enabled, the second while disabled. A null disabled image
    // lets the style grey the first one.
    void setGlyphs(const QPixmap& enabledGlyph, const QPixmap& disabledGlyph = QPixmap());
    void clearGlyph();
    bool hasGlyph() const { return !enabledGlyph_.isNull(); }
    QPixmap enabledGlyph() const { return enabledGlyph_; }
    QPixmap disabledGlyph() const { return disabledGlyph_; }

    // Text buttons have no hover highlighting.
    bool hotTrack() const { return hotTrack_; }
    void setHotTrack(bool hotTrack);

private:
    QPixmap enabledGlyph_;
    QPixmap disabledGlyph_;
    bool hotTrack_ = true;
};

} // namespace quorvel
