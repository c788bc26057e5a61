// Job control: starting, collecting and stopping one hash job per ticked algorithm, from the rows.
#include "CaseEdit.h"
#include "DigestText.h"
#include "Feedback.h"
#include "FieldColor.h"
#include "GuardedStep.h"
#include "JobControl.h"
#include "JobProgress.h"
#include "MainForm.h"
#include "ProgramFacts.h"
#include "QuorvelThread.h"
#include "RadioGroup.h"
#include "Settings.h"
#include "SpeedButton.h"
#include "StringTable.h"
#include "Systeme.h"
#include "ValidateEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <algorithm>
#include <cerrno>

namespace quorvel {

const std::array<TMainForm::TAlgorithmDesign, WindowRowCount> TMainForm::AlgorithmDesign = {{
    {TAlgorithm::Crc32, "Label4", &TMainForm::StartCRC32, &TMainForm::CRC32Terminated,
     &TMainForm::CheckCRC32Click, &TMainForm::BTN_CopyCRC32Click},
    {TAlgorithm::Md5, "Label5", &TMainForm::StartMD5, &TMainForm::MD5Terminated, &TMainForm::CheckMD5Click,
     &TMainForm::BTN_CopyMD5Click},
    {TAlgorithm::Sha1, "Label6", &TMainForm::StartSHA1, &TMainForm::SHA1Terminated,
     &TMainForm::CheckSHA1Click, &TMainForm::BTN_CopySHA1Click},
    {TAlgorithm::Sha256, "Label10", &TMainForm::StartSHA256, &TMainForm::SHA256Terminated,
     &TMainForm::CheckSHA256Click, &TMainForm::BTN_CopySHA256Click},
    {TAlgorithm::Sha512, "Label11", &TMainForm::StartSHA512, &TMainForm::SHA512Terminated,
     &TMainForm::CheckSHA512Click, &TMainForm::BTN_CopySHA512Click},
}};

bool TMainForm::JobsIdle()
{
    return PeerJobsIdle() && std::none_of(Rows_.begin(), Rows_.end(),
                                          [](const TAlgorithmControls& row) { return !row.Job.isNull(); });
}

// The worker is created and its reference set before the pump, so that a second start of the same
// algorithm inside the pump (a box ticked, unticked and ticked again) finds the job running and is
// refused: at most one job per algorithm.
void TMainForm::StartJob(TAlgorithm algorithm, const QByteArray& fileName)
{
    TAlgorithmControls& row = Row(algorithm);
    if (row.Job)
        return;
    // Two jobs reading a stream at once would each digest part of it and show a wrong result as right.
    if (!JobsIdle() && IsReadOnceInput(fileName)) {
        ShowJobError(row.Edit, static_cast<uint16_t>(EBUSY)); // the stream is taken by the running job
        return;
    }
    ClearStopRequest();
    RunGuarded(
        [&] {
            SetBusyControls();
            row.Edit->setText(LoadStr(strings::Running));
            row.ResultFile.clear();
            row.Edit->SetChangedMark(false);
            // The running text is no result: the last one's colour and verdict go now.
            SetFieldFontColor(row.Edit, FieldBlack);
            WithdrawVerdict(row.Edit);
            auto* worker = new TDigestThread(algorithm);
            row.Job = worker;
            worker->SetFileName(fileName);
            QCoreApplication::processEvents();
            connect(worker, &TDigestThread::Terminated, this,
                    AlgorithmDesign[AlgorithmIndex(algorithm)].Terminated);
            if (!worker->Resume()) {
                // The system could not start the thread: no body runs and no completion handler will.
                delete worker;
                row.Job = nullptr;
                ShowJobError(row.Edit, static_cast<uint16_t>(EAGAIN));
                SetIdleControls();
                return;
            }
            jobProgress_.Watch(row.Edit, worker);
        },
        [&] {
            // A worker that never started would keep the window busy for ever.
            if (row.Job && !row.Job->isRunning() && !row.Job->isFinished()) {
                delete row.Job.data();
                row.Job = nullptr;
            }
            SetIdleControls();
        });
}

void TMainForm::CollectJob(const TJobResult& result)
{
    TAlgorithmControls& row = Row(result.Algorithm);
    jobProgress_.Forget(row.Edit);
    if (result.Succeeded()) {
        row.Edit->setText(GroupText(DigestToHex(result.DigestData(), result.DigestSize()), GroupSeparator,
                                    GroupWidthOfIndex(GRP_Groups_->itemIndex())));
        ApplyCharCase(row.Edit, CHK_Maj_->isChecked());
        // Shown all the same, but in red, and no comparison turns it green.
        if (result.ChangedDuringRead)
            row.Edit->SetChangedMark(true, LoadStr(strings::ChangedDuringRead));
        if (row.Job)
            row.ResultFile = row.Job->FileName();
        CompareWithReference(EditCompare_->text());
        BTN_CopyAll_->setEnabled(true);
        row.Copy->setEnabled(true);
    } else {
        ShowJobError(row.Edit, result.ErrorCode);
    }
    QCoreApplication::processEvents();
    // Only this algorithm's job can be ending: no other of it exists until this reference is cleared.
    row.Job = nullptr;
    SetIdleControls();
}

// The reader is no job: it adds no busy state, no progress and no refusal; its outcome comes when it
// comes, and the verdict is weighed again then.
void TMainForm::StartFileSignatureReader(const QByteArray& fileName)
{
    // A reader of the previous file still running ends by itself; its outcome is no longer wanted.
    auto* reader = new TFileSignatureReader(fileName);
    fileSignatureReader_ = reader;
    connect(reader, &QThread::finished, this, [this, reader] { CollectFileSignature(reader); });
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    reader->start(WorkerPriority);
    if (!reader->isRunning() && !reader->isFinished())
        delete reader; // the system gave no thread: the file is judged without its own signature
}

void TMainForm::CollectFileSignature(TFileSignatureReader* reader)
{
    if (reader != fileSignatureReader_.data())
        return;
    fileSignatureReader_ = nullptr;
    // Without a signature beside the file nothing changes. One is about the file's bytes, not about a
    // digest, so it is weighed when it comes, also while jobs run: it may come inside a completion
    // handler's pump, after that handler's own weighing, and no later one would follow.
    if (!reader->Outcome())
        return;
    session_.FileSignature = reader->Outcome();
    CompareWithReference(EditCompare_->text());
}

void TMainForm::SetBusyControls()
{
    GRP_Groups_->setEnabled(false);
    CHK_Maj_->setEnabled(false);
    CHK_Bold_->setEnabled(false);
    BTN_Stop_->setEnabled(true);
}

void TMainForm::SetIdleControls()
{
    if (!JobsIdle())
        return;
    GRP_Groups_->setEnabled(true);
    CHK_Maj_->setEnabled(true);
    CHK_Bold_->setEnabled(true);
    BTN_Stop_->setEnabled(false);
}

void TMainForm::ClearResults()
{
    EndPeerComparison(); // the second file was compared with the results that go now
    setWindowTitle(kWindowTitle);
    EditFileName_->clear();
    LabelFileInfo_->clear();
    // The previous file's changed-while-read red goes with its results.
    for (TCaseEdit* field : ResultFields())
        field->SetChangedMark(false);
    ResetCompareMarks();
    for (TAlgorithmControls& row : Rows_) {
        row.Edit->clear();
        row.ResultFile.clear();
    }
    BTN_CopyAll_->setEnabled(false);
    for (const TAlgorithmControls& row : Rows_)
        row.Copy->setEnabled(false);
    BTN_Calculate_->setEnabled(false);
}

void TMainForm::AlgorithmBoxClicked(TAlgorithm algorithm)
{
    const TAlgorithmDesign& design = AlgorithmDesign[AlgorithmIndex(algorithm)];
    const TAlgorithmControls& row = Row(algorithm);
    Settings.Ticked[AlgorithmIndex(algorithm)] = row.Check->isChecked();
    if (row.Check->isChecked() && !CurrentFile.isEmpty()) {
        row.Copy->setEnabled(false);
        (this->*design.Start)(CurrentFile);
    }
}

void TMainForm::BTN_CalculateClick()
{
    if (!JobsIdle() || TakingFile() || CurrentFile.isEmpty()) {
        CurrentFeedback().Beep();
        return;
    }
    // The file is checked on the bounded worker: a file system that does not answer holds the window no
    // longer than any take, and is refused aloud like a drop of such a name.
    inputBudget_.Open();
    const auto spent = qScopeGuard([this] { inputBudget_.Close(); });
    if (FileExistsWithin(CurrentFile, inputBudget_.Left(NameCheckBound)) != true) {
        CurrentFeedback().Beep();
        return;
    }
    ProcessFile(CurrentFile);
}

void TMainForm::BTN_StopClick()
{
    if (JobsIdle())
        return;
    StopAllJobs();
    BTN_Stop_->setEnabled(false);
}

void TMainForm::StopOnEscape()
{
    BTN_StopClick();
    CurrentFeedback().Beep();
}

} // namespace quorvel
