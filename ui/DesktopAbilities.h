// What the desktop session lets a window do: Wayland keeps both its place and its stacking to itself.
#pragma once

namespace quorvel {

// False where the desktop ignores a window's request to stay above the others.
bool DesktopKeepsWindowsOnTop();
// False where a window can neither learn nor choose its place on the screen: a place read there means
// nothing, and a stored one cannot be applied.
bool DesktopKnowsWindowPlaces();

} // namespace quorvel
