// The start-up sequence of the program, in its designed order.
#include "ProgramStart.h"

#include "Artwork.h"
#include "DesktopFacts.h"
#include "Feedback.h"
#include "JobControl.h"
#include "MainForm.h"
#include "StringTable.h"
#include "Translation.h"

#include <QApplication>

namespace quorvel {

int RunProgram()
{
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvel"));
    QApplication::setWindowIcon(ProgramIcon());
    // The language ("/xx" on the command line, else LANGUAGE, LC_ALL, LC_MESSAGES, LANG) is chosen before any
    // text is shown, so that the string table, the window and Qt's own texts come out in it.
    StartTranslation();
    // The engine's registry is filled once, before any window or worker could look at it.
    PrepareJobs();
    if (!IsWindowsNT()) {
        CurrentFeedback().ShowMessage(nullptr, QStringLiteral("Quorvel"), LoadStr(strings::NeedsNT),
                                      Feedback::Icon::Information);
        return 0;
    }
    auto* form = new TMainForm;
    // Closing frees the window, which ends the message loop.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return QApplication::exec();
}

} // namespace quorvel
