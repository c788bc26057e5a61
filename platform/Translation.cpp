// Until a catalogue reader exists, every text stays as designed (French).
#include "Translation.h"

namespace quorvel {

QString TranslateText(const QString& text)
{
    return text;
}

void TranslateComponent(QWidget*) {}

} // namespace quorvel
