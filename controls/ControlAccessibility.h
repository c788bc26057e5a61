// What assistive tools are told about the custom controls: the link is a link, the group's items radio
// buttons.
#pragma once

namespace quorvel {

// Registers the accessible interfaces of the custom controls once; the controls call it when built.
void InstallControlAccessibility();

} // namespace quorvel
