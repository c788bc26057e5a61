// Wayland gives clients no global coordinates and no stay-on-top request; X11 gives both.
#include "DesktopAbilities.h"

#include <QGuiApplication>

namespace quorvel {
namespace {

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

bool DesktopKeepsWindowsOnTop()
{
    return !OnWayland();
}

bool DesktopKnowsWindowPlaces()
{
    return !OnWayland();
}

} // namespace quorvel
