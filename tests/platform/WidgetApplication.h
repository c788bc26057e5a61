// A widget application for the platform tests that need one (icons, message boxes), made once per run.
#pragma once

#include <QApplication>

namespace quorvel {

// Makes one on the offscreen platform and keeps it for the run; false when another test already made an
// application object without widgets.
inline bool HaveWidgetApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends
    return true;
}

} // namespace quorvel
