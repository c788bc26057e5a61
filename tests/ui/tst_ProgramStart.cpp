// The program's start-up as main() runs it: the algorithm registry is filled before the window exists.
#include "Feedback.h"
#include "Hash.h"
#include "MD5.h"
#include "MainForm.h"
#include "ProgramStart.h"
#include "SHA1.h"
#include "SHA256.h"
#include "SHA512.h"
#include "Settings.h"
#include "Systeme.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

using namespace quorvel;

namespace {

// Notes the registry as it stands when the main window gets its first event (while it is being built), and
// closes the window once the message loop runs.
class WindowWatch : public QObject
{
public:
    std::optional<TDigestRegistry> registryAtWindow;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        auto* form = qobject_cast<TMainForm*>(receiver);
        if (form != nullptr && !registryAtWindow) {
            registryAtWindow = DigestRegistry();
            QTimer::singleShot(0, form, &QWidget::close);
        }
        return QObject::eventFilter(receiver, event);
    }
};

} // namespace

class ProgramStartTest : public QObject
{
    Q_OBJECT

private slots:
    void registryIsFilledBeforeTheWindow();
};

void ProgramStartTest::registryIsFilledBeforeTheWindow()
{
    QTemporaryDir folder; // no settings file: nothing is read or written
    QVERIFY(folder.isValid());
    OverrideAppDirectory(folder.path());
    RecordingFeedback feedback;
    Settings = SettingsValues{};
    DigestRegistry().fill(nullptr);
    WindowWatch watch;
    qApp->installEventFilter(&watch);

    QCOMPARE(RunProgram(), 0);
    qApp->removeEventFilter(&watch);
    OverrideAppDirectory(QString());

    QVERIFY2(watch.registryAtWindow.has_value(), "no main window was made");
    TDigestRegistry expected{};
    expected[1] = &MD5Descriptor;
    expected[3] = &SHA1Descriptor;
    expected[5] = &SHA256Descriptor;
    expected[7] = &SHA512Descriptor;
    QVERIFY(*watch.registryAtWindow == expected);
    QVERIFY(feedback.messages.isEmpty());
}

QTEST_MAIN(ProgramStartTest)
#include "tst_ProgramStart.moc"
