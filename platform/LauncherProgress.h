// The progress of the running jobs on the desktop's launcher entry (docks and task managers).
#pragma once

#include <QString>

namespace quorvel {

// The D-Bus launcher-entry signal, addressed to the program's desktop entry. Without a session bus
// nothing is sent and nothing is said; a signal that nobody listens to costs the bus nothing.
class TLauncherProgress
{
public:
    explicit TLauncherProgress(QString desktopEntry = QStringLiteral("quorvel.desktop"));

    // Shows the share done, 0 to 1. Sends only when the shown percent changes.
    void Show(double progress);
    // Takes the progress off the entry, if it was shown.
    void Hide();

    static inline const QString Interface = QStringLiteral("com.canonical.Unity.LauncherEntry");
    static inline const QString Member = QStringLiteral("Update");

private:
    void Send(double progress, bool visible);

    QString appUri_;
    bool visible_ = false;
    int shownPercent_ = -1;
};

} // namespace quorvel
