// String-table texts pass through the translation layer each time they are read.
#include "StringTable.h"

#include "Translation.h"

namespace quorvel {

QString LoadStr(const char* text)
{
    return TranslateText(QString::fromUtf8(text));
}

} // namespace quorvel
