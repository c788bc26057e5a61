// A running job's progress in the window, and results of files that changed while they were read.
#include "CaseEdit.h"
#include "FieldColor.h"
#include "MainForm.h"
#include "QuorvelThread.h"
#include "SpeedButton.h"
#include "ValidateEdit.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;
using namespace window_test;

namespace {

constexpr qint64 Block = WorkerBufferSize;

// Holds each worker after its first block until released, and may change the file first.
struct BlockGate
{
    QSemaphore reached;
    QSemaphore released;
    std::function<void()> meddle;
    bool hold = true;

    static void AfterBlock(TReadWatch& watch, void* context)
    {
        auto& gate = *static_cast<BlockGate*>(context);
        if (watch.BytesRead.load() != static_cast<uint64_t>(Block))
            return;
        if (gate.meddle)
            gate.meddle();
        if (gate.hold) {
            gate.reached.release();
            gate.released.acquire();
        }
    }
};

} // namespace

// What a dock hears of the launcher entry: each Update signal's progress, or -1 once it is taken off.
class DockListener : public QObject
{
    Q_OBJECT
public:
    QStringList appUris;
    QList<double> shown;

public slots:
    void Received(const QDBusMessage& message)
    {
        const QList<QVariant> args = message.arguments();
        QVariantMap properties;
        qvariant_cast<QDBusArgument>(args.value(1)) >> properties;
        appUris << args.value(0).toString();
        shown << (properties.value(QStringLiteral("progress-visible")).toBool()
                      ? properties.value(QStringLiteral("progress")).toDouble()
                      : -1.0);
    }
};

class JobProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void barShowsTheShareReadAndGoesOnStop();
    void barWaitsHalfASecond();
    void streamShowsTheBytesReadAndTheSpeed();
    void dockHearsTheRunningJob();
    void barGoesWhenTheJobEnds();
    void fileChangedDuringTheReadStaysRed();
    void newJobStartsBlackAfterAChangedFile();
    void failureTakesTheVerdictAway();

private:
    QByteArray WriteOld(const QString& name, const QByteArray& content)
    {
        const QByteArray path = QFile::encodeName(folder_.filePath(name));
        if (!WriteRaw(path, content))
            qFatal("cannot write the fixture");
        const timespec times[2] = {{1577836800, 0}, {1577836800, 0}};
        ::utimensat(AT_FDCWD, path.constData(), times, 0);
        return path;
    }
    void TickOnlySHA256()
    {
        for (const auto& row : form_->Rows())
            row.Check->setChecked(row.Id == TAlgorithm::Sha256);
    }
    bool WaitIdle()
    {
        return QTest::qWaitFor([this] { return form_->JobsIdle(); }, kJobTimeoutMs);
    }

    // With QUORVEL_PROGRESS_SCREENSHOT=FILE on a real display (Xvfb): the window and the field's tooltip.
    void SaveScreenshot(TCaseEdit* field)
    {
        const QString target = qEnvironmentVariable("QUORVEL_PROGRESS_SCREENSHOT");
        if (target.isEmpty())
            return;
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        const QPoint below = field->mapToGlobal(QPoint(field->width() / 3, field->height()));
        QToolTip::showText(below, field->toolTip(), field);
        QTRY_VERIFY(QToolTip::isVisible());
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->inherits("QTipLabel"))
                QVERIFY(QTest::qWaitForWindowExposed(window));
        }
        QApplication::processEvents();
        const QRect frame = form_->frameGeometry();
        QVERIFY(
            form_->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(target));
    }

    QTemporaryDir folder_;
    BlockGate gate_;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<RecordingFeedback> feedback_;
};

void JobProgressTest::init()
{
    OpenFreshWindow(feedback_, form_);
    gate_.meddle = {};
    gate_.hold = true;
    TDigestThread::SetBlockHookForTests(&BlockGate::AfterBlock, &gate_);
    TickOnlySHA256();
}

void JobProgressTest::cleanup()
{
    gate_.released.release(8); // nobody stays held
    QVERIFY(CloseWindowAfterJobs(feedback_, form_));
    TDigestThread::SetBlockHookForTests(nullptr, nullptr);
    gate_.reached.acquire(gate_.reached.available());
    gate_.released.acquire(gate_.released.available());
}

void JobProgressTest::barShowsTheShareReadAndGoesOnStop()
{
    DropUriList(*form_, UriListOf({WriteOld(QStringLiteral("four"), QByteArray(4 * Block, 'x'))}));
    QVERIFY(gate_.reached.tryAcquire(1, kJobTimeoutMs));
    TCaseEdit* field = form_->Row(TAlgorithm::Sha256).Edit;
    QTRY_VERIFY(field->ShowsProgress());
    QCOMPARE(field->ProgressShare(), 0.25);
    QCOMPARE(field->text().toLower(), QStringLiteral("calcul en cours...")); // its text, in the case mode
    static const QRegularExpression shape(
        QString::fromUtf8("^25 % — [0-9]+([.,][0-9])? [KMGT]?o/s — encore [0-9].*$"));
    QVERIFY2(shape.match(field->toolTip()).hasMatch(), qPrintable(field->toolTip()));
    QCOMPARE(field->accessibleDescription(), field->toolTip());
    // Fields of ticked-off algorithms stay bare.
    QVERIFY(!form_->Row(TAlgorithm::Md5).Edit->ShowsProgress());
    SaveScreenshot(field);

    form_->BTN_Stop()->click();
    gate_.released.release();
    QVERIFY(WaitIdle());
    QCOMPARE(field->text(), QStringLiteral("!"));
    QVERIFY(!field->ShowsProgress());
    QCOMPARE(field->toolTip(), QString());
    QCOMPARE(field->accessibleDescription(), QString());
}

void JobProgressTest::barWaitsHalfASecond()
{
    QElapsedTimer sinceDrop;
    sinceDrop.start();
    DropUriList(*form_, UriListOf({WriteOld(QStringLiteral("four"), QByteArray(4 * Block, 'x'))}));
    QVERIFY(gate_.reached.tryAcquire(1, kJobTimeoutMs));
    TCaseEdit* field = form_->Row(TAlgorithm::Sha256).Edit;
    QTRY_VERIFY(field->ShowsProgress());
    // The job began after the drop, and its bar may only come once it has run for half a second.
    QVERIFY2(sinceDrop.elapsed() >= 500, qPrintable(QString::number(sinceDrop.elapsed())));
    gate_.released.release();
    QVERIFY(WaitIdle());
}

void JobProgressTest::streamShowsTheBytesReadAndTheSpeed()
{
    // A FIFO with a writer that stays: the job reads what is there, then waits for more.
    const QByteArray fifo = QFile::encodeName(folder_.filePath(QStringLiteral("stream")));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    const int writer = ::open(fifo.constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(writer >= 0);
    const auto closeWriter = qScopeGuard([writer] { ::close(writer); });
    const QByteArray twoBlocks(2 * Block, 's');
    QCOMPARE(::write(writer, twoBlocks.constData(), size_t(twoBlocks.size())), ssize_t(twoBlocks.size()));
    form_->ProcessFile(fifo);
    QVERIFY(gate_.reached.tryAcquire(1, kJobTimeoutMs));
    TCaseEdit* field = form_->Row(TAlgorithm::Sha256).Edit;
    QTRY_VERIFY(field->ShowsProgress());
    // No size to share out: no share, the bytes read and the speed instead of percent and time left.
    QCOMPARE(field->ProgressShare(), -1.0);
    static const QRegularExpression shape(
        QString::fromUtf8("^32[.,]8 Ko lus — [0-9]+([.,][0-9])? [KMGT]?o/s$"));
    QVERIFY2(shape.match(field->toolTip()).hasMatch(), qPrintable(field->toolTip()));
    QCOMPARE(field->accessibleDescription(), field->toolTip());
    form_->BTN_Stop()->click();
    gate_.released.release();
    QVERIFY(WaitIdle());
    QCOMPARE(field->text(), QStringLiteral("!"));
    QVERIFY(!field->ShowsProgress());
}

void JobProgressTest::dockHearsTheRunningJob()
{
    // A connection of its own, as a dock's would be; ctest runs this program on a private session bus.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("dock"));
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("dock")); });
    QVERIFY2(bus.isConnected(), "no session bus: run under dbus-run-session");
    DockListener dock;
    QVERIFY(bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                        QStringLiteral("Update"), &dock, SLOT(Received(QDBusMessage))));

    DropUriList(*form_, UriListOf({WriteOld(QStringLiteral("four"), QByteArray(4 * Block, 'x'))}));
    QVERIFY(gate_.reached.tryAcquire(1, kJobTimeoutMs));
    QTRY_COMPARE(dock.shown, QList<double>{0.25});
    gate_.released.release();
    QVERIFY(WaitIdle());
    // Once no job is left, the progress leaves the entry.
    QTRY_VERIFY(dock.shown.last() == -1.0);
    QCOMPARE(dock.shown.count(-1.0), 1);
    QCOMPARE(dock.appUris, QStringList(dock.shown.size(), QStringLiteral("application://quorvel.desktop")));
}

void JobProgressTest::barGoesWhenTheJobEnds()
{
    const QByteArray content(3 * Block + 5, 'y');
    DropUriList(*form_, UriListOf({WriteOld(QStringLiteral("three"), content)}));
    QVERIFY(gate_.reached.tryAcquire(1, kJobTimeoutMs));
    TCaseEdit* field = form_->Row(TAlgorithm::Sha256).Edit;
    QTRY_VERIFY(field->ShowsProgress());
    QCOMPARE(field->ProgressShare(), double(Block) / double(content.size()));
    gate_.released.release();
    QVERIFY(WaitIdle());
    QCOMPARE(Shown(field), OracleHex(content, EVP_sha256()));
    QVERIFY(!field->ShowsProgress());
    QCOMPARE(field->toolTip(), QString());
    QCOMPARE(FieldFontColor(field), FieldBlack);
}

void JobProgressTest::fileChangedDuringTheReadStaysRed()
{
    gate_.hold = false;
    const QByteArray content(3 * Block, 'z');
    const auto writeAt = [](const QByteArray& path, qint64 offset) {
        const int fd = ::open(path.constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        QCOMPARE(::pwrite(fd, "w", 1, offset), ssize_t(1));
        ::close(fd);
    };
    struct Case
    {
        const char* name;
        std::function<void(const QByteArray&)> meddle;
        bool changed;
    };
    const Case cases[] = {
        {"untouched", [](const QByteArray&) {}, false},
        {"appended", [&](const QByteArray& p) { writeAt(p, 3 * Block); }, true},
        {"truncated", [](const QByteArray& p) { QCOMPARE(::truncate(p.constData(), 100), 0); }, true},
        {"rewritten in place", [&](const QByteArray& p) { writeAt(p, 2 * Block); }, true},
        {"replaced by rename",
         [&](const QByteArray& p) {
             QCOMPARE(std::rename(WriteOld(QStringLiteral("other"), content).constData(), p.constData()), 0);
         },
         true},
        {"touched only",
         [](const QByteArray& p) { QCOMPARE(::utimensat(AT_FDCWD, p.constData(), nullptr, 0), 0); }, true},
    };
    const QString changedText = QStringLiteral("Le fichier a changé pendant le calcul");
    for (const Case& c : cases) {
        const QByteArray path = WriteOld(QStringLiteral("file"), content);
        gate_.meddle = [&] { c.meddle(path); };
        form_->EditCompare()->clear();
        DropUriList(*form_, UriListOf({path}));
        QVERIFY(WaitIdle());
        TCaseEdit* field = form_->Row(TAlgorithm::Sha256).Edit;
        const QString digest = Shown(field);
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(digest).hasMatch(), c.name);
        QVERIFY2((FieldFontColor(field) == FieldRed) == c.changed, c.name);
        QVERIFY2((field->toolTip() == changedText) == c.changed, c.name);
        QVERIFY2((field->accessibleDescription() == changedText) == c.changed, c.name);
        // Its own digest as the reference: green only for a file that stayed as it was.
        form_->EditCompare()->setText(digest);
        QVERIFY2((FieldFontColor(field) == FieldGreen) == !c.changed, c.name);
        QVERIFY2((FieldFontColor(field) == FieldRed) == c.changed, c.name);
        form_->EditCompare()->clear();
        QVERIFY2((FieldFontColor(field) == FieldRed) == c.changed, c.name);
    }
    // A new job on the file takes the mark away.
    gate_.meddle = {};
    DropUriList(*form_, UriListOf({WriteOld(QStringLiteral("calm"), content)}));
    QVERIFY(WaitIdle());
    QCOMPARE(FieldFontColor(form_->Row(TAlgorithm::Sha256).Edit), FieldBlack);
    QCOMPARE(form_->Row(TAlgorithm::Sha256).Edit->toolTip(), QString());
}

void JobProgressTest::newJobStartsBlackAfterAChangedFile()
{
    const QByteArray content(3 * Block, 'c');
    TCaseEdit* field = form_->Row(TAlgorithm::Sha256).Edit;
    QCheckBox* box = form_->Row(TAlgorithm::Sha256).Check;
    struct Case
    {
        const char* name;
        std::function<void()> startAgain;
    };
    const Case cases[] = {
        {"Recalculer", [&] { form_->BTN_Calculate()->click(); }},
        {"unticked, another file taken, ticked again",
         [&] {
             box->setChecked(false);
             DropUriList(*form_, UriListOf({WriteOld(QStringLiteral("other"), content)}));
             QCOMPARE(FieldFontColor(field), FieldBlack);
             box->setChecked(true);
         }},
    };
    for (const Case& c : cases) {
        // A file touched during its read: its result is red.
        const QByteArray path = WriteOld(QStringLiteral("touched"), content);
        gate_.hold = false;
        gate_.meddle = [&] { ::utimensat(AT_FDCWD, path.constData(), nullptr, 0); };
        DropUriList(*form_, UriListOf({path}));
        QVERIFY(WaitIdle());
        QVERIFY2(FieldFontColor(field) == FieldRed, c.name);

        // The next job is held after its first block: while it runs, its field is black and says nothing
        // of the old file.
        gate_.meddle = {};
        gate_.hold = true;
        c.startAgain();
        QVERIFY2(gate_.reached.tryAcquire(1, kJobTimeoutMs), c.name);
        QCOMPARE(field->text().toLower(), QStringLiteral("calcul en cours..."));
        QVERIFY2(FieldFontColor(field) == FieldBlack, c.name);
        QVERIFY2(!field->ChangedMark(), c.name);
        gate_.released.release();
        QVERIFY(WaitIdle());
        QVERIFY2(FieldFontColor(field) == FieldBlack, c.name);
    }
}

void JobProgressTest::failureTakesTheVerdictAway()
{
    const QByteArray content(3 * Block, 'v');
    TCaseEdit* field = form_->Row(TAlgorithm::Sha256).Edit;
    QCheckBox* box = form_->Row(TAlgorithm::Sha256).Check;
    struct Case
    {
        const char* name;
        bool removed;    // the file is gone before the new job starts
        QString failure; // the field's text afterwards
    };
    const Case cases[] = {
        {"file deleted, box ticked again", true, QStringLiteral("Erreur IOResult 2")},
        {"stopped while its bar shows", false, QStringLiteral("!")},
    };
    for (const Case& c : cases) {
        const QByteArray path = WriteOld(QStringLiteral("verdict"), content);
        gate_.hold = false;
        DropUriList(*form_, UriListOf({path}));
        QVERIFY(WaitIdle());
        form_->EditCompare()->setText(Shown(field));
        const QString match = QStringLiteral("SHA-256 : identique à la référence");
        QCOMPARE(field->toolTip(), match);
        QCOMPARE(form_->ImgLogo()->toolTip(), match);

        gate_.hold = !c.removed;
        if (c.removed)
            QCOMPARE(::unlink(path.constData()), 0);
        box->setChecked(false);
        box->setChecked(true);
        if (!c.removed) {
            QVERIFY2(gate_.reached.tryAcquire(1, kJobTimeoutMs), c.name);
            QTRY_VERIFY(field->ShowsProgress());
            form_->BTN_Stop()->click();
            gate_.released.release();
        }
        QVERIFY(WaitIdle());
        QCOMPARE(field->text(), c.failure);
        QVERIFY2(FieldFontColor(field) == FieldRed, c.name);
        // Nothing says the failed field matches.
        QCOMPARE(field->toolTip(), QString());
        QCOMPARE(field->accessibleDescription(), QString());
        QCOMPARE(form_->ImgLogo()->toolTip(), QString());
        QCOMPARE(form_->ImgLogo()->accessibleName(), QString());
        form_->EditCompare()->clear();
    }
}

QTEST_MAIN(JobProgressTest)
#include "tst_JobProgress.moc"
