// Comparison against the reference in the real window: typing, pasting, the marks and the logo,
// and results of running jobs compared as they arrive.
#include "CaseEdit.h"
#include "Feedback.h"
#include "Hash.h"
#include "MainForm.h"
#include "RadioGroup.h"
#include "Settings.h"
#include "SpeedButton.h"
#include "ValidateEdit.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;
using namespace window_test;

namespace {

const QColor Black(0, 0, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

QColor TextColor(const QLineEdit* field)
{
    return field->palette().color(QPalette::Text);
}

QString Grouped(const QString& text, int width)
{
    QString grouped;
    for (qsizetype i = 0; i < text.size(); i += width)
        grouped += (i == 0 ? QString() : QStringLiteral(" ")) + text.mid(i, width);
    return grouped;
}

// A FIFO whose writer sends nothing until told: a job reading it runs until fed and closed.
class HeldFifo
{
public:
    explicit HeldFifo(const QString& path) : path_(QFile::encodeName(path))
    {
        ::mkfifo(path_.constData(), 0600);
        writer_ = ::open(path_.constData(), O_RDWR | O_CLOEXEC);
    }
    ~HeldFifo() { Close(); }
    void Feed(const QByteArray& data)
    {
        if (::write(writer_, data.constData(), static_cast<size_t>(data.size())) != data.size())
            qFatal("cannot feed the FIFO");
    }
    void Close()
    {
        if (writer_ >= 0)
            ::close(writer_);
        writer_ = -1;
    }
    const QByteArray& Path() const { return path_; }
    bool IsOpen() const { return writer_ >= 0; }
    // True once a job holds the FIFO open beside our writer. Bytes fed before that could be lost:
    // a FIFO that nobody holds open drops what it buffered.
    bool ReaderOpened() const
    {
        struct stat fifo
        {};
        if (::stat(path_.constData(), &fifo) != 0)
            return false;
        int holders = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat held
            {};
            if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &held) == 0 &&
                held.st_dev == fifo.st_dev && held.st_ino == fifo.st_ino)
                ++holders;
        }
        return holders >= 2;
    }

private:
    QByteArray path_;
    int writer_ = -1;
};

} // namespace

class CompareTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingMarksAtEachMatchingLength();
    void referenceSelectsOneField_data();
    void referenceSelectsOneField();
    void evaluationClearsAFailureColourAndEmptyingResets();
    void paste_data();
    void paste();
    void newFileTurnsGreyAndEachFinishedJobIsCompared();

private:
    // Index of the header picture in ImageList1, -1 when it shows none of them.
    int LogoIndex() const;
    QList<TCaseEdit*> ResultFields() const
    {
        return {form_->Row(TAlgorithm::Crc32).Edit, form_->Row(TAlgorithm::Md5).Edit,
                form_->Row(TAlgorithm::Sha1).Edit, form_->Row(TAlgorithm::Sha256).Edit,
                form_->Row(TAlgorithm::Sha512).Edit};
    }
    void ShowAbcDigests();
    void Type(const QString& text);

    std::unique_ptr<RecordingFeedback> feedback_;
    std::unique_ptr<TMainForm> form_;
};

void CompareTest::init()
{
    OpenFreshWindow(feedback_, form_);
}

void CompareTest::cleanup()
{
    QVERIFY(CloseWindowAfterJobs(feedback_, form_));
}

int CompareTest::LogoIndex() const
{
    const qint64 shown = form_->ImgLogo()->pixmap().cacheKey();
    for (qsizetype i = 0; i < form_->ImageList1.size(); ++i) {
        if (form_->ImageList1.at(i).cacheKey() == shown)
            return static_cast<int>(i);
    }
    return -1;
}

void CompareTest::ShowAbcDigests()
{
    form_->Row(TAlgorithm::Crc32).Edit->setText(AbcCRC32);
    form_->Row(TAlgorithm::Md5).Edit->setText(AbcMD5);
    form_->Row(TAlgorithm::Sha1).Edit->setText(AbcSHA1);
    form_->Row(TAlgorithm::Sha256).Edit->setText(AbcSHA256);
    form_->Row(TAlgorithm::Sha512).Edit->setText(AbcSHA512);
}

void CompareTest::Type(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(form_->EditCompare(), c.toLatin1());
}

void CompareTest::typingMarksAtEachMatchingLength()
{
    ShowAbcDigests();
    // The result field shows upper case, the reference is typed in lower case.
    form_->Row(TAlgorithm::Md5).Edit->setCharCase(TEditCharCase::ecUpperCase);
    QCOMPARE(LogoIndex(), 0);

    for (qsizetype typed = 1; typed <= AbcMD5.size(); ++typed) {
        Type(AbcMD5.mid(typed - 1, 1));
        const bool crcLength = typed == 8;
        const bool md5Length = typed == 32;
        QCOMPARE(TextColor(form_->Row(TAlgorithm::Crc32).Edit), crcLength ? Red : Black);
        QCOMPARE(TextColor(form_->Row(TAlgorithm::Md5).Edit), md5Length ? Green : Black);
        QCOMPARE(LogoIndex(), crcLength ? 2 : md5Length ? 1 : 0);
    }
    Type(QStringLiteral("0"));
    for (TCaseEdit* field : ResultFields())
        QCOMPARE(TextColor(field), Black);
    QCOMPARE(LogoIndex(), 0);

    QTest::keyClick(form_->EditCompare(), Qt::Key_Backspace);
    QCOMPARE(TextColor(form_->Row(TAlgorithm::Md5).Edit), Green);
    QCOMPARE(LogoIndex(), 1);
}

void CompareTest::referenceSelectsOneField_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("field"); // index among the result fields, -1 for none
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("logo");

    QTest::newRow("CRC-32 in upper case") << AbcCRC32.toUpper() << 0 << Green << 1;
    QTest::newRow("MD5 in groups of 4") << Grouped(AbcMD5, 4) << 1 << Green << 1;
    QTest::newRow("SHA-1 with stray spaces")
        << QStringLiteral("  a9993e36 4706816aba3e2571 7850c26c9cd0d89d ") << 2 << Green << 1;
    QTest::newRow("SHA-256 in groups of 2") << Grouped(AbcSHA256, 2) << 3 << Green << 1;
    QTest::newRow("SHA-512 one digit off")
        << QString(AbcSHA512).replace(127, 1, QLatin1Char('e')) << 4 << Red << 2;
    QTest::newRow("MD5 length minus one") << AbcMD5.left(31) << -1 << Black << 0;
    QTest::newRow("only spaces") << QStringLiteral("   ") << -1 << Black << 0;
}

void CompareTest::referenceSelectsOneField()
{
    QFETCH(QString, reference);
    QFETCH(int, field);
    QFETCH(QColor, colour);
    QFETCH(int, logo);

    ShowAbcDigests();
    // The fields shown in groups of 8: the grouping on either side does not matter.
    form_->GRP_Groups()->setItemIndex(3);
    form_->EditCompare()->setText(reference);
    for (qsizetype i = 0; i < ResultFields().size(); ++i)
        QCOMPARE(TextColor(ResultFields().at(i)), i == field ? colour : Black);
    QCOMPARE(LogoIndex(), logo);
}

void CompareTest::evaluationClearsAFailureColourAndEmptyingResets()
{
    // SHA-1 was never computed: a 40-digit reference finds its field empty and marks nothing.
    form_->Row(TAlgorithm::Sha1).Check->setChecked(false);
    form_->EditCompare()->setText(AbcSHA1);
    for (TCaseEdit* field : ResultFields())
        QCOMPARE(TextColor(field), Black);
    QCOMPARE(LogoIndex(), 0);

    // A failure text is red until the next evaluation; a match elsewhere turns it black.
    form_->ShowJobError(form_->Row(TAlgorithm::Sha1).Edit, 2);
    form_->Row(TAlgorithm::Md5).Edit->setText(AbcMD5);
    QCOMPARE(TextColor(form_->Row(TAlgorithm::Sha1).Edit), Red);
    form_->EditCompare()->setText(AbcMD5);
    QCOMPARE(TextColor(form_->Row(TAlgorithm::Sha1).Edit), Black);
    QCOMPARE(TextColor(form_->Row(TAlgorithm::Md5).Edit), Green);
    QCOMPARE(LogoIndex(), 1);

    form_->EditCompare()->clear();
    for (TCaseEdit* field : ResultFields())
        QCOMPARE(TextColor(field), Black);
    QCOMPARE(LogoIndex(), 0);
}

void CompareTest::paste_data()
{
    QTest::addColumn<bool>("offersText");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("groupIndex");
    QTest::addColumn<QString>("reference"); // EditCompare afterwards
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("logo");

    QTest::newRow("0X, CRC-32 and a line break")
        << true << QStringLiteral("0X352441C2\r\n") << 2 << QStringLiteral("3524 41c2") << 0 << 1;
    QTest::newRow("0x, spaced MD5 among tabs")
        << true << QStringLiteral("\t 0x9001 5098 3cd2 4fb0 d696 3f7d 28e1 7f72 \t") << 3
        << Grouped(AbcMD5, 8) << 0 << 1;
    QTest::newRow("a differing SHA-1, ungrouped")
        << true << QString(AbcSHA1).replace(0, 1, QLatin1Char('b')) << 0
        << QString(AbcSHA1).replace(0, 1, QLatin1Char('b')) << 0 << 2;
    QTest::newRow("a tab inside") << true << QStringLiteral("3524\t41c2") << 2 << QStringLiteral("ab") << 1
                                  << 0;
    QTest::newRow("a label") << true << QStringLiteral("CRC32 : 352441c2") << 2 << QStringLiteral("ab") << 1
                             << 0;
    QTest::newRow("only white space")
        << true << QStringLiteral(" \r\n") << 2 << QStringLiteral("ab") << 1 << 0;
    QTest::newRow("no text offered") << false << QString() << 2 << QStringLiteral("ab") << 0 << 0;
}

void CompareTest::paste()
{
    QFETCH(bool, offersText);
    QFETCH(QString, clipboard);
    QFETCH(int, groupIndex);
    QFETCH(QString, reference);
    QFETCH(int, beeps);
    QFETCH(int, logo);

    ShowAbcDigests();
    form_->GRP_Groups()->setItemIndex(groupIndex);
    form_->EditCompare()->setText(QStringLiteral("ab"));
    auto* offered = new QMimeData;
    if (offersText)
        offered->setText(clipboard);
    else
        offered->setData(QStringLiteral("application/octet-stream"), "352441c2");
    QGuiApplication::clipboard()->setMimeData(offered);

    QTest::mouseClick(form_->BTN_PasteCompare(), Qt::LeftButton);
    QCOMPARE(form_->EditCompare()->text(), reference);
    QCOMPARE(feedback_->beeps, beeps);
    QCOMPARE(LogoIndex(), logo);
}

void CompareTest::newFileTurnsGreyAndEachFinishedJobIsCompared()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (QCheckBox* box : {form_->Row(TAlgorithm::Crc32).Check, form_->Row(TAlgorithm::Md5).Check,
                           form_->Row(TAlgorithm::Sha1).Check, form_->Row(TAlgorithm::Sha256).Check,
                           form_->Row(TAlgorithm::Sha512).Check})
        box->setChecked(box == form_->Row(TAlgorithm::Md5).Check ||
                        box == form_->Row(TAlgorithm::Sha1).Check);
    QFile plain(folder.filePath(QStringLiteral("abc.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("abc") == 3);
    plain.close();
    form_->CurrentFile = QFile::encodeName(plain.fileName());
    form_->ProcessFile(form_->CurrentFile);
    QTRY_VERIFY_WITH_TIMEOUT(form_->JobsIdle(), kJobTimeoutMs);
    form_->EditCompare()->setText(AbcSHA1);
    QCOMPARE(TextColor(form_->Row(TAlgorithm::Sha1).Edit), Green);
    QCOMPARE(LogoIndex(), 1);

    // A new file whose job waits for its input (one job: readers of a FIFO share its bytes).
    // The marks are gone before any result.
    form_->Row(TAlgorithm::Sha1).Check->setChecked(false);
    HeldFifo fifo(folder.filePath(QStringLiteral("held")));
    QVERIFY(fifo.IsOpen());
    form_->CurrentFile = fifo.Path();
    form_->ProcessFile(fifo.Path());
    QVERIFY(!form_->JobsIdle());
    QCOMPARE(TextColor(form_->Row(TAlgorithm::Sha1).Edit), Black);
    QCOMPARE(LogoIndex(), 0);

    // The paste works while the jobs run; the running text is of another length and marks nothing.
    QGuiApplication::clipboard()->setText(AbcMD5.toUpper());
    QTest::mouseClick(form_->BTN_PasteCompare(), Qt::LeftButton);
    QCOMPARE(form_->EditCompare()->text(), AbcMD5);
    QCOMPARE(LogoIndex(), 0);

    // The job compares as it finishes.
    QTRY_VERIFY_WITH_TIMEOUT(fifo.ReaderOpened(), kJobTimeoutMs);
    fifo.Feed("abc");
    fifo.Close();
    QTRY_VERIFY_WITH_TIMEOUT(form_->JobsIdle(), kJobTimeoutMs);
    QCOMPARE(form_->Row(TAlgorithm::Md5).Edit->text(), AbcMD5);
    QCOMPARE(TextColor(form_->Row(TAlgorithm::Md5).Edit), Green);
    QCOMPARE(LogoIndex(), 1);
    QCOMPARE(feedback_->beeps, 0);
}

QTEST_MAIN(CompareTest)
#include "tst_Compare.moc"
