// Sending the launcher entry's Update signal on the session bus.
#include "LauncherProgress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace quorvel {

TLauncherProgress::TLauncherProgress(QString desktopEntry)
    : appUri_(QStringLiteral("application://") + desktopEntry)
{}

void TLauncherProgress::Show(double progress)
{
    progress = std::clamp(progress, 0.0, 1.0);
    const int percent = static_cast<int>(std::floor(progress * 100));
    if (visible_ && percent == shownPercent_)
        return;
    visible_ = true;
    shownPercent_ = percent;
    Send(progress, true);
}

void TLauncherProgress::Hide()
{
    if (!visible_)
        return;
    visible_ = false;
    shownPercent_ = -1;
    Send(0, false);
}

void TLauncherProgress::Send(double progress, bool visible)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage update =
        QDBusMessage::createSignal(QStringLiteral("/org/example/quorvel/launcher"), Interface, Member);
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), progress);
    properties.insert(QStringLiteral("progress-visible"), visible);
    update << appUri_ << properties;
    bus.send(update);
}

} // namespace quorvel
