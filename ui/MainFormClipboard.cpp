// Clipboard export: one result, or a report of the file and every ticked result.
#include "MainForm.h"

namespace quorvel {

void TMainForm::BTN_CopyCRC32Click() {}

void TMainForm::BTN_CopyMD5Click() {}

void TMainForm::BTN_CopySHA1Click() {}

void TMainForm::BTN_CopySHA256Click() {}

void TMainForm::BTN_CopySHA512Click() {}

void TMainForm::BTN_CopyAllClick() {}

void TMainForm::CopyField(TCaseEdit*) {}

} // namespace quorvel
