// Signed checksum lists beside a taken file, in the real window: each signature state in the reference's
// note, the signer in a green's verdict, the seal, and a bad signature that fills nothing.
#include "CaseEdit.h"
#include "Feedback.h"
#include "ListSignature.h"
#include "MainForm.h"
#include "QuorvelThread.h"
#include "ShownText.h"
#include "ValidateEdit.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace window_test;

namespace {

const QColor Green(0, 128, 0);

bool IsGreen(const QLineEdit* field)
{
    return field->palette().color(QPalette::Text) == Green;
}

// The throwaway keys of signing-keys.sh: made once, the keyring as the user's own (GNUPGHOME).
class TestKeys
{
public:
    bool Make()
    {
        if (!dir_.isValid() || Run({QStringLiteral("make"), dir_.path()}) != 0)
            return false;
        qputenv("GNUPGHOME", QFile::encodeName(dir_.path() + QStringLiteral("/keyring")));
        // The test publishers table, whose keyring line gives the publishers' keys.
        qputenv("QUORVEL_PUBLISHERS", QFile::encodeName(dir_.path() + QStringLiteral("/publishers")));
        return true;
    }
    void Stop() { Run({QStringLiteral("stop"), dir_.path()}); }

    // The signature of in by the key of that role, written to out; mode: "detach-sign" or "clearsign".
    bool Sign(const QString& role, const QString& mode, const QString& in, const QString& out)
    {
        return Run({QStringLiteral("sign"), dir_.path(), role, mode, in, out}) == 0;
    }

    // A key file of the fixtures (release.asc, stranger.asc), to put beside a download.
    QString KeyFile(const QString& name) const { return dir_.filePath(name); }

    QString Fingerprint(const QString& role)
    {
        QProcess process;
        process.start(QStringLiteral(QUORVEL_SIGNING_KEYS),
                      {QStringLiteral("fingerprint"), dir_.path(), role});
        process.waitForFinished(60000);
        return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
    }

private:
    static int Run(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral(QUORVEL_SIGNING_KEYS), arguments);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }

    QTemporaryDir dir_;
};

} // namespace

class SignedListsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signatureStates_data();
    void signatureStates();
    void signedAndUnsignedDisagreeing();
    void gnupgThatHangsIsSaidAsSuchAndTheNextFileIsFound();
    void theFilesOwnSignatureIsCheckedWithTheJobs();
    void theFilesOwnSignatureIsSaidWhileAJobStillReads();

private:
    QByteArray Folder() const { return QFile::encodeName(folder_->path()) + '/'; }
    void Take(const QByteArray& name);

    TestKeys keys_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<RecordingFeedback> feedback_;
    std::unique_ptr<TMainForm> form_;
};

void SignedListsTest::initTestCase()
{
    QVERIFY(keys_.Make());
}

void SignedListsTest::cleanupTestCase()
{
    keys_.Stop();
}

void SignedListsTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    OpenFreshWindow(feedback_, form_);
    form_->Row(TAlgorithm::Crc32).Check->setChecked(false);
    form_->Row(TAlgorithm::Sha256).Check->setChecked(true);
}

void SignedListsTest::cleanup()
{
    QVERIFY(CloseWindowAfterJobs(feedback_, form_));
    folder_.reset();
}

void SignedListsTest::Take(const QByteArray& name)
{
    QVERIFY(WriteRaw(Folder() + name, "abc"));
    form_->ChooseFile = [path = QFile::decodeName(Folder() + name)](const QString&) { return path; };
    form_->BTN_OpenFileNameClick();
    QVERIFY(QTest::qWaitFor([&] { return form_->JobsIdle(); }, kJobTimeoutMs));
}

void SignedListsTest::signatureStates_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("signatureName"); // empty: clearsigned inside the list
    QTest::addColumn<QString>("listName");
    QTest::addColumn<bool>("alteredAfterSigning");
    QTest::addColumn<bool>("green"); // and filled: a list that must not be trusted fills nothing
    QTest::addColumn<bool>("seal");
    QTest::addColumn<QString>("noteHas");
    QTest::addColumn<QString>("lineHas");
    QTest::addColumn<QString>("keyFileBeside"); // a key file of the fixtures put beside the list
    QTest::newRow("certified, detached .sign")
        << "certified"
        << "SHA256SUMS.sign"
        << "SHA256SUMS" << false << true << true << "clé certifiée, empreinte "
        << "SHA-256 : identique à SHA256SUMS, signée par Publisher Certified <certified@example.org> (clé "
           "certifiée)"
        << QString();
    QTest::newRow("certified, clearsigned")
        << "certified"
        << ""
        << "abc-CHECKSUM" << false << true << true << "clé certifiée, empreinte "
        << "signée par Publisher Certified" << QString();
    QTest::newRow("unknown key, detached .gpg: no seal")
        << "uncertified"
        << "SHA256SUMS.gpg"
        << "SHA256SUMS" << false << true << false
        << "comparez cette empreinte avec celle que l'éditeur publie sur sa page"
        << "mais la liste est signée par une clé inconnue : aucun sceau" << QString();
    QTest::newRow("look-alike of a publisher's name: unknown, no seal")
        << "lookalike"
        << "SHA256SUMS.sign"
        << "SHA256SUMS" << false << true << false << "Signée par une clé inconnue qui se dit Debian CD"
        << "clé inconnue : aucun sceau" << QString();
    QTest::newRow("key not in the keyring, detached .sig")
        << "missing"
        << "SHA256SUMS.sig"
        << "SHA256SUMS" << false << true << false << "comparez ensuite son empreinte"
        << "la clé qui a signé la liste est absente : aucun sceau" << QString();
    QTest::newRow("expired key, detached .asc")
        << "expired"
        << "SHA256SUMS.asc"
        << "SHA256SUMS" << false << true << false << "cette clé a expiré"
        << "la clé qui a signé la liste a expiré : aucun sceau" << QString();
    QTest::newRow("revoked key: loud, nothing filled")
        << "revoked"
        << "SHA256SUMS.sign"
        << "SHA256SUMS" << false << false << false << "La clé qui a signé SHA256SUMS a été révoquée"
        << "La clé qui a signé SHA256SUMS a été révoquée : rien n'a été rempli, ne vous fiez pas à ce "
           "fichier"
        << QString();
    QTest::newRow("bad: the list changed after it was signed")
        << "certified"
        << "SHA256SUMS.sign"
        << "SHA256SUMS" << true << false << false
        << "n'est pas valide : la liste a été modifiée après sa signature"
        << "La signature de SHA256SUMS n'est pas valide : la liste a été modifiée après sa signature"
        << QString();
    QTest::newRow("bad: a clearsigned list changed after it was signed")
        << "certified"
        << ""
        << "abc-CHECKSUM" << true << false << false << "la liste a été modifiée après sa signature"
        << "La signature de abc-CHECKSUM n'est pas valide" << QString();
    // Trust from the publishers table, never from a name.
    QTest::newRow("official by the table")
        << "official"
        << "SHA256SUMS.sign"
        << "SHA256SUMS" << false << true << true << "clé officielle de Debian d'après la table des éditeurs"
        << "Image officielle : Debian" << QString();
    QTest::newRow("official by a subkey of a table key")
        << "subkeyed"
        << "SHA256SUMS.sig"
        << "SHA256SUMS" << false << true << true << "clé officielle de Subkeyed Project"
        << "Image officielle : Subkeyed Project" << QString();
    QTest::newRow("a release key certified by a master key, its key file beside the download")
        << "release"
        << "SHA256SUMS.sig"
        << "SHA256SUMS" << false << true << true << "clé officielle de Master Project"
        << "Image officielle : Master Project"
        << "release.asc";
    QTest::newRow("that release key without its key file: missing, no seal")
        << "release"
        << "SHA256SUMS.sig"
        << "SHA256SUMS" << false << true << false << "comparez cette empreinte"
        << "la clé qui a signé la liste est absente : aucun sceau" << QString();
    QTest::newRow("a key file beside the download in no table: unknown, no seal")
        << "stranger"
        << "SHA256SUMS.sig"
        << "SHA256SUMS" << false << true << false
        << "Signée par une clé inconnue qui se dit Publisher Stranger"
        << "clé inconnue : aucun sceau"
        << "stranger.asc";
}

void SignedListsTest::signatureStates()
{
    QFETCH(QString, role);
    QFETCH(QString, signatureName);
    QFETCH(QString, listName);
    QFETCH(bool, alteredAfterSigning);
    QFETCH(bool, green);
    QFETCH(bool, seal);
    QFETCH(QString, noteHas);
    QFETCH(QString, lineHas);
    QFETCH(QString, keyFileBeside);
    const QString folder = folder_->path() + QLatin1Char('/');
    const QByteArray line = "SHA256 (abc.iso) = " + AbcSHA256.toLatin1() + "\n";
    QVERIFY(WriteRaw(QFile::encodeName(folder + listName), line));
    if (signatureName.isEmpty()) {
        QVERIFY(keys_.Sign(role, QStringLiteral("clearsign"), folder + listName, folder + listName + ".asc"));
        QVERIFY(QFile::remove(folder + listName));
        QVERIFY(QFile::rename(folder + listName + ".asc", folder + listName));
    } else {
        QVERIFY(keys_.Sign(role, QStringLiteral("detach-sign"), folder + listName, folder + signatureName));
    }
    if (!keyFileBeside.isEmpty())
        QVERIFY(QFile::copy(keys_.KeyFile(keyFileBeside), folder + keyFileBeside));
    if (alteredAfterSigning) {
        QFile list(folder + listName);
        QVERIFY(list.open(QIODevice::ReadWrite));
        QByteArray text = list.readAll();
        // The same digest in upper case: the line still gives it, but the signed bytes changed.
        text.replace(AbcSHA256.toLatin1(), AbcSHA256.toUpper().toLatin1());
        QVERIFY(list.seek(0) && list.write(text) == text.size() && list.resize(text.size()));
    }
    Take("abc.iso");

    const QString note = form_->EditCompare()->accessibleDescription();
    QVERIFY2(note.contains(noteHas), qPrintable(note));
    QCOMPARE(form_->EditCompare()->text().isEmpty(), !green);
    QCOMPARE(IsGreen(form_->Row(TAlgorithm::Sha256).Edit), green);
    // Green, or loud: a list that must not be trusted turns the logo red, whatever the results.
    QCOMPARE(form_->ImgLogo()->pixmap().toImage() == form_->ImageList1.at(green ? 1 : 2).toImage(), true);
    const QString said = form_->LBL_Verdict()->accessibleName();
    QVERIFY2(said.contains(lineHas), qPrintable(said));
    QCOMPARE(form_->LBL_Verdict()->toolTip(), PlainToolTip(said));
    QCOMPARE(form_->EditCompare()->sealed(), seal);
    const QString fingerprint =
        QString::fromStdString(GroupedFingerprint(keys_.Fingerprint(role).toStdString()));
    const bool namedInTheNote = !alteredAfterSigning && keyFileBeside != QLatin1String("release.asc") &&
                                (role == QLatin1String("certified") || role == QLatin1String("uncertified") ||
                                 role == QLatin1String("expired") || role == QLatin1String("revoked"));
    if (namedInTheNote) {
        QVERIFY2(note.contains(fingerprint), qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("<%1@example.org>").arg(role)), qPrintable(note));
    }
    // The signer goes with a signed green, in words a screen reader speaks too.
    const QString verdict = form_->ImgLogo()->accessibleName();
    QCOMPARE(verdict.contains(fingerprint), seal);
    QCOMPARE(form_->Row(TAlgorithm::Sha256).Edit->accessibleDescription().contains(fingerprint), seal);
}

void SignedListsTest::signedAndUnsignedDisagreeing()
{
    const QString folder = folder_->path() + QLatin1Char('/');
    QVERIFY(WriteRaw(Folder() + "SHA256SUMS", AbcSHA256.toLatin1() + "  abc.iso\n"));
    QVERIFY(keys_.Sign(QStringLiteral("certified"), QStringLiteral("detach-sign"), folder + "SHA256SUMS",
                       folder + "SHA256SUMS.sign"));
    QString other = AbcSHA256;
    other[0] = other.at(0) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    QVERIFY(WriteRaw(Folder() + "0-CHECKSUMS.txt", "\n\n" + other.toLatin1() + "  abc.iso\n"));
    Take("abc.iso");
    QCOMPARE(form_->EditCompare()->text(), QString());
    QCOMPARE(
        form_->EditCompare()->accessibleDescription(),
        QStringLiteral("Deux listes donnent des valeurs différentes pour ce fichier : SHA256SUMS, ligne 1 "
                       "(signée) et 0-CHECKSUMS.txt, ligne 3 (non signée) : rien n'a été rempli"));
    QVERIFY(!IsGreen(form_->Row(TAlgorithm::Sha256).Edit));
    QVERIFY(!form_->EditCompare()->sealed());
}

// A gpg that hangs as it starts (a hung home would): the window says GnuPG did not answer, never that the
// folder did not, the list's digests still count as an unsigned list's, and the next file's list is found.
void SignedListsTest::gnupgThatHangsIsSaidAsSuchAndTheNextFileIsFound()
{
    const QString folder = folder_->path() + QLatin1Char('/');
    QVERIFY(WriteRaw(Folder() + "SHA256SUMS", AbcSHA256.toLatin1() + "  abc.iso\n"));
    QVERIFY(keys_.Sign(QStringLiteral("certified"), QStringLiteral("detach-sign"), folder + "SHA256SUMS",
                       folder + "SHA256SUMS.sig"));
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    QVERIFY(WriteRaw(QFile::encodeName(bin.filePath(QStringLiteral("gpg"))), "#!/bin/sh\nexec sleep 600\n",
                     0755));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    Take("abc.iso");
    const QString note = form_->EditCompare()->accessibleDescription();
    QVERIFY2(note.contains(QStringLiteral("GnuPG n'a pas répondu à temps")), qPrintable(note));
    QVERIFY2(!note.contains(QStringLiteral("ne répond pas")), qPrintable(note));
    QVERIFY(!form_->EditCompare()->sealed());
    QVERIFY(form_->LBL_Verdict()->accessibleName().contains(QStringLiteral("GnuPG n'a pas répondu à temps")));

    // The worker is there for the next file, whose unsigned list is read at once.
    qputenv("PATH", path);
    restore.dismiss();
    QTemporaryDir next;
    QVERIFY(WriteRaw(QFile::encodeName(next.filePath(QStringLiteral("abc.iso"))), "abc"));
    QVERIFY(WriteRaw(QFile::encodeName(next.filePath(QStringLiteral("SHA256SUMS"))),
                     AbcSHA256.toLatin1() + "  abc.iso\n"));
    form_->ChooseFile = [&next](const QString&) { return next.filePath(QStringLiteral("abc.iso")); };
    form_->BTN_OpenFileNameClick();
    QVERIFY(QTest::qWaitFor([&] { return form_->JobsIdle(); }, kJobTimeoutMs));
    QCOMPARE(form_->EditCompare()->accessibleDescription(),
             QStringLiteral("SHA256SUMS, ligne 1\nListe non signée"));
    QVERIFY(IsGreen(form_->Row(TAlgorithm::Sha256).Edit));
}

void SignedListsTest::theFilesOwnSignatureIsCheckedWithTheJobs()
{
    // abc.iso.sig beside the image, as Arch Linux signs: by the table's key over the image, then over
    // other bytes (the image altered after signing).
    const QString image = QFile::decodeName(Folder() + "abc.iso");
    QVERIFY(WriteRaw(Folder() + "abc.iso", "abc"));
    QVERIFY(keys_.Sign(QStringLiteral("official"), QStringLiteral("detach-sign"), image,
                       image + QStringLiteral(".sig")));
    Take("abc.iso");
    QTRY_VERIFY_WITH_TIMEOUT(form_->FileSignatureIdle(), kJobTimeoutMs);
    const std::optional<TListSignature>& intact = form_->ReferenceSession().FileSignature;
    QVERIFY(intact.has_value());
    QCOMPARE(intact->State, TListSignatureState::Official);
    QCOMPARE(intact->Publisher, std::string("Debian"));
    QCOMPARE(intact->SignatureName, std::string("abc.iso.sig"));
    // No list beside it: the signature alone vouches for the bytes, and the window says whose they are.
    QCOMPARE(form_->LBL_Verdict()->accessibleName(), QStringLiteral("Image officielle : Debian"));
    QCOMPARE(form_->ImgLogo()->pixmap().toImage(), form_->ImageList1.at(1).toImage());
    QVERIFY(form_->EditCompare()->sealed());

    QVERIFY(WriteRaw(Folder() + "other", "abd"));
    QVERIFY(keys_.Sign(QStringLiteral("official"), QStringLiteral("detach-sign"),
                       QFile::decodeName(Folder() + "other"), image + QStringLiteral(".sig")));
    Take("abc.iso");
    QTRY_VERIFY_WITH_TIMEOUT(form_->FileSignatureIdle(), kJobTimeoutMs);
    const std::optional<TListSignature>& altered = form_->ReferenceSession().FileSignature;
    QVERIFY(altered.has_value());
    QCOMPARE(altered->State, TListSignatureState::Bad);
    // Loud: the logo red, no seal, nothing green, and the line says not to trust the file.
    QCOMPARE(form_->LBL_Verdict()->accessibleName(),
             QStringLiteral("La signature du fichier n'est pas valide : il a été modifié après sa signature, "
                            "ne vous y fiez pas"));
    QCOMPARE(form_->ImgLogo()->pixmap().toImage(), form_->ImageList1.at(2).toImage());
    QVERIFY(!form_->EditCompare()->sealed());
    QVERIFY(!IsGreen(form_->Row(TAlgorithm::Sha256).Edit));

    // A typed reference that matches the altered file changes nothing: its own signature says otherwise.
    form_->EditCompare()->setText(AbcSHA256);
    QVERIFY(!IsGreen(form_->Row(TAlgorithm::Sha256).Edit));
    QCOMPARE(form_->ImgLogo()->pixmap().toImage(), form_->ImageList1.at(2).toImage());
}

namespace {

// Holds every job after its first block until released.
struct HeldJobs
{
    QSemaphore released;

    static void AfterBlock(TReadWatch&, void* context)
    {
        static_cast<HeldJobs*>(context)->released.acquire();
    }
};

} // namespace

void SignedListsTest::theFilesOwnSignatureIsSaidWhileAJobStillReads()
{
    // The signature is about the bytes themselves: its outcome shows when it comes, the SHA-256 job
    // still held, and stays once the job ends. Weighed only when no job ran, an outcome handed over
    // inside the last completion handler's pump was never shown.
    const QString image = QFile::decodeName(Folder() + "abc.iso");
    QVERIFY(WriteRaw(Folder() + "abc.iso", "abc"));
    QVERIFY(WriteRaw(Folder() + "other", "abd"));
    QVERIFY(keys_.Sign(QStringLiteral("official"), QStringLiteral("detach-sign"),
                       QFile::decodeName(Folder() + "other"), image + QStringLiteral(".sig")));
    HeldJobs held;
    TDigestThread::SetBlockHookForTests(&HeldJobs::AfterBlock, &held);
    auto unhook = qScopeGuard([&held] {
        held.released.release(8);
        TDigestThread::SetBlockHookForTests(nullptr, nullptr);
    });
    form_->ChooseFile = [image](const QString&) { return image; };
    form_->BTN_OpenFileNameClick();
    QTRY_VERIFY_WITH_TIMEOUT(form_->FileSignatureIdle(), kJobTimeoutMs);
    QVERIFY(!form_->JobsIdle());
    const QString loud =
        QStringLiteral("La signature du fichier n'est pas valide : il a été modifié après sa "
                       "signature, ne vous y fiez pas");
    QCOMPARE(form_->LBL_Verdict()->accessibleName(), loud);
    QCOMPARE(form_->ImgLogo()->pixmap().toImage(), form_->ImageList1.at(2).toImage());

    held.released.release(8);
    QTRY_VERIFY_WITH_TIMEOUT(form_->JobsIdle(), kJobTimeoutMs);
    QCOMPARE(form_->LBL_Verdict()->accessibleName(), loud);
    QCOMPARE(form_->ImgLogo()->pixmap().toImage(), form_->ImageList1.at(2).toImage());
    QVERIFY(!IsGreen(form_->Row(TAlgorithm::Sha256).Edit));
}

QTEST_MAIN(SignedListsTest)
#include "tst_SignedLists.moc"
