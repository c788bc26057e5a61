// The seal painted at the end of a field whose green comes from a signed list.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace quorvel {

// The seal's width in a field of that height, margin included: the text keeps clear of it.
int SignedSealWidth(int fieldHeight);

// A small rosette in ink with a tick in paper (the field's background), at the right end of area.
void PaintSignedSeal(QPainter& painter, const QRect& area, const QColor& ink, const QColor& paper);

} // namespace quorvel
