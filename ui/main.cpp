// Program entry: the application, the translation catalogue, the system check, then the main window.
#include "Artwork.h"
#include "DesktopFacts.h"
#include "Feedback.h"
#include "MainForm.h"
#include "StringTable.h"
#include "Translation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvel"));
    QApplication::setWindowIcon(quorvel::ProgramIcon());
    // The language ("/xx" on the command line, else LANGUAGE, LC_ALL, LC_MESSAGES, LANG) is chosen before any
    // text is shown, so that the string table, the window and Qt's own texts come out in it.
    quorvel::StartTranslation();
    if (!quorvel::IsWindowsNT()) {
        quorvel::CurrentFeedback().ShowMessage(QStringLiteral("Quorvel"),
                                               quorvel::LoadStr(quorvel::strings::NeedsNT),
                                               quorvel::Feedback::Icon::Information);
        return 0;
    }
    auto* form = new quorvel::TMainForm;
    // Closing frees the window, which ends the message loop.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return QApplication::exec();
}
