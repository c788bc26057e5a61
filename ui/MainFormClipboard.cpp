// Clipboard export: one result, or a report of the file and every ticked result.
#include "CaseEdit.h"
#include "ClipboardReport.h"
#include "MainForm.h"
#include "ProgramFacts.h"
#include "StringTable.h"
#include "Systeme.h"
#include "ValidateEdit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>

namespace quorvel {

void TMainForm::BTN_CopyCRC32Click()
{
    CopyField(EditCRC32);
}

void TMainForm::BTN_CopyMD5Click()
{
    CopyField(EditMD5);
}

void TMainForm::BTN_CopySHA1Click()
{
    CopyField(EditSHA1);
}

void TMainForm::BTN_CopySHA256Click()
{
    CopyField(EditSHA256);
}

void TMainForm::BTN_CopySHA512Click()
{
    CopyField(EditSHA512);
}

void TMainForm::BTN_CopyAllClick()
{
    TReportContent content;
    content.title = kWindowTitle;
    content.folderLabel = LoadStr(strings::Folder);
    content.fileLabel = LoadStr(strings::FileLabel);
    content.compareLabel = LoadStr(strings::Compare);
    content.folder = QFile::decodeName(ExtractFilePath(CurrentFile));
    content.fileName = QFile::decodeName(ExtractFileName(CurrentFile));
    content.fileInfo = LabelFileInfo->text();
    const QCheckBox* const boxes[] = {CheckCRC32, CheckMD5, CheckSHA1, CheckSHA256, CheckSHA512};
    const TCaseEdit* const fields[] = {EditCRC32, EditMD5, EditSHA1, EditSHA256, EditSHA512};
    for (qsizetype i = 0; i < ReportAlgorithmNames.size(); ++i) {
        if (boxes[i]->isChecked())
            content.ticked.append({ReportAlgorithmNames.at(i), fields[i]->text()});
    }
    content.reference = EditCompare->text();
    content.withoutSpaces = CtrlKeyDown;
    QGuiApplication::clipboard()->setText(BuildClipboardReport(content));
}

void TMainForm::CopyField(TCaseEdit* field)
{
    QGuiApplication::clipboard()->setText(CopiedValue(field->text(), CtrlKeyDown));
}

} // namespace quorvel
