// File selection: the open dialog, files dropped on the window, and taking a file for digesting.
#include "MainForm.h"

#include <QDragEnterEvent>
#include <QDropEvent>

namespace quorvel {

void TMainForm::BTN_OpenFileNameClick() {}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    event->ignore();
}

void TMainForm::ProcessFile(const QByteArray&) {}

void TMainForm::TakeDroppedFiles(const QList<QUrl>&) {}

} // namespace quorvel
