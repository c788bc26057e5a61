// Job control: starting, collecting and stopping one hash job per ticked algorithm.
#include "MainForm.h"

namespace quorvel {

bool TMainForm::JobsIdle()
{
    return true;
}

void TMainForm::BTN_StopClick() {}

void TMainForm::BTN_CalculateClick() {}

void TMainForm::CheckCRC32Click() {}

void TMainForm::CheckMD5Click() {}

void TMainForm::CheckSHA1Click() {}

void TMainForm::CheckSHA256Click() {}

void TMainForm::CheckSHA512Click() {}

void TMainForm::SetBusyControls() {}

void TMainForm::SetIdleControls() {}

void TMainForm::ClearResults() {}

void TMainForm::StartCRC32() {}

void TMainForm::StartMD5() {}

void TMainForm::StartSHA1() {}

void TMainForm::StartSHA256() {}

void TMainForm::StartSHA512() {}

void TMainForm::StopOnEscape() {}

} // namespace quorvel
