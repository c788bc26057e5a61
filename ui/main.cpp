// Program entry: the application, the system check, then the main window until it closes.
#include "Artwork.h"
#include "DesktopFacts.h"
#include "Feedback.h"
#include "MainForm.h"
#include "StringTable.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setWindowIcon(quorvel::ProgramIcon());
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
