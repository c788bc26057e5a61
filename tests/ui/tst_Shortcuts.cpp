// The keyboard's way to the buttons: each shortcut does what a click on its button does, a greyed button
// refuses its shortcut, and shortcuts copy the values as shown (the Ctrl of the shortcut is not a choice).
#include "CaseEdit.h"
#include "FieldColor.h"
#include "SpeedButton.h"
#include "ValidateEdit.h"
#include "WindowTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;
using namespace window_test;

class ShortcutsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tooltipsNameTheirKeys();
    void greyedButtonsRefuseTheirShortcuts();
    void openComputeCopyPasteAndRecalculateFromTheKeyboard();
    void ctrlClickStillCopiesWithoutSpaces();
    void pinAndQuitFromTheKeyboard();

private:
    // Holds Ctrl, presses and releases key with it, then lets Ctrl go: what a user's fingers do.
    void PressWithCtrl(Qt::Key key, Qt::KeyboardModifiers more = Qt::NoModifier);
    void TakeAbcFile();
    // Keys go where the desktop sends them: to the focused control.
    QWidget* KeyTarget() const
    {
        return QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : form_.get();
    }

    std::unique_ptr<RecordingFeedback> feedback_;
    std::unique_ptr<TMainForm> form_;
    QTemporaryDir folder_;
};

void ShortcutsTest::init()
{
    OpenFreshWindow(feedback_, form_);
    for (QCheckBox* box : {form_->Row(TAlgorithm::Md5).Check, form_->Row(TAlgorithm::Sha1).Check,
                           form_->Row(TAlgorithm::Sha256).Check, form_->Row(TAlgorithm::Sha512).Check})
        box->setChecked(true);
    // Groups of 8: a value copied as shown holds spaces.
    form_->GRP_Groups()->setItemIndex(3);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void ShortcutsTest::cleanup()
{
    QVERIFY(CloseWindowAfterJobs(feedback_, form_));
}

void ShortcutsTest::PressWithCtrl(Qt::Key key, Qt::KeyboardModifiers more)
{
    QWidget* target = KeyTarget();
    QTest::keyPress(target, Qt::Key_Control, Qt::ControlModifier);
    if (more.testFlag(Qt::ShiftModifier))
        QTest::keyPress(target, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(target, key, Qt::ControlModifier | more);
    if (more.testFlag(Qt::ShiftModifier))
        QTest::keyRelease(target, Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyRelease(target, Qt::Key_Control, Qt::NoModifier);
}

void ShortcutsTest::TakeAbcFile()
{
    const QString path = folder_.filePath(QStringLiteral("abc.txt"));
    QVERIFY(WriteRaw(QFile::encodeName(path), "abc"));
    QString askedFrom;
    form_->ChooseFile = [&](const QString& start) {
        askedFrom = start;
        return path;
    };
    PressWithCtrl(Qt::Key_O);
    QTRY_COMPARE_WITH_TIMEOUT(Shown(form_->Row(TAlgorithm::Sha512).Edit), AbcSHA512, kJobTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(form_->JobsIdle(), kJobTimeoutMs);
    form_->ChooseFile = nullptr;
}

void ShortcutsTest::tooltipsNameTheirKeys()
{
    const QList<QPair<TSpeedButton*, const char*>> shown = {
        {form_->BTN_OpenFileName(), "Sélectionner un fichier (Ctrl+O)"},
        {form_->BTN_CopyAll(), "Copier tout (Ctrl+Maj+C)"},
        {form_->Row(TAlgorithm::Crc32).Copy, "Copier CRC32 (Ctrl+1)"},
        {form_->Row(TAlgorithm::Md5).Copy, "Copier MD5 (Ctrl+2)"},
        {form_->Row(TAlgorithm::Sha1).Copy, "Copier SHA-1 (Ctrl+3)"},
        {form_->Row(TAlgorithm::Sha256).Copy, "Copier SHA-256 (Ctrl+4)"},
        {form_->Row(TAlgorithm::Sha512).Copy, "Copier SHA-512 (Ctrl+5)"},
        {form_->BTN_PasteCompare(), "Coller un hash et comparer (Ctrl+Maj+V)"},
        {form_->BTN_Calculate(), "Recalculer les hashs sélectionnés (F5)"},
        {form_->BTN_Stop(), "Arrêter tous les calculs en cours (Échap)"},
        {form_->BTN_Top(), "Fixer au premier plan (Ctrl+T)"},
    };
    for (const auto& [button, hint] : shown)
        QCOMPARE(form_->ShownHint(button), QString::fromUtf8(hint));
    // The hints themselves stay the designed texts, which the catalogue translates whole.
    QCOMPARE(form_->BTN_CopyAll()->toolTip(), QStringLiteral("Copier tout"));
    QVERIFY(form_->BTN_Close()->toolTip().isEmpty());
    QCOMPARE(form_->BTN_Close()->accessibleDescription(), QStringLiteral("Ctrl+Q"));
}

void ShortcutsTest::greyedButtonsRefuseTheirShortcuts()
{
    // No file yet: the copy buttons and Recalculer are greyed, and so are their keys.
    PressWithCtrl(Qt::Key_C, Qt::ShiftModifier);
    PressWithCtrl(Qt::Key_1);
    QTest::keyClick(form_.get(), Qt::Key_F5);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(feedback_->beeps, 0);
    QVERIFY(form_->Row(TAlgorithm::Crc32).Edit->text().isEmpty());
}

void ShortcutsTest::openComputeCopyPasteAndRecalculateFromTheKeyboard()
{
    TakeAbcFile();
    if (QTest::currentTestFailed())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();

    // Ctrl+1 to Ctrl+5 copy each field as it is shown, group spaces included.
    const QList<QPair<Qt::Key, TCaseEdit*>> copies = {
        {Qt::Key_1, form_->Row(TAlgorithm::Crc32).Edit},  {Qt::Key_2, form_->Row(TAlgorithm::Md5).Edit},
        {Qt::Key_3, form_->Row(TAlgorithm::Sha1).Edit},   {Qt::Key_4, form_->Row(TAlgorithm::Sha256).Edit},
        {Qt::Key_5, form_->Row(TAlgorithm::Sha512).Edit},
    };
    for (const auto& [key, field] : copies) {
        PressWithCtrl(key);
        QCOMPARE(clipboard->text(), field->text());
    }
    QVERIFY(form_->Row(TAlgorithm::Sha256).Edit->text().contains(QLatin1Char(' ')));

    // Ctrl+Shift+C copies the report, values as shown.
    PressWithCtrl(Qt::Key_C, Qt::ShiftModifier);
    QVERIFY(clipboard->text().startsWith(QStringLiteral("Quorvel")));
    QVERIFY(clipboard->text().contains(form_->Row(TAlgorithm::Sha256).Edit->text()));

    // Ctrl+Shift+V pastes into the reference and compares, also with the focus in the reference field.
    form_->EditCompare()->setFocus();
    clipboard->setText(AbcSHA256.toUpper());
    PressWithCtrl(Qt::Key_V, Qt::ShiftModifier);
    QCOMPARE(RemoveChar(form_->EditCompare()->text(), GroupSeparator), AbcSHA256);
    QCOMPARE(FieldFontColor(form_->Row(TAlgorithm::Sha256).Edit), FieldGreen);

    // F5 computes again: a field spoiled by hand shows the digest once more.
    form_->Row(TAlgorithm::Md5).Edit->setText(QStringLiteral("spoiled"));
    QTest::keyClick(form_.get(), Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(Shown(form_->Row(TAlgorithm::Md5).Edit), AbcMD5, kJobTimeoutMs);
}

void ShortcutsTest::ctrlClickStillCopiesWithoutSpaces()
{
    TakeAbcFile();
    if (QTest::currentTestFailed())
        return;
    QTest::keyPress(KeyTarget(), Qt::Key_Control, Qt::ControlModifier);
    form_->Row(TAlgorithm::Sha256).Copy->click();
    QTest::keyRelease(KeyTarget(), Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), AbcSHA256);
}

void ShortcutsTest::pinAndQuitFromTheKeyboard()
{
    QVERIFY(!Settings.CTRLTOP);
    PressWithCtrl(Qt::Key_T);
    QVERIFY(Settings.CTRLTOP);
    QVERIFY(form_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    PressWithCtrl(Qt::Key_T);
    QVERIFY(!Settings.CTRLTOP);
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));

    PressWithCtrl(Qt::Key_Q);
    QTRY_VERIFY(!form_->isVisible());
}

QTEST_MAIN(ShortcutsTest)
#include "tst_Shortcuts.moc"
