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

void TMainForm::StartCRC32(const QByteArray&) {}

void TMainForm::CRC32Terminated(TDigestThread*) {}

void TMainForm::StartMD5(const QByteArray&) {}

void TMainForm::MD5Terminated(TDigestThread*) {}

void TMainForm::StartSHA1(const QByteArray&) {}

void TMainForm::SHA1Terminated(TDigestThread*) {}

void TMainForm::StartSHA256(const QByteArray&) {}

void TMainForm::SHA256Terminated(TDigestThread*) {}

void TMainForm::StartSHA512(const QByteArray&) {}

void TMainForm::SHA512Terminated(TDigestThread*) {}

void TMainForm::StopOnEscape() {}

} // namespace quorvel
