// Hostile files through the real window: streams, files that change under a job, links, folders,
// unreadable files, awkward names, deep paths and oversized drops. Each ends in a digest or an error
// text, and the window afterwards digests a plain file and closes.
#include "CaseEdit.h"
#include "Feedback.h"
#include "JobControl.h"
#include "MainForm.h"
#include "QuorvelThread.h"
#include "Settings.h"
#include "SpeedButton.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>

using namespace quorvel;
using namespace window_test;

namespace {

const QString kCheckCrc = QStringLiteral("cbf43926"); // CRC-32 of "123456789"
// Deep paths: folders of this many characters, nested as deep as a row asks (kDeepest: as deep as fits).
constexpr int kFolderLength = 200;
constexpr int kDeepest = 1000;

// A FIFO held open for writing by this process: a job on it waits until the test feeds and closes it.
class FedFifo
{
public:
    explicit FedFifo(const QByteArray& path) : path_(path)
    {
        if (::mkfifo(path_.constData(), 0600) != 0)
            qFatal("cannot make a FIFO");
        writer_ = ::open(path_.constData(), O_RDWR | O_CLOEXEC);
    }
    ~FedFifo()
    {
        if (feeder_.joinable())
            feeder_.join();
        if (writer_ >= 0)
            ::close(writer_);
    }
    // Writes data on a thread of its own (more than a pipe holds must wait for the reader), then closes.
    void FeedAndClose(const QByteArray& data)
    {
        feeder_ = std::thread([this, data] {
            for (qsizetype sent = 0; sent < data.size();) {
                const ssize_t wrote =
                    ::write(writer_, data.constData() + sent, static_cast<size_t>(data.size() - sent));
                if (wrote <= 0)
                    break;
                sent += wrote;
            }
            ::close(writer_);
            writer_ = -1;
        });
    }

private:
    QByteArray path_;
    int writer_ = -1;
    std::thread feeder_;
};

// What this process has read through read() and its kin so far, from /proc.
qint64 BytesReadByThisProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = io.readLine(); !line.isEmpty(); line = io.readLine()) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

QByteArray Patterned(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    return data;
}

} // namespace

class HostileFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fifoFactsOpenNothing();
    void fifoWithoutAWriterWaitsForOne_data();
    void fifoWithoutAWriterWaitsForOne();
    void fifoGivesItsDataToOneJobOnly();
    void endlessDeviceEndsOnStop();
    void fileChangedWhileItIsRead_data();
    void fileChangedWhileItIsRead();
    void linksFoldersAndLockedFiles_data();
    void linksFoldersAndLockedFiles();
    void awkwardNames_data();
    void awkwardNames();
    void drops_data();
    void drops();

private:
    void TickOnly(std::initializer_list<QCheckBox*> boxes);
    QByteArray Path(const QByteArray& name) const { return QFile::encodeName(folder_->path()) + '/' + name; }
    bool WaitIdle()
    {
        return QTest::qWaitFor([this] { return form_->JobsIdle(); }, kJobTimeoutMs);
    }
    // The window still takes and digests a plain file, and closes once idle.
    void CheckStillUsable();

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<RecordingFeedback> feedback_;
};

void HostileFilesTest::init()
{
    Settings = SettingsValues{};
    ClearStopRequest();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    feedback_ = std::make_unique<RecordingFeedback>();
    form_ = std::make_unique<TMainForm>();
    form_->CHK_Maj()->setChecked(false);
}

void HostileFilesTest::cleanup()
{
    StopAllJobs(); // a job still waiting on input ends
    QVERIFY(WaitIdle());
    form_.reset();
    feedback_.reset();
    folder_.reset();
    ClearStopRequest();
}

void HostileFilesTest::TickOnly(std::initializer_list<QCheckBox*> boxes)
{
    for (QCheckBox* box : {form_->Row(TAlgorithm::Crc32).Check, form_->Row(TAlgorithm::Md5).Check,
                           form_->Row(TAlgorithm::Sha1).Check, form_->Row(TAlgorithm::Sha256).Check,
                           form_->Row(TAlgorithm::Sha512).Check})
        box->setChecked(std::find(boxes.begin(), boxes.end(), box) != boxes.end());
}

void HostileFilesTest::CheckStillUsable()
{
    QVERIFY(WaitIdle());
    const QByteArray plain = Path("plain-after");
    QVERIFY(WriteRaw(plain, "123456789"));
    form_->ChooseFile = [&](const QString&) { return QFile::decodeName(plain); };
    form_->BTN_OpenFileNameClick();
    QVERIFY(WaitIdle());
    // Ticked only now: on a FIFO still on display, a job would wait for a writer.
    TickOnly({form_->Row(TAlgorithm::Crc32).Check});
    QVERIFY(WaitIdle());
    QCOMPARE(form_->Row(TAlgorithm::Crc32).Edit->text(), kCheckCrc);
    form_->show();
    QVERIFY(form_->close());
}

void HostileFilesTest::fifoFactsOpenNothing()
{
    // Opening a FIFO for its facts would wake a writer waiting in its own open, and closing it again would
    // leave that writer without a reader (SIGPIPE) and the job without its data.
    const QByteArray fifo = Path("slow-fifo");
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
    const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(opens >= 0 && ::inotify_add_watch(opens, fifo.constData(), IN_OPEN) >= 0);
    const auto closeWatch = qScopeGuard([opens] { ::close(opens); });
    TickOnly({});
    form_->ProcessFile(fifo);
    QVERIFY(form_->JobsIdle());
    QVERIFY2(form_->LabelFileInfo()->text().startsWith(QStringLiteral("0 octets")),
             qPrintable(form_->LabelFileInfo()->text()));
    alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
    QVERIFY2(::read(opens, event, sizeof event) < 0 && errno == EAGAIN, "the file facts opened the FIFO");

    // A writer already waiting in its open sends a byte at a time, each once the last one was read.
    const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN); // a lost reader fails the test, not the run
    const auto restorePipeHandler = qScopeGuard([&] { std::signal(SIGPIPE, oldPipeHandler); });
    std::atomic<bool> allWritten{false};
    std::thread writer([&] {
        const int fd = ::open(fifo.constData(), O_WRONLY | O_CLOEXEC);
        bool failed = fd < 0;
        for (const char byte : QByteArrayLiteral("abcd")) {
            failed = failed || ::write(fd, &byte, 1) != 1;
            // Waits until the byte was read, in slices that notice a reader gone (an error on the pipe).
            for (int waiting = 1; !failed && waiting > 0;) {
                pollfd readerGone{fd, 0, 0};
                failed = ::ioctl(fd, FIONREAD, &waiting) != 0 || ::poll(&readerGone, 1, 1) != 0;
            }
        }
        ::close(fd);
        allWritten = !failed;
    });
    const auto joinWriter = qScopeGuard([&] {
        // A writer still waiting in its open (no job came) gets a reader that is gone at once, and gives up.
        ::close(::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        writer.join();
    });
    TickOnly({form_->Row(TAlgorithm::Crc32).Check});
    form_->ProcessFile(fifo);
    QVERIFY(WaitIdle());
    QCOMPARE(form_->Row(TAlgorithm::Crc32).Edit->text(), Crc32Hex("abcd"));
    QTRY_VERIFY(allWritten);
}

void HostileFilesTest::fifoWithoutAWriterWaitsForOne_data()
{
    QTest::addColumn<bool>("writerComes");
    QTest::newRow("Arreter while nobody writes") << false;
    QTest::newRow("a writer comes later") << true;
}

void HostileFilesTest::fifoWithoutAWriterWaitsForOne()
{
    // Nobody writes yet: the job waits for a writer as a blocking open would, and shows no digest of data
    // it did not get; Stop ends the wait, a writer that comes gives its data's digest.
    QFETCH(bool, writerComes);
    const QByteArray fifo = Path("lonely-fifo");
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
    TickOnly({form_->Row(TAlgorithm::Sha256).Check});
    form_->ChooseFile = [&](const QString&) { return QFile::decodeName(fifo); };
    form_->BTN_OpenFileNameClick();
    QVERIFY(QTest::qWaitFor([&] { return ReadOffsetOfOpenFile(fifo) || form_->JobsIdle(); }, kJobTimeoutMs));
    QVERIFY2(!form_->JobsIdle(), qPrintable(form_->Row(TAlgorithm::Sha256).Edit->text()));
    QCOMPARE(form_->Row(TAlgorithm::Sha256).Edit->text().toLower(), QStringLiteral("calcul en cours..."));
    QVERIFY2(form_->LabelFileInfo()->text().startsWith(QStringLiteral("0 octets")),
             qPrintable(form_->LabelFileInfo()->text()));
    if (writerComes) {
        const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(writer >= 0);
        QCOMPARE(::write(writer, "abc", 3), ssize_t{3});
        ::close(writer);
        QVERIFY(WaitIdle());
        QCOMPARE(Shown(form_->Row(TAlgorithm::Sha256).Edit), AbcSHA256);
    } else {
        QTest::mouseClick(form_->BTN_Stop(), Qt::LeftButton);
        QVERIFY(WaitIdle());
        QCOMPARE(form_->Row(TAlgorithm::Sha256).Edit->text(), QStringLiteral("!"));
    }
    CheckStillUsable();
}

void HostileFilesTest::fifoGivesItsDataToOneJobOnly()
{
    const QByteArray fifo = Path("fed-fifo");
    FedFifo writer(fifo);
    const QByteArray data = Patterned(300000); // several pipe buffers
    // A FIFO gives each byte to one reader: the first job takes the stream, the others would each get a
    // part of it and show a wrong digest, so they end at once as busy, also when ticked later.
    TickOnly({form_->Row(TAlgorithm::Md5).Check, form_->Row(TAlgorithm::Sha256).Check});
    form_->ProcessFile(fifo);
    QVERIFY(!form_->JobsIdle());
    QCOMPARE(form_->Row(TAlgorithm::Sha256).Edit->text(), QStringLiteral("Erreur IOResult 16"));
    QVERIFY(!form_->Row(TAlgorithm::Sha256).Job);
    form_->CurrentFile = fifo;
    form_->Row(TAlgorithm::Sha1).Check->setChecked(true);
    QCOMPARE(form_->Row(TAlgorithm::Sha1).Edit->text(), QStringLiteral("Erreur IOResult 16"));
    QVERIFY(!form_->Row(TAlgorithm::Sha1).Job);
    writer.FeedAndClose(data);
    QVERIFY(WaitIdle());
    QCOMPARE(Shown(form_->Row(TAlgorithm::Md5).Edit), OracleHex(data, EVP_md5()));
    QVERIFY(!form_->Row(TAlgorithm::Sha256).Copy->isEnabled());
    CheckStillUsable();
}

void HostileFilesTest::endlessDeviceEndsOnStop()
{
    TickOnly({form_->Row(TAlgorithm::Crc32).Check, form_->Row(TAlgorithm::Md5).Check,
              form_->Row(TAlgorithm::Sha1).Check, form_->Row(TAlgorithm::Sha256).Check,
              form_->Row(TAlgorithm::Sha512).Check});
    form_->ProcessFile("/dev/zero");
    QVERIFY(!form_->JobsIdle());
    QCOMPARE(form_->EditFileName()->text(), QStringLiteral("zero"));
    QVERIFY2(form_->LabelFileInfo()->text().startsWith(QStringLiteral("0 octets")),
             qPrintable(form_->LabelFileInfo()->text()));
    // Let the jobs read far more than any buffer holds, then stop them.
    const qint64 readBefore = BytesReadByThisProcess();
    QVERIFY(QTest::qWaitFor([&] { return BytesReadByThisProcess() - readBefore > (256LL << 20); },
                            kJobTimeoutMs));
    QVERIFY(!form_->JobsIdle());
    QTest::mouseClick(form_->BTN_Stop(), Qt::LeftButton);
    QVERIFY(WaitIdle());
    for (TCaseEdit* field : {form_->Row(TAlgorithm::Crc32).Edit, form_->Row(TAlgorithm::Md5).Edit,
                             form_->Row(TAlgorithm::Sha1).Edit, form_->Row(TAlgorithm::Sha256).Edit,
                             form_->Row(TAlgorithm::Sha512).Edit})
        QCOMPARE(field->text(), QStringLiteral("!"));
    CheckStillUsable();
}

void HostileFilesTest::fileChangedWhileItIsRead_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("deleted") << "delete";
    QTest::newRow("appended to") << "append";
    QTest::newRow("truncated") << "truncate";
}

void HostileFilesTest::fileChangedWhileItIsRead()
{
    QFETCH(QString, change);
    // A sparse file of many blocks, changed by the worker itself right after its first block, so that
    // the change always lands halfway through the read.
    constexpr qint64 kSize = 64LL << 20;
    const QByteArray path = Path("changing.bin");
    const QByteArray tail(1 << 20, 'x');
    QVERIFY(WriteRaw(path, {}));
    QVERIFY(::truncate(path.constData(), kSize) == 0);
    struct ChangeAfterFirstBlock
    {
        std::function<bool()> change;
        std::atomic<int> done{0}; // 1 changed, -1 the change failed
        static void AfterBlock(TReadWatch& watch, void* context)
        {
            auto& gate = *static_cast<ChangeAfterFirstBlock*>(context);
            if (watch.BytesRead.load() == static_cast<uint64_t>(WorkerBufferSize) && gate.done == 0)
                gate.done = gate.change() ? 1 : -1;
        }
    } gate;
    if (change == QLatin1String("delete")) {
        gate.change = [&] { return ::unlink(path.constData()) == 0; };
    } else if (change == QLatin1String("append")) {
        gate.change = [&] {
            const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
            const bool wrote = fd >= 0 && ::write(fd, tail.constData(), static_cast<size_t>(tail.size())) ==
                                              static_cast<ssize_t>(tail.size());
            return ::close(fd) == 0 && wrote;
        };
    } else {
        gate.change = [&] { return ::truncate(path.constData(), 0) == 0; };
    }
    TDigestThread::SetBlockHookForTests(&ChangeAfterFirstBlock::AfterBlock, &gate);
    const auto unhook = qScopeGuard([] { TDigestThread::SetBlockHookForTests(nullptr, nullptr); });
    TickOnly({form_->Row(TAlgorithm::Sha512).Check});
    form_->ProcessFile(path);
    QVERIFY(WaitIdle());
    TDigestThread::SetBlockHookForTests(nullptr, nullptr);
    QCOMPARE(gate.done.load(), 1);

    const QString shown = Shown(form_->Row(TAlgorithm::Sha512).Edit);
    if (change == QLatin1String("delete")) {
        // The job holds the file open, and an open file keeps its contents.
        QCOMPARE(shown, OracleOfZerosThen(kSize, {}, EVP_sha512()));
    } else if (change == QLatin1String("append")) {
        // Read to its end, the file includes what was appended before the end was reached.
        QCOMPARE(shown, OracleOfZerosThen(kSize, tail, EVP_sha512()));
    } else {
        // The end of the file moved before the job: it digests what it had read, its first block.
        QCOMPARE(shown, OracleOfZerosThen(WorkerBufferSize, {}, EVP_sha512()));
    }
    CheckStillUsable();
}

void HostileFilesTest::linksFoldersAndLockedFiles_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("crcText"); // what EditCRC32 shows
    QTest::addColumn<QString>("sizeText");

    QTest::newRow("symbolic link to a file") << "link" << kCheckCrc << "9 octets";
    QTest::newRow("dangling symbolic link") << "dangling"
                                            << "Erreur IOResult 2"
                                            << "0 octets";
    QTest::newRow("symbolic link loop") << "loop"
                                        << "Erreur IOResult 40"
                                        << "0 octets";
    QTest::newRow("socket") << "socket"
                            << "Erreur IOResult 6"
                            << "0 octets";
    QTest::newRow("folder") << "folder"
                            << "Erreur IOResult 21"
                            << "0 octets";
    QTest::newRow("file without read permission") << "locked"
                                                  << "Erreur IOResult 13"
                                                  << "9 octets";
}

void HostileFilesTest::linksFoldersAndLockedFiles()
{
    QFETCH(QString, fixture);
    QFETCH(QString, crcText);
    QFETCH(QString, sizeText);

    const QByteArray target = Path("target.txt");
    QVERIFY(WriteRaw(target, "123456789"));
    QByteArray taken = Path(fixture.toUtf8());
    int socketFd = -1;
    const auto closeSocket = qScopeGuard([&] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    if (fixture == QLatin1String("link")) {
        QVERIFY(::symlink("target.txt", taken.constData()) == 0);
    } else if (fixture == QLatin1String("dangling")) {
        QVERIFY(::symlink("gone.txt", taken.constData()) == 0);
    } else if (fixture == QLatin1String("loop")) {
        QVERIFY(::symlink("loop2", taken.constData()) == 0);
        QVERIFY(::symlink("loop", Path("loop2").constData()) == 0);
    } else if (fixture == QLatin1String("folder")) {
        QVERIFY(::mkdir(taken.constData(), 0755) == 0);
    } else if (fixture == QLatin1String("socket")) {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(static_cast<size_t>(taken.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, taken.constData(), static_cast<size_t>(taken.size()));
        QVERIFY(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    } else {
        taken = target;
    }

    // The dialog road: it takes any name, existing or not, and runs the whole ProcessFile.
    TickOnly({form_->Row(TAlgorithm::Crc32).Check});
    form_->ChooseFile = [&](const QString&) { return QFile::decodeName(taken); };
    bool droppedRoot = false;
    if (fixture == QLatin1String("locked")) {
        // Root reads every file. A job's thread inherits the file-system identity of the thread that
        // starts it, so the main thread takes nobody's for the start only.
        QVERIFY(::chmod(QFile::encodeName(folder_->path()).constData(), 0755) == 0);
        QVERIFY(::chmod(target.constData(), ::geteuid() == 0 ? 0600 : 0000) == 0);
        if (::geteuid() == 0) {
            ::setfsgid(65534);
            ::setfsuid(65534);
            droppedRoot = static_cast<int>(::setfsuid(static_cast<uid_t>(-1))) == 65534 &&
                          ::open(target.constData(), O_RDONLY | O_CLOEXEC) < 0;
            if (!droppedRoot) {
                ::setfsuid(0);
                ::setfsgid(0);
                QSKIP("root could not take another file-system identity in this process");
            }
        }
    }
    form_->BTN_OpenFileNameClick();
    if (droppedRoot) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    QVERIFY(WaitIdle());
    QCOMPARE(form_->Row(TAlgorithm::Crc32).Edit->text(), crcText);
    QCOMPARE(form_->EditFileName()->text(),
             fixture == QLatin1String("locked") ? QStringLiteral("target.txt") : fixture);
    QVERIFY2(form_->LabelFileInfo()->text().startsWith(sizeText), qPrintable(form_->LabelFileInfo()->text()));
    QCOMPARE(feedback_->beeps, 0);
    CheckStillUsable();
}

void HostileFilesTest::awkwardNames_data()
{
    QTest::addColumn<QByteArray>("name");  // the file's own name
    QTest::addColumn<int>("depth");        // folders of 200 characters above it; kDeepest: as many as fit
    QTest::addColumn<QString>("crcText");  // what EditCRC32 shows
    QTest::addColumn<bool>("dropIsTaken"); // a drop of it starts the jobs

    QTest::newRow("spaces") << QByteArray(" lead  and trail ") << 0 << kCheckCrc << true;
    QTest::newRow("a line break") << QByteArray("two\nlines\r") << 0 << kCheckCrc << true;
    QTest::newRow("quotes") << QByteArray("it's \"quoted\" `x` $HOME") << 0 << kCheckCrc << true;
    QTest::newRow("non-Latin letters")
        << QStringLiteral("файл 文件 ملف ファイル").toUtf8() << 0 << kCheckCrc << true;
    QTest::newRow("percent signs and a hash") << QByteArray("100%25 #1 %zz") << 0 << kCheckCrc << true;
    QTest::newRow("a name of 255 bytes") << QByteArray(255, 'n') << 0 << kCheckCrc << true;
    QTest::newRow("a path longer than 255") << QByteArray("deep.txt") << 2 << kCheckCrc << true;
    QTest::newRow("a path near PATH_MAX") << QByteArray("deep.txt") << kDeepest << kCheckCrc << true;
    // The system refuses to name it at all: no drop is taken, and the dialog road shows the error.
    QTest::newRow("a path beyond PATH_MAX")
        << QByteArray("deep.txt") << kDeepest + 1 << "Erreur IOResult 36" << false;
}

void HostileFilesTest::awkwardNames()
{
    QFETCH(QByteArray, name);
    QFETCH(int, depth);
    QFETCH(QString, crcText);
    QFETCH(bool, dropIsTaken);

    // Build the folders one level at a time relative to the last, so that paths beyond PATH_MAX can exist.
    QByteArray folder = QFile::encodeName(folder_->path());
    if (depth >= kDeepest) {
        const int fitting =
            static_cast<int>((PATH_MAX - 1 - folder.size() - 1 - name.size()) / (kFolderLength + 1));
        depth += fitting - kDeepest;
    }
    int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QList<int> levels{fd};
    for (int level = 0; level < depth; ++level) {
        const QByteArray part = QByteArray(kFolderLength, static_cast<char>('a' + level % 26));
        QVERIFY(::mkdirat(levels.last(), part.constData(), 0755) == 0);
        const int next = ::openat(levels.last(), part.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(next >= 0);
        levels.append(next);
        folder += '/' + part;
    }
    const int file = ::openat(levels.last(), name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(file >= 0);
    QCOMPARE(::write(file, "123456789", 9), 9);
    ::close(file);
    const QByteArray path = folder + '/' + name;
    if (dropIsTaken)
        QVERIFY2(path.size() < PATH_MAX, QByteArray::number(path.size()).constData());
    else
        QVERIFY(path.size() >= PATH_MAX);
    auto removeTree = qScopeGuard([&] {
        ::unlinkat(levels.last(), name.constData(), 0);
        for (qsizetype level = levels.size() - 1; level > 0; --level) {
            ::close(levels[level]);
            ::unlinkat(levels[level - 1],
                       QByteArray(kFolderLength, static_cast<char>('a' + (level - 1) % 26)).constData(),
                       AT_REMOVEDIR);
        }
        ::close(levels.first());
    });

    TickOnly({form_->Row(TAlgorithm::Crc32).Check});
    DropUriList(*form_, UriListOf({path}));
    QCOMPARE(form_->CurrentFile, path);
    QVERIFY(WaitIdle());
    if (dropIsTaken) {
        QCOMPARE(form_->Row(TAlgorithm::Crc32).Edit->text(), crcText);
        // Line breaks are shown, not obeyed.
        const QString shownName = qstrcmp(QTest::currentDataTag(), "a line break") == 0
                                      ? QStringLiteral("two\\x0Alines\\x0D")
                                      : QFile::decodeName(name);
        QCOMPARE(form_->EditFileName()->text(), shownName);
        QCOMPARE(form_->windowTitle(),
                 QStringLiteral("Quorvel : ") + QFile::decodeName(folder) + QLatin1Char('/'));
        QVERIFY2(form_->LabelFileInfo()->text().startsWith(QStringLiteral("9 octets")),
                 qPrintable(form_->LabelFileInfo()->text()));
    } else {
        QVERIFY(form_->Row(TAlgorithm::Crc32).Edit->text().isEmpty());
    }
    // The dialog takes any name: a name the system refuses ends in its error code.
    form_->ChooseFile = [&](const QString&) { return QFile::decodeName(path); };
    form_->BTN_OpenFileNameClick();
    QVERIFY(WaitIdle());
    QCOMPARE(form_->Row(TAlgorithm::Crc32).Edit->text(), crcText);
    QCOMPARE(feedback_->beeps, 0);
}

void HostileFilesTest::drops_data()
{
    QTest::addColumn<QByteArray>("uriList"); // "<first>" and "<second>" stand for the two fixtures' addresses
    QTest::addColumn<int>("taken");          // 1: the first fixture is digested, 2: the second, 0: none

    QTest::newRow("ten thousand files") << QByteArray("<many>") << 1;
    QTest::newRow("another host, then a local file")
        << QByteArray("file://elsewhere.example/etc/hostname\r\n<second>") << 2;
    QTest::newRow("only web and share addresses")
        << QByteArray("https://example.org/a.iso\r\nsmb://server/share/b\r\nftp://example.org/c\r\n") << 0;
    QTest::newRow("upper-case scheme and localhost") << QByteArray("<first-localhost>") << 1;
    QTest::newRow("a name cut by an encoded NUL") << QByteArray("<first>%00.txt\r\n") << 0;
    QTest::newRow("a relative address") << QByteArray("file:target.txt\r\n") << 0;
    QTest::newRow("a dangling symbolic link") << QByteArray("<dangling>") << 0;
    QTest::newRow("comments and blank lines first")
        << QByteArray("# from a file manager\r\n\r\n<second>") << 2;
    QTest::newRow("empty drop") << QByteArray() << 0;
}

void HostileFilesTest::drops()
{
    QFETCH(QByteArray, uriList);
    QFETCH(int, taken);

    const QByteArray first = Path("first.txt");
    const QByteArray second = Path("second.txt");
    QVERIFY(WriteRaw(first, "123456789"));
    QVERIFY(WriteRaw(second, "abc"));
    const QByteArray dangling = Path("dangling");
    QVERIFY(::symlink("nowhere", dangling.constData()) == 0);
    if (uriList == "<many>") {
        QList<QByteArray> many{first};
        QVERIFY(::mkdir(Path("many").constData(), 0755) == 0);
        for (int i = 1; i < 10000; ++i) {
            many.append(Path("many/" + QByteArray::number(i)));
            QVERIFY(WriteRaw(many.last(), QByteArray::number(i)));
        }
        uriList = UriListOf(many);
    }
    uriList.replace("<first-localhost>", "FILE://LOCALHOST" + first.toPercentEncoding("/") + "\r\n");
    uriList.replace("<first>", "file://" + first.toPercentEncoding("/"));
    uriList.replace("<second>", UriListOf({second}));
    uriList.replace("<dangling>", UriListOf({dangling}));

    // Something on display first, to show that an ignored drop leaves it.
    TickOnly({form_->Row(TAlgorithm::Crc32).Check});
    const QByteArray shown = Path("shown");
    QVERIFY(WriteRaw(shown, "shown"));
    form_->ProcessFile(shown);
    QVERIFY(WaitIdle());
    const QString shownCrc = form_->Row(TAlgorithm::Crc32).Edit->text();

    DropUriList(*form_, uriList);
    QVERIFY(WaitIdle());
    if (taken == 0) {
        QCOMPARE(form_->EditFileName()->text(), QStringLiteral("shown"));
        QCOMPARE(form_->Row(TAlgorithm::Crc32).Edit->text(), shownCrc);
    } else {
        QCOMPARE(form_->CurrentFile, taken == 1 ? first : second);
        QCOMPARE(form_->Row(TAlgorithm::Crc32).Edit->text(), taken == 1 ? kCheckCrc : Crc32Hex("abc"));
    }
    QCOMPARE(feedback_->beeps, 0);
    CheckStillUsable();
}

QTEST_MAIN(HostileFilesTest)
#include "tst_HostileFiles.moc"
