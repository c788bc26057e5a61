// The desktop facts for Linux: the family and generation checks always pass here.
#include "DesktopFacts.h"

namespace quorvel {

bool IsWindowsNT()
{
    return true;
}

bool IsVistaOrLater()
{
    return true;
}

} // namespace quorvel
