// The launcher entry's Update signal as a dock sees it, and silence where there is no session bus.
#include "LauncherProgress.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QtTest>

using quorvel::TLauncherProgress;

namespace {

// Run without a bus on purpose (see the CMake file): then only the silence is checked.
bool ExpectsNoBus()
{
    return qEnvironmentVariableIsSet("QUORVEL_EXPECT_NO_BUS");
}

QStringList LoggedLines;

void KeepLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    LoggedLines << text;
}

} // namespace

class Listener : public QObject
{
    Q_OBJECT
public:
    struct Update
    {
        QString appUri;
        QVariantMap properties;
    };
    QList<Update> updates;

public slots:
    void Received(const QDBusMessage& message)
    {
        const QList<QVariant> args = message.arguments();
        Update update;
        update.appUri = args.value(0).toString();
        qvariant_cast<QDBusArgument>(args.value(1)) >> update.properties;
        updates << update;
    }
};

class LauncherProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void listenerSeesProgressAndItsEnd();
    void withoutABusNothingIsSaidOrSent();
};

void LauncherProgressTest::listenerSeesProgressAndItsEnd()
{
    if (ExpectsNoBus())
        QSKIP("this run has no session bus");
    // A connection of its own, as a dock's would be.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("dock"));
    QVERIFY(bus.isConnected());
    Listener listener;
    QVERIFY(bus.connect(QString(), QString(), TLauncherProgress::Interface, TLauncherProgress::Member,
                        &listener, SLOT(Received(QDBusMessage))));

    TLauncherProgress launcher;
    launcher.Show(0.421);
    launcher.Show(0.424); // the same percent: nothing new to say
    launcher.Show(0.5);
    launcher.Hide();
    launcher.Hide();
    launcher.Show(0.9); // a last message: a duplicate before it would take its place
    QTRY_COMPARE(listener.updates.size(), 4);
    for (const Listener::Update& update : listener.updates)
        QCOMPARE(update.appUri, QStringLiteral("application://quorvel.desktop"));
    QCOMPARE(listener.updates[0].properties.value(QStringLiteral("progress")).toDouble(), 0.421);
    QCOMPARE(listener.updates[0].properties.value(QStringLiteral("progress-visible")).toBool(), true);
    QCOMPARE(listener.updates[1].properties.value(QStringLiteral("progress")).toDouble(), 0.5);
    QCOMPARE(listener.updates[2].properties.value(QStringLiteral("progress-visible")).toBool(), false);
    QCOMPARE(listener.updates[3].properties.value(QStringLiteral("progress")).toDouble(), 0.9);
    QDBusConnection::disconnectFromBus(QStringLiteral("dock"));
}

void LauncherProgressTest::withoutABusNothingIsSaidOrSent()
{
    if (!ExpectsNoBus())
        QSKIP("this run has a session bus");
    LoggedLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepLog);
    TLauncherProgress launcher;
    launcher.Show(0.3);
    launcher.Hide();
    qInstallMessageHandler(previous);
    QVERIFY(!QDBusConnection::sessionBus().isConnected());
    QCOMPARE(LoggedLines, QStringList());
}

QTEST_GUILESS_MAIN(LauncherProgressTest)
#include "tst_LauncherProgress.moc"
