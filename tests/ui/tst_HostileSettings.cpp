// Hostile settings files under the real window: empty, binary garbage, a megabyte of lines, a megabyte-long
// line, duplicate sections and keys, CR LF and LF line ends, a byte-order mark. The window starts, applies
// what it can read, closes, and writes back (when allowed) without losing anything it did not write.
#include "Feedback.h"
#include "MainForm.h"
#include "Settings.h"
#include "Systeme.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;

namespace {

QByteArray Garbage(qsizetype size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

QByteArray ManyLines(qsizetype atLeast, const QByteArray& lineEnd)
{
    QByteArray text = "[JUNK]" + lineEnd;
    for (int i = 0; text.size() < atLeast; ++i)
        text += "key" + QByteArray::number(i) + "=value " + QByteArray::number(i) + lineEnd;
    return text;
}

// The algorithm boxes ticked, as a string of five 0/1 flags: CRC-32, MD5, SHA-1, SHA-256, SHA-512.
QByteArray TickedBoxes(const TMainForm& form)
{
    QByteArray flags;
    for (const QCheckBox* box : {form.Row(TAlgorithm::Crc32).Check, form.Row(TAlgorithm::Md5).Check,
                                 form.Row(TAlgorithm::Sha1).Check, form.Row(TAlgorithm::Sha256).Check,
                                 form.Row(TAlgorithm::Sha512).Check})
        flags += box->isChecked() ? '1' : '0';
    return flags;
}

} // namespace

class HostileSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsAppliesClosesAndKeepsWhatItDidNotWrite_data();
    void startsAppliesClosesAndKeepsWhatItDidNotWrite();
    void absurdPlacement_data();
    void absurdPlacement();
    void somethingThatIsNoFileIsNeitherReadNorReplaced_data();
    void somethingThatIsNoFileIsNeitherReadNorReplaced();

private:
    QString IniPath() const { return folder_->IniPath(); }

    std::unique_ptr<window_test::TAppFolder> folder_;
    std::unique_ptr<RecordingFeedback> feedback_;
};

void HostileSettingsTest::init()
{
    folder_ = std::make_unique<window_test::TAppFolder>();
    QVERIFY(folder_->IsValid());
    feedback_ = std::make_unique<RecordingFeedback>();
    Settings = SettingsValues{};
}

void HostileSettingsTest::cleanup()
{
    feedback_.reset();
    folder_.reset();
    Settings = SettingsValues{};
}

void HostileSettingsTest::startsAppliesClosesAndKeepsWhatItDidNotWrite_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("ticked"); // the boxes after start, as TickedBoxes gives them
    QTest::addColumn<QList<QByteArray>>(
        "keptPieces");                       // must still be in the file, in this order, after close
    QTest::addColumn<QByteArray>("lineEnd"); // every line end of a saved file; empty: not checked
    QTest::addColumn<bool>("written");       // whether closing saves the settings (WRITEINI=1)

    const QByteArray garbage = Garbage(4096, 7);
    const QByteArray lines = ManyLines(1 << 20, "\n");
    const QByteArray longLine = "[OPTION]\nUNKNOWN=" + QByteArray(1 << 20, 'v') + "\n";
    const QByteArray defaults = "10000";

    QTest::newRow("empty") << QByteArray() << defaults << QList<QByteArray>{} << QByteArray() << false;
    QTest::newRow("binary garbage") << garbage << defaults << QList<QByteArray>{} << QByteArray() << false;
    QTest::newRow("binary garbage, then the switch")
        << garbage + "\n[OPTION]\nWRITEINI=1\nMD5=1\n"
        << QByteArray("11000") << QList<QByteArray>{garbage, "WRITEINI=1\n"} << QByteArray() << true;
    QTest::newRow("a megabyte of lines")
        << lines + "[OPTION]\nWRITEINI=1\nSHA1=1\n"
        << QByteArray("10100") << QList<QByteArray>{lines, "WRITEINI=1\n"} << QByteArray("\n") << true;
    QTest::newRow("a line of a megabyte")
        << longLine + "WRITEINI=1\nCRC32=0\nSHA512=1\n"
        << QByteArray("00001") << QList<QByteArray>{longLine} << QByteArray("\n") << true;
    // The first line of a key wins, in whichever section of that name it stands; the others stay as they are.
    QTest::newRow("duplicate sections and keys")
        << QByteArray("[OPTION]\nMD5=1\nMD5=0\n[other]\nSHA1=1\n[option]\nSHA256=1\nMD5=0\nWRITEINI=1\n")
        << QByteArray("11010")
        << QList<QByteArray>{"[OPTION]\nMD5=1\nMD5=0\n",
                             "[other]\nSHA1=1\n[option]\nSHA256=1\nMD5=0\nWRITEINI=1\n"}
        << QByteArray("\n") << true;
    QTest::newRow("CR LF line ends") << QByteArray(
                                            "; comment\r\n[OPTION]\r\nWRITEINI=1\r\nSHA512=1\r\nODD=kept\r\n")
                                     << QByteArray("10001")
                                     << QList<QByteArray>{"; comment\r\n[OPTION]\r\n", "ODD=kept\r\n"}
                                     << QByteArray("\r\n") << true;
    QTest::newRow("LF line ends, no final one")
        << QByteArray("[OPTION]\nWRITEINI=1\nODD=kept\nSHA256=1") << QByteArray("10010")
        << QList<QByteArray>{"ODD=kept\n"} << QByteArray("\n") << true;
    QTest::newRow("a byte-order mark")
        << QByteArray("\xEF\xBB\xBF[OPTION]\nWRITEINI=1\nMD5=1\n") << QByteArray("11000")
        << QList<QByteArray>{"\xEF\xBB\xBF[OPTION]\nWRITEINI=1\n"} << QByteArray("\n") << true;
}

void HostileSettingsTest::startsAppliesClosesAndKeepsWhatItDidNotWrite()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, ticked);
    QFETCH(QList<QByteArray>, keptPieces);
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, written);

    QVERIFY(folder_->WriteIni(file));
    auto form = std::make_unique<TMainForm>();
    QCOMPARE(form->IniFilePath, IniPath());
    QCOMPARE(TickedBoxes(*form), ticked);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(form->close());
    form.reset();
    QVERIFY2(feedback_->messages.isEmpty(), "no error box");

    QFile ini(IniPath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray saved = ini.readAll();
    if (!written) {
        QVERIFY(saved == file); // only read
        return;
    }
    qsizetype from = 0;
    for (const QByteArray& piece : keptPieces) {
        const qsizetype at = saved.indexOf(piece, from);
        QVERIFY2(at >= 0, piece.left(80).constData());
        from = at + piece.size();
    }
    // Each section the program writes appears once: it found the ones already there.
    for (const char* section : {"[OPTION]", "[VERSION]", "[MAINFORM]"})
        QVERIFY2(saved.count(section) == 1, section);
    if (!lineEnd.isEmpty()) {
        QVERIFY2(saved.count('\n') == saved.count(lineEnd), "one kind of line end");
    }
    // What was written reads back.
    Settings = SettingsValues{};
    auto reopened = std::make_unique<TMainForm>();
    QCOMPARE(TickedBoxes(*reopened), ticked);
}

void HostileSettingsTest::absurdPlacement_data()
{
    QTest::addColumn<QByteArray>("normPos");
    QTest::newRow("wider than every screen") << QByteArray("0,0,1000000000,1000000000");
    QTest::newRow("wider than an int holds") << QByteArray("-2147483648,-2147483648,2147483647,2147483647");
    QTest::newRow("at the far end of the numbers")
        << QByteArray("2147483000,2147483000,2147483647,2147483647");
    QTest::newRow("one pixel") << QByteArray("10,10,11,11");
}

void HostileSettingsTest::absurdPlacement()
{
    QFETCH(QByteArray, normPos);
    QVERIFY(folder_->WriteIni("[MAINFORM]\nNormPos=" + normPos + "\n[OPTION]\nWRITEINI=1\n"));
    // The window opens within reach, no wider than the desktop (or than its own minimum), and closes.
    auto form = std::make_unique<TMainForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QVERIFY(form->width() <= std::max(desktop.width(), form->minimumWidth()));
    QVERIFY(desktop.intersects(form->geometry()));
    QVERIFY(form->close());
    form.reset();
    QVERIFY(feedback_->messages.isEmpty());
}

void HostileSettingsTest::somethingThatIsNoFileIsNeitherReadNorReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a link to an endless device") << "zero";
    QTest::newRow("a link to a FIFO") << "fifo-link";
}

void HostileSettingsTest::somethingThatIsNoFileIsNeitherReadNorReplaced()
{
    QFETCH(QString, kind);
    const QByteArray ini = QFile::encodeName(IniPath());
    const QByteArray fifo = QFile::encodeName(folder_->FilePath(QStringLiteral("fifo")));
    if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(ini.constData(), 0600) == 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(::mkdir(ini.constData(), 0700) == 0);
    } else if (kind == QLatin1String("zero")) {
        QVERIFY(::symlink("/dev/zero", ini.constData()) == 0);
    } else {
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        QVERIFY(::symlink(fifo.constData(), ini.constData()) == 0);
    }
    struct stat before
    {};
    QVERIFY(::lstat(ini.constData(), &before) == 0);

    auto form = std::make_unique<TMainForm>();
    QCOMPARE(TickedBoxes(*form), QByteArray("10000"));
    form->show();
    QVERIFY(form->close());
    form.reset();
    struct stat after
    {};
    QVERIFY(::lstat(ini.constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
}

QTEST_MAIN(HostileSettingsTest)
#include "tst_HostileSettings.moc"
