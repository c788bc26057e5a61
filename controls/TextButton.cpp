// The text button: a caption-only speed button.
#include "TextButton.h"

namespace quorvel {

TTextButton::TTextButton(QWidget* parent) : TSpeedButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setHotTrack(false);
}

} // namespace quorvel
