// Job control: starting, collecting and stopping one hash job per ticked algorithm.
#include "CaseEdit.h"
#include "DigestText.h"
#include "Feedback.h"
#include "FieldColor.h"
#include "JobProgress.h"
#include "MainForm.h"
#include "ProgramFacts.h"
#include "QuorvelThread.h"
#include "RadioGroup.h"
#include "ReadOnceStream.h"
#include "Settings.h"
#include "SpeedButton.h"
#include "StringTable.h"
#include "Systeme.h"
#include "ValidateEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <cerrno>

namespace quorvel {
namespace {

// The start routine shared by the five algorithms. The worker is created and its reference set
// before the pump, so that a second start of the same algorithm inside the pump (a box ticked,
// unticked and ticked again) finds the job running and is refused: at most one job per algorithm.
template <typename TWorker>
void StartJob(TMainForm& form, QPointer<TWorker>& job, TCaseEdit* field, const QByteArray& fileName,
              void (TMainForm::*terminated)(TDigestThread*))
{
    if (job)
        return;
    // Two jobs reading a stream at once would each digest part of it and show a wrong result as right.
    if (!form.JobsIdle() && IsReadOnceStream(fileName.toStdString())) {
        form.ShowJobError(field, static_cast<uint16_t>(EBUSY)); // the stream is taken by the running job
        return;
    }
    AbortRequested = 0;
    TWorker* worker = nullptr;
    try {
        form.SetBusyControls();
        field->setText(LoadStr(strings::Running));
        field->SetChangedMark(false);
        worker = new TWorker;
        job = worker;
        worker->SetFileName(fileName);
        QCoreApplication::processEvents();
        QObject::connect(worker, &TDigestThread::Terminated, &form, terminated);
        if (!worker->Resume()) {
            // The system could not start the thread: no body runs and no completion handler will.
            delete worker;
            job = nullptr;
            form.ShowJobError(field, static_cast<uint16_t>(EAGAIN));
            form.SetIdleControls();
        } else {
            TJobProgress::Of(&form).Watch(field, worker);
        }
    } catch (...) {
        // A worker that never ran would hold its reference for ever and keep the window from closing.
        if (worker != nullptr && !worker->isRunning() && !worker->isFinished()) {
            delete worker;
            job = nullptr;
            form.SetIdleControls();
        }
    }
}

// The completion handler shared by the five algorithms: runs on the main thread after the body returned.
template <typename TWorker, typename ResultText>
void CollectJob(TMainForm& form, QPointer<TWorker>& job, TCaseEdit* field, TSpeedButton* copyButton,
                TDigestThread* finished, ResultText resultText)
{
    auto* worker = static_cast<TWorker*>(finished);
    TJobProgress::Of(&form).Forget(field);
    try {
        if (worker->ErrorCode() == ResultSuccess) {
            field->setText(resultText(*worker));
            form.ApplyGrouping(field, form.GRP_Groups->itemIndex());
            form.ApplyCharCase(field, form.CHK_Maj->isChecked());
            if (worker->ChangedDuringRead()) {
                // Shown all the same, but in red, and no comparison turns it green.
                field->SetChangedMark(true, LoadStr(strings::ChangedDuringRead));
                SetFieldFontColor(field, FieldRed);
            }
            form.CompareWithReference(form.EditCompare->text());
            form.BTN_CopyAll->setEnabled(true);
            copyButton->setEnabled(true);
        } else {
            form.ShowJobError(field, worker->ErrorCode());
        }
        QCoreApplication::processEvents();
    } catch (...) {
    }
    if (job == worker)
        job = nullptr;
    form.SetIdleControls();
}

template <typename TWorker> QString BlockDigestText(const TWorker& worker)
{
    return DigestToHex(worker.Digest());
}

// Ticking a box starts its job on the file on display; unticking only records the choice.
template <typename Start>
void AlgorithmBoxClicked(TMainForm& form, QCheckBox* box, bool& setting, TSpeedButton* copyButton,
                         Start start)
{
    setting = box->isChecked();
    if (box->isChecked() && !form.CurrentFile.isEmpty()) {
        copyButton->setEnabled(false);
        start(form.CurrentFile);
    }
}

} // namespace

bool TMainForm::JobsIdle()
{
    return !JobCRC32 && !JobMD5 && !JobSHA1 && !JobSHA256 && !JobSHA512;
}

void TMainForm::StartCRC32(QByteArray fileName)
{
    StartJob(*this, JobCRC32, EditCRC32, fileName, &TMainForm::CRC32Terminated);
}

void TMainForm::StartMD5(QByteArray fileName)
{
    StartJob(*this, JobMD5, EditMD5, fileName, &TMainForm::MD5Terminated);
}

void TMainForm::StartSHA1(QByteArray fileName)
{
    StartJob(*this, JobSHA1, EditSHA1, fileName, &TMainForm::SHA1Terminated);
}

void TMainForm::StartSHA256(QByteArray fileName)
{
    StartJob(*this, JobSHA256, EditSHA256, fileName, &TMainForm::SHA256Terminated);
}

void TMainForm::StartSHA512(QByteArray fileName)
{
    StartJob(*this, JobSHA512, EditSHA512, fileName, &TMainForm::SHA512Terminated);
}

void TMainForm::CRC32Terminated(TDigestThread* worker)
{
    CollectJob(*this, JobCRC32, EditCRC32, BTN_CopyCRC32, worker,
               [](const TThreadCRC32& crc) { return DigestToHex(crc.Crc()); });
}

void TMainForm::MD5Terminated(TDigestThread* worker)
{
    CollectJob(*this, JobMD5, EditMD5, BTN_CopyMD5, worker, BlockDigestText<TThreadMD5>);
}

void TMainForm::SHA1Terminated(TDigestThread* worker)
{
    CollectJob(*this, JobSHA1, EditSHA1, BTN_CopySHA1, worker, BlockDigestText<TThreadSHA1>);
}

void TMainForm::SHA256Terminated(TDigestThread* worker)
{
    CollectJob(*this, JobSHA256, EditSHA256, BTN_CopySHA256, worker, BlockDigestText<TThreadSHA256>);
}

void TMainForm::SHA512Terminated(TDigestThread* worker)
{
    CollectJob(*this, JobSHA512, EditSHA512, BTN_CopySHA512, worker, BlockDigestText<TThreadSHA512>);
}

void TMainForm::SetBusyControls()
{
    GRP_Groups->setEnabled(false);
    CHK_Maj->setEnabled(false);
    CHK_Bold->setEnabled(false);
    BTN_Stop->setEnabled(true);
}

void TMainForm::SetIdleControls()
{
    if (!JobsIdle())
        return;
    GRP_Groups->setEnabled(true);
    CHK_Maj->setEnabled(true);
    CHK_Bold->setEnabled(true);
    BTN_Stop->setEnabled(false);
}

void TMainForm::ClearResults()
{
    setWindowTitle(kWindowTitle);
    EditFileName->clear();
    LabelFileInfo->clear();
    ResetCompareMarks();
    for (TCaseEdit* field : {EditCRC32, EditMD5, EditSHA1, EditSHA256, EditSHA512}) {
        field->clear();
        field->SetChangedMark(false);
    }
    for (TSpeedButton* button :
         {BTN_CopyAll, BTN_CopyCRC32, BTN_CopyMD5, BTN_CopySHA1, BTN_CopySHA256, BTN_CopySHA512})
        button->setEnabled(false);
    BTN_Calculate->setEnabled(false);
}

void TMainForm::CheckCRC32Click()
{
    AlgorithmBoxClicked(*this, CheckCRC32, Settings.CRC32, BTN_CopyCRC32,
                        [this](const QByteArray& file) { StartCRC32(file); });
}

void TMainForm::CheckMD5Click()
{
    AlgorithmBoxClicked(*this, CheckMD5, Settings.MD5, BTN_CopyMD5,
                        [this](const QByteArray& file) { StartMD5(file); });
}

void TMainForm::CheckSHA1Click()
{
    AlgorithmBoxClicked(*this, CheckSHA1, Settings.SHA1, BTN_CopySHA1,
                        [this](const QByteArray& file) { StartSHA1(file); });
}

void TMainForm::CheckSHA256Click()
{
    AlgorithmBoxClicked(*this, CheckSHA256, Settings.SHA256, BTN_CopySHA256,
                        [this](const QByteArray& file) { StartSHA256(file); });
}

void TMainForm::CheckSHA512Click()
{
    AlgorithmBoxClicked(*this, CheckSHA512, Settings.SHA512, BTN_CopySHA512,
                        [this](const QByteArray& file) { StartSHA512(file); });
}

void TMainForm::BTN_CalculateClick()
{
    if (!JobsIdle() || TakingFile() || CurrentFile.isEmpty() || !FileExists(CurrentFile)) {
        CurrentFeedback().Beep();
        return;
    }
    ProcessFile(CurrentFile);
}

void TMainForm::BTN_StopClick()
{
    if (JobsIdle())
        return;
    AbortRequested = 1;
    BTN_Stop->setEnabled(false);
}

void TMainForm::StopOnEscape()
{
    BTN_StopClick();
    CurrentFeedback().Beep();
}

} // namespace quorvel
