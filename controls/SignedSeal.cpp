// The signed seal: a ring of points around a disc with a tick cut out of it, drawn in the text's colour.
#include "SignedSeal.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace quorvel {

int SignedSealWidth(int fieldHeight)
{
    return qMax(12, fieldHeight - 4) + 4;
}

void PaintSignedSeal(QPainter& painter, const QRect& area, const QColor& ink, const QColor& paper)
{
    const qreal size = qMax(10, qMin(area.height() - 4, SignedSealWidth(area.height()) - 4));
    const QPointF centre(area.right() - 2 - size / 2, area.center().y() + 0.5);
    const qreal outer = size / 2;
    const qreal inner = outer * 0.82;
    // A rosette: twelve points, as on a wax or paper seal.
    QPainterPath rosette;
    constexpr int points = 12;
    for (int i = 0; i < points * 2; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = M_PI * i / points;
        const QPointF corner(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        if (i == 0)
            rosette.moveTo(corner);
        else
            rosette.lineTo(corner);
    }
    rosette.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(rosette, ink);
    // The tick in the field's background, so it reads on any theme.
    QPen tick(paper);
    tick.setWidthF(qMax(1.5, size / 8));
    tick.setCapStyle(Qt::RoundCap);
    tick.setJoinStyle(Qt::RoundJoin);
    painter.setPen(tick);
    const qreal s = outer * 0.5;
    QPainterPath mark;
    mark.moveTo(centre + QPointF(-s, 0));
    mark.lineTo(centre + QPointF(-s * 0.25, s * 0.7));
    mark.lineTo(centre + QPointF(s, -s * 0.6));
    painter.drawPath(mark);
    painter.restore();
}

} // namespace quorvel
