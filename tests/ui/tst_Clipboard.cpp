// Clipboard export from the real window: one result per copy button and the whole report, byte for byte,
// on the platform's clipboard.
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
#include <memory>

using namespace quorvel;
using namespace window_test;

namespace {

QString Grouped(const QString& text, int width)
{
    QString grouped;
    for (qsizetype i = 0; i < text.size(); i += width)
        grouped += (i == 0 ? QString() : QStringLiteral(" ")) + text.mid(i, width);
    return grouped;
}

// Where the report's file comes from.
enum class Source
{
    Abc,          // a file holding "abc"
    Missing,      // a name that does not exist: every job fails
    FolderDropped // "abc" computed, then a folder dropped
};

} // namespace

Q_DECLARE_METATYPE(Source)

class ClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copyOneResult_data();
    void copyOneResult();
    void copyAllReport_data();
    void copyAllReport();

private:
    QList<QCheckBox*> Boxes() const
    {
        return {form_->Row(TAlgorithm::Crc32).Check, form_->Row(TAlgorithm::Md5).Check,
                form_->Row(TAlgorithm::Sha1).Check, form_->Row(TAlgorithm::Sha256).Check,
                form_->Row(TAlgorithm::Sha512).Check};
    }
    void TickOnly(const QList<int>& ticked);
    // Computes the ticked algorithms of a file and waits for every job.
    void Compute(const QByteArray& path, const QList<int>& algorithms);
    QByteArray AbcFile();

    QTemporaryDir folder_;
    std::unique_ptr<RecordingFeedback> feedback_;
    std::unique_ptr<TMainForm> form_;
};

void ClipboardTest::init()
{
    QVERIFY(folder_.isValid());
    OpenFreshWindow(feedback_, form_);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void ClipboardTest::cleanup()
{
    QVERIFY(CloseWindowAfterJobs(feedback_, form_));
}

void ClipboardTest::TickOnly(const QList<int>& ticked)
{
    for (qsizetype i = 0; i < Boxes().size(); ++i)
        Boxes().at(i)->setChecked(ticked.contains(static_cast<int>(i)));
}

void ClipboardTest::Compute(const QByteArray& path, const QList<int>& algorithms)
{
    form_->CurrentFile.clear();
    TickOnly(algorithms);
    form_->CurrentFile = path;
    form_->ProcessFile(path);
    QTRY_VERIFY_WITH_TIMEOUT(form_->JobsIdle(), kJobTimeoutMs);
}

QByteArray ClipboardTest::AbcFile()
{
    QFile file(folder_.filePath(QStringLiteral("abc.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write("abc") != 3)
        qFatal("cannot write the fixture");
    return QFile::encodeName(file.fileName());
}

void ClipboardTest::copyOneResult_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("groupIndex");
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("copied");

    QTest::newRow("SHA-256 in groups of 8 keeps seven spaces")
        << "BTN_CopySHA256" << 3 << false << false << Grouped(AbcSHA256, 8);
    QTest::newRow("SHA-256 in groups of 8 with Ctrl has none")
        << "BTN_CopySHA256" << 3 << false << true << AbcSHA256;
    QTest::newRow("CRC32 in upper case") << "BTN_CopyCRC32" << 0 << true << false << AbcCRC32.toUpper();
    QTest::newRow("MD5 in groups of 4") << "BTN_CopyMD5" << 2 << false << false << Grouped(AbcMD5, 4);
    QTest::newRow("SHA-1 upper, in pairs, with Ctrl")
        << "BTN_CopySHA1" << 1 << true << true << AbcSHA1.toUpper();
    QTest::newRow("SHA-512 as shown") << "BTN_CopySHA512" << 0 << false << false << AbcSHA512;
}

void ClipboardTest::copyOneResult()
{
    QFETCH(QString, button);
    QFETCH(int, groupIndex);
    QFETCH(bool, upperCase);
    QFETCH(bool, ctrl);
    QFETCH(QString, copied);

    form_->GRP_Groups()->setItemIndex(groupIndex);
    form_->CHK_Maj()->setChecked(upperCase);
    Compute(AbcFile(), {0, 1, 2, 3, 4});
    form_->CtrlKeyDown = ctrl;
    auto* copy = form_->findChild<TSpeedButton*>(button);
    QVERIFY(copy != nullptr && copy->isEnabled());
    QTest::mouseClick(copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void ClipboardTest::copyAllReport_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<QList<int>>("computed");
    QTest::addColumn<QList<int>>("ticked"); // at the moment of the copy
    QTest::addColumn<int>("groupIndex");
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("ctrl");
    // {folder} and {info} stand for the fixture's folder (with its separator) and the information line.
    QTest::addColumn<QStringList>("lines");

    const QStringList head = {"Quorvel 1.3.0.0", "", "Dossier  : {folder}", "Fichier  : abc.txt",
                              "         : {info}"};
    QTest::newRow("three ticked and a reference")
        << Source::Abc << QList<int>{0, 1, 3} << QList<int>{0, 1, 3} << 0 << false << AbcCRC32 << false
        << head + QStringList{"", "CRC32    : " + AbcCRC32, "MD5      : " + AbcMD5, "SHA-256  : " + AbcSHA256,
                              "", "Comparer : " + AbcCRC32};
    QTest::newRow("none ticked and a reference")
        << Source::Abc << QList<int>{1} << QList<int>{} << 0 << false << AbcMD5 << false
        << head + QStringList{"", "", "Comparer : " + AbcMD5};
    QTest::newRow("no reference ends after the last value")
        << Source::Abc << QList<int>{2, 4} << QList<int>{2, 4} << 0 << false << QString() << false
        << head + QStringList{"", "SHA-1    : " + AbcSHA1, "SHA-512  : " + AbcSHA512};
    QTest::newRow("nothing ticked and no reference ends with a line break")
        << Source::Abc << QList<int>{0} << QList<int>{} << 0 << false << QString() << false
        << head + QStringList{""};
    QTest::newRow("an unticked result gives no line")
        << Source::Abc << QList<int>{0, 1} << QList<int>{1} << 0 << false << QString() << false
        << head + QStringList{"", "MD5      : " + AbcMD5};
    QTest::newRow("groups of 4 as shown")
        << Source::Abc << QList<int>{0, 1} << QList<int>{0, 1} << 2 << false << QStringLiteral("3524 41c2")
        << false
        << head + QStringList{"", "CRC32    : 3524 41c2", "MD5      : " + Grouped(AbcMD5, 4), "",
                              "Comparer : 3524 41c2"};
    QTest::newRow("Ctrl held removes the spaces")
        << Source::Abc << QList<int>{0, 1} << QList<int>{0, 1} << 1 << false << QStringLiteral("35 24 41 c2")
        << true
        << head + QStringList{"", "CRC32    : " + AbcCRC32, "MD5      : " + AbcMD5, "",
                              "Comparer : " + AbcCRC32};
    QTest::newRow("upper-case mode") << Source::Abc << QList<int>{0, 3} << QList<int>{0, 3} << 0 << true
                                     << AbcCRC32 << false
                                     << head + QStringList{"", "CRC32    : " + AbcCRC32.toUpper(),
                                                           "SHA-256  : " + AbcSHA256.toUpper(), "",
                                                           "Comparer : " + AbcCRC32.toUpper()};
    QTest::newRow("failed jobs give their failure text")
        << Source::Missing << QList<int>{0, 2} << QList<int>{0, 2} << 0 << false << QString() << false
        << QStringList{
               "Quorvel 1.3.0.0",   "", "Dossier  : {folder}",          "Fichier  : missing.bin",
               "         : {info}", "", "CRC32    : Erreur IOResult 2", "SHA-1    : Erreur IOResult 2"};
    QTest::newRow("a folder dropped after the results")
        << Source::FolderDropped << QList<int>{0} << QList<int>{0} << 0 << false << QString() << false
        << QStringList{"Quorvel 1.3.0.0",   "", "Dossier  : {folder}",   "Fichier  : dropped",
                       "         : {info}", "", "CRC32    : " + AbcCRC32};
}

void ClipboardTest::copyAllReport()
{
    QFETCH(Source, source);
    QFETCH(QList<int>, computed);
    QFETCH(QList<int>, ticked);
    QFETCH(int, groupIndex);
    QFETCH(bool, upperCase);
    QFETCH(QString, reference);
    QFETCH(bool, ctrl);
    QFETCH(QStringList, lines);

    form_->GRP_Groups()->setItemIndex(groupIndex);
    form_->CHK_Maj()->setChecked(upperCase);
    const QByteArray file = source == Source::Missing
                                ? QFile::encodeName(folder_.filePath(QStringLiteral("missing.bin")))
                                : AbcFile();
    Compute(file, computed);
    const QString info = form_->LabelFileInfo()->text();
    QVERIFY(!info.isEmpty());
    if (source == Source::FolderDropped) {
        QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("dropped")));
        QMimeData drop;
        drop.setUrls({QUrl::fromLocalFile(folder_.filePath(QStringLiteral("dropped")))});
        form_->TakeDroppedFiles(drop);
        QVERIFY(form_->JobsIdle());
    }
    TickOnly(ticked);
    form_->EditCompare()->setText(reference);
    form_->CtrlKeyDown = ctrl;
    QVERIFY(form_->BTN_CopyAll()->isEnabled() || source == Source::Missing);

    form_->BTN_CopyAllClick();
    const QString expected = lines.join(QStringLiteral("\r\n"))
                                 .replace(QStringLiteral("{folder}"), folder_.path() + QLatin1Char('/'))
                                 .replace(QStringLiteral("{info}"), info);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
}

QTEST_MAIN(ClipboardTest)
#include "tst_Clipboard.moc"
