// Settings: read once at creation, applied to the controls, written back at close when allowed.
#include "MainForm.h"

namespace quorvel {

void TMainForm::LoadSettings() {}

void TMainForm::ApplySettings() {}

void TMainForm::SaveSettings() {}

} // namespace quorvel
