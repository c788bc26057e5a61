// Slow: a sparse file past 4 GiB through the real window. Its size text and its digests, held against
// coreutils: byte counts past 32 bits must reach the size, the read loop and the digests' length fields.
#include "CaseEdit.h"
#include "Feedback.h"
#include "Hash.h"
#include "MainForm.h"
#include "Settings.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace window_test;

namespace {

constexpr qint64 kSize = (4LL << 30) + 12345;

// The digest as a coreutils tool prints it, empty when it cannot be run.
QString CoreutilsDigest(const QString& tool, const QByteArray& path)
{
    QProcess process;
    process.start(tool, {QStringLiteral("--"), QFile::decodeName(path)});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return {};
    return QString::fromLatin1(process.readAllStandardOutput().split(' ').constFirst());
}

} // namespace

class HostileLargeFileTest : public QObject
{
    Q_OBJECT

private slots:
    void sparseFilePastFourGiB();
};

void HostileLargeFileTest::sparseFilePastFourGiB()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("big.bin")));
    // Zeros with a few bytes of data at the very end, past the 4 GiB mark.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::pwrite(fd, "tail", 4, kSize - 4), 4);
    ::close(fd);

    Settings = SettingsValues{};
    RecordingFeedback feedback;
    TMainForm form;
    form.Row(TAlgorithm::Crc32).Check->setChecked(false);
    form.Row(TAlgorithm::Md5).Check->setChecked(true);
    form.Row(TAlgorithm::Sha1).Check->setChecked(true);
    form.ProcessFile(path);
    QVERIFY2(form.LabelFileInfo()->text().startsWith(QStringLiteral("4 294 979 641 octets")),
             qPrintable(form.LabelFileInfo()->text()));
    QVERIFY(QTest::qWaitFor([&] { return form.JobsIdle(); }, 15 * 60 * 1000));

    const QString md5 = CoreutilsDigest(QStringLiteral("md5sum"), path);
    const QString sha1 = CoreutilsDigest(QStringLiteral("sha1sum"), path);
    QCOMPARE(md5.size(), 32);
    QCOMPARE(sha1.size(), 40);
    QCOMPARE(Shown(form.Row(TAlgorithm::Md5).Edit), md5);
    QCOMPARE(Shown(form.Row(TAlgorithm::Sha1).Edit), sha1);
    form.show();
    QVERIFY(form.close());
}

QTEST_MAIN(HostileLargeFileTest)
#include "tst_HostileLargeFile.moc"
