// The case edit's marks of a read: a light progress fill behind a running job's text, and the changed-file
// mark.
#include "CaseEdit.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace quorvel {

void TCaseEdit::SetProgress(double fraction, const QString& description)
{
    if (!showsProgress_) {
        toolTipBeforeProgress_ = toolTip();
        descriptionBeforeProgress_ = accessibleDescription();
        showsProgress_ = true;
    }
    const double share = fraction < 0 ? -1 : std::min(fraction, 1.0);
    if (share != progressFraction_) {
        progressFraction_ = share;
        update();
    }
    if (toolTip() != description)
        setToolTip(description);
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
}

void TCaseEdit::ClearProgress()
{
    if (!showsProgress_)
        return;
    showsProgress_ = false;
    progressFraction_ = -1;
    setToolTip(toolTipBeforeProgress_);
    setAccessibleDescription(descriptionBeforeProgress_);
    update();
}

void TCaseEdit::SetChangedMark(bool changed, const QString& description)
{
    if (!changed && !changedMark_)
        return;
    changedMark_ = changed;
    setToolTip(changed ? description : QString());
    setAccessibleDescription(changed ? description : QString());
}

QColor TCaseEdit::ProgressColor() const
{
    // A quarter of the highlight over the field's own background: a tint, never a fill that the
    // text would have to compete with.
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor base = palette().color(QPalette::Base);
    constexpr double Share = 0.25;
    const auto mix = [](int over, int under) { return static_cast<int>(over * Share + under * (1 - Share)); };
    return QColor(mix(highlight.red(), base.red()), mix(highlight.green(), base.green()),
                  mix(highlight.blue(), base.blue()));
}

void TCaseEdit::PaintProgress(QPainter& painter) const
{
    // Laid over the painted edit: on a light field only what is lighter than the tint takes it (the
    // background, not dark text), on a dark field only what is darker; so the text keeps its colour.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QRect inside = rect().adjusted(frame, frame, -frame, -frame);
    QRect filled = inside;
    filled.setWidth(static_cast<int>(inside.width() * progressFraction_ + 0.5));
    const bool lightField =
        palette().color(QPalette::Base).lightness() >= palette().color(QPalette::Text).lightness();
    painter.setCompositionMode(lightField ? QPainter::CompositionMode_Darken
                                          : QPainter::CompositionMode_Lighten);
    painter.fillRect(filled, ProgressColor());
}

} // namespace quorvel
