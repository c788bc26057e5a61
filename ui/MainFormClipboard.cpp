// Clipboard export: one result, or a report of the file and every ticked result.
#include "CaseEdit.h"
#include "ClipboardReport.h"
#include "MainForm.h"
#include "ProgramFacts.h"
#include "ShownText.h"
#include "StringTable.h"
#include "Systeme.h"
#include "ValidateEdit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

namespace quorvel {

void TMainForm::BTN_CopyAllClick()
{
    TReportContent content;
    content.title = kWindowTitle;
    content.folderLabel = LoadStr(strings::Folder);
    content.fileLabel = LoadStr(strings::FileLabel);
    content.compareLabel = LoadStr(strings::Compare);
    // A name's line breaks and escape sequences would forge lines of the report, or act in a terminal.
    content.folder = VisibleName(ExtractFilePath(CurrentFile));
    content.fileName = VisibleName(ExtractFileName(CurrentFile));
    content.fileInfo = LabelFileInfo_->text();
    for (const TAlgorithmControls& row : Rows_) {
        if (row.Check->isChecked())
            content.ticked.append({ReportAlgorithmName(row.Id), row.Edit->text()});
    }
    content.reference = EditCompare_->text();
    content.withoutSpaces = CtrlKeyDown;
    QGuiApplication::clipboard()->setText(BuildClipboardReport(content));
}

void TMainForm::CopyField(TCaseEdit* field)
{
    QGuiApplication::clipboard()->setText(CopiedValue(field->text(), CtrlKeyDown));
}

} // namespace quorvel
