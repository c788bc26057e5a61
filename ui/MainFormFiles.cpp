// File selection: the open dialog, files dropped on the window, and taking a file for digesting.
#include "CaseEdit.h"
#include "ExecutableKind.h"
#include "Feedback.h"
#include "FileCatcher.h"
#include "FileFacts.h"
#include "MainForm.h"
#include "Settings.h"
#include "SpeedButton.h"
#include "StringTable.h"
#include "Systeme.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>

namespace quorvel {
// The desktop's open dialog: one file, any name (it need not exist yet), starting in startFolder.
QString ChooseFileWithDialog(QWidget* parent, const QString& startFolder)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setDirectory(startFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TMainForm::BTN_OpenFileNameClick()
{
    if (!JobsIdle()) {
        CurrentFeedback().Beep();
        return;
    }
    const QString chosen =
        ChooseFile ? ChooseFile(Settings.DIRECTORY) : ChooseFileWithDialog(this, Settings.DIRECTORY);
    if (chosen.isEmpty())
        return;
    CurrentFile = QFile::encodeName(chosen);
    Settings.DIRECTORY = QFile::decodeName(ExtractFilePath(CurrentFile));
    ProcessFile(CurrentFile);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    TakeDroppedFiles(*event->mimeData());
}

void TMainForm::TakeDroppedFiles(const QMimeData& drop)
{
    if (!JobsIdle()) {
        CurrentFeedback().Beep();
        return;
    }
    const TFileCatcher catcher(drop);
    if (catcher.FileCount() == 0)
        return; // nothing local: not a file of this machine
    CurrentFile = catcher.FileAt(0);
    // A folder or a vanished name only replaces CurrentFile; the display keeps the previous file.
    if (FileExists(CurrentFile))
        ProcessFile(CurrentFile);
}

void TMainForm::ProcessFile(const QByteArray& fileName)
{
    ClearResults();
    if (fileName.isEmpty())
        return;
    try {
        BTN_Calculate->setEnabled(true);
        LoadFileIcon(fileName, *ImgIco);
        setWindowTitle(LoadStr(strings::TitlePrefix) + QFile::decodeName(ExtractFilePath(fileName)));
        EditFileName->setText(QFile::decodeName(ExtractFileName(fileName)));
        const QString sizeText = FormatByteCount(SizeFormat.thousandSeparator, LoadStr(strings::Bytes),
                                                 FileSizeByHandle(fileName));
        LabelFileInfo->setText(FileInformationLine(sizeText, FileTypeName(fileName), ExecutableKind(fileName),
                                                   LoadStr(strings::ExecutableBits)));
        QCoreApplication::processEvents();
        if (CheckCRC32->isChecked())
            StartCRC32(fileName);
        if (CheckMD5->isChecked())
            StartMD5(fileName);
        if (CheckSHA1->isChecked())
            StartSHA1(fileName);
        if (CheckSHA256->isChecked())
            StartSHA256(fileName);
        if (CheckSHA512->isChecked())
            StartSHA512(fileName);
    } catch (...) {
        // What was already shown stays; failures here are not the user's to read.
    }
}

} // namespace quorvel
