// TTextButton: a speed button that shows a caption instead of a glyph and never highlights on hover.
#pragma once

#include "SpeedButton.h"

namespace quorvel {

class TTextButton : public TSpeedButton
{
    Q_OBJECT
public:
    explicit TTextButton(QWidget* parent = nullptr);
};

} // namespace quorvel
