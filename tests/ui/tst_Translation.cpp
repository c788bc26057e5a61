// The window under a translation catalogue: designed texts, string-table texts and the texts set later all
// come out translated; a catalogue that is not UTF-8 is refused and everything stays French; Qt's own texts
// and the file type names follow the interface's language.
#include "../platform/TestCatalogues.h"
#include "CaseEdit.h"
#include "DigestText.h"
#include "Feedback.h"
#include "FileFacts.h"
#include "MainForm.h"
#include "RadioGroup.h"
#include "Settings.h"
#include "SpeedButton.h"
#include "StringTable.h"
#include "Systeme.h"
#include "Translation.h"
#include "ValidateEdit.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace quorvel;

namespace {

// French text and its stand-in translation, one per kind of place a text reaches the window from.
const QList<QPair<const char*, const char*>> kEntries = {
    {"Quitter", "Quit"},                      // button caption from the string table
    {"Afficher en gras", "Show in bold"},     // hint from the string table
    {"Groupes", "Groups"},                    // group title from the string table
    {"Fixer au premier plan", "Keep on top"}, // hint set by the stay-on-top switch
    {"MD5", "MD5 (zz)"},                      // designed check box caption
    {"0", "none"},                            // designed radio item
    {"Ce programme nécessite Windows NT ou ultérieur", "Needs a newer system"},
    {"Calcul en cours...", "working (zz)"}, // fixed texts of a file on display
    {"Quorvel : ", "Quorvel (zz): "},
    {"Erreur IOResult ", "Failure (zz) "},
};

QByteArray PoText(const QByteArray& charset)
{
    QByteArray po = test::PoHeader(charset);
    for (const auto& [french, translated] : kEntries) {
        po += "msgid \"" + QByteArray(french) + "\"\nmsgstr \"" + QByteArray(translated) + "\"\n\n";
    }
    return po;
}

} // namespace

class TranslationTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void catalogueChosenOnTheCommandLineTranslatesTheWindow();
    void catalogueWithoutUtf8IsRefusedAndTheWindowStaysFrench();
    void fixedTextsOfAFileOnDisplayAreTranslated();
    void qtTextsFollowTheInterfaceLanguage_data();
    void qtTextsFollowTheInterfaceLanguage();

private:
    // Compiles the entries into the catalogue of language "zz" beside the stand-in program folder.
    void InstallCatalogue(const QByteArray& charset) const;
    QStringList Arguments() const { return {QStringLiteral("quorvel"), QStringLiteral("/ZZ")}; }

    std::unique_ptr<QTemporaryDir> folder_;
};

void TranslationTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    OverrideAppDirectory(folder_->path());
    Settings = SettingsValues{};
}

void TranslationTest::cleanup()
{
    StopTranslation();
    OverrideAppDirectory(QString());
    folder_.reset();
}

void TranslationTest::InstallCatalogue(const QByteArray& charset) const
{
    const QString complaint = test::CompileCatalogue(
        PoText(charset), QDir(folder_->path()).filePath(QStringLiteral("locale/zz/LC_MESSAGES/default.mo")));
    QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
}

void TranslationTest::catalogueChosenOnTheCommandLineTranslatesTheWindow()
{
    InstallCatalogue("UTF-8");
    RecordingFeedback feedback;
    QVERIFY(StartTranslation(Arguments(), folder_->path()));
    QVERIFY(feedback.messages.isEmpty());

    QCOMPARE(LoadStr(strings::NeedsNT), QStringLiteral("Needs a newer system"));
    TMainForm form;
    QCOMPARE(form.BTN_Close()->text(), QStringLiteral("Quit"));
    QCOMPARE(form.CHK_Bold()->toolTip(), QStringLiteral("Show in bold"));
    QCOMPARE(form.GRP_Groups()->title().trimmed(), QStringLiteral("Groups"));
    QCOMPARE(form.BTN_Top()->toolTip(), QStringLiteral("Keep on top"));
    QCOMPARE(form.Row(TAlgorithm::Md5).Check->text(), QStringLiteral("MD5 (zz)"));
    QCOMPARE(form.GRP_Groups()->button(0)->text(), QStringLiteral("none"));
    // Texts the catalogue does not hold stay as designed.
    QCOMPARE(form.BTN_Stop()->text(), QStringLiteral("Arrêter"));
    QCOMPARE(form.Row(TAlgorithm::Sha1).Check->text(), QStringLiteral("SHA-1"));
}

void TranslationTest::catalogueWithoutUtf8IsRefusedAndTheWindowStaysFrench()
{
    InstallCatalogue("ISO-8859-1");
    RecordingFeedback feedback;
    QVERIFY(!StartTranslation(Arguments(), folder_->path()));
    QCOMPARE(feedback.messages.size(), 1);
    QVERIFY2(feedback.messages.first().startsWith(QStringLiteral("Localization problem: ")),
             qPrintable(feedback.messages.first()));

    QCOMPARE(LoadStr(strings::NeedsNT), QStringLiteral("Ce programme nécessite Windows NT ou ultérieur"));
    TMainForm form;
    QCOMPARE(form.BTN_Close()->text(), QStringLiteral("Quitter"));
    QCOMPARE(form.CHK_Bold()->toolTip(), QStringLiteral("Afficher en gras"));
    QCOMPARE(form.BTN_Top()->toolTip(), QStringLiteral("Fixer au premier plan"));
    QCOMPARE(form.Row(TAlgorithm::Md5).Check->text(), QStringLiteral("MD5"));
    QCOMPARE(form.GRP_Groups()->button(0)->text(), QStringLiteral("0"));
}

void TranslationTest::fixedTextsOfAFileOnDisplayAreTranslated()
{
    InstallCatalogue("UTF-8");
    RecordingFeedback feedback;
    QVERIFY(StartTranslation(Arguments(), folder_->path()));
    const QString path = QDir(folder_->path()).filePath(QStringLiteral("abc.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("abc") == 3);
    file.close();

    Settings = SettingsValues{}; // CRC-32 alone is ticked
    TMainForm form;
    form.ProcessFile(QFile::encodeName(path));
    // The job's end reaches the window through its event loop, which has not run yet.
    QCOMPARE(form.Row(TAlgorithm::Crc32).Edit->text(), QStringLiteral("working (zz)"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Quorvel (zz): ") + folder_->path() + QLatin1Char('/'));
    QTRY_VERIFY_WITH_TIMEOUT(form.JobsIdle(), 60000);
    QCOMPARE(form.Row(TAlgorithm::Crc32).Edit->text(), QStringLiteral("352441c2"));
    QCOMPARE(JobErrorText(5), QStringLiteral("Failure (zz) 5"));
    QCOMPARE(JobErrorText(65535), QStringLiteral("!"));
}

void TranslationTest::qtTextsFollowTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("lookIn");
    QTest::addColumn<QString>("plainText");
    // Without a catalogue the window is French, whatever the locale (the tests run under C or C.UTF-8).
    QTest::newRow("French") << QString() << "Annuler"
                            << "Cop&ier"
                            << "Voir dans :"
                            << "document texte brut";
    QTest::newRow("German catalogue") << "/de"
                                      << "Abbrechen"
                                      << "&Kopieren"
                                      << "Suchen in:"
                                      << "Einfaches Textdokument";
    QTest::newRow("English catalogue") << "/en"
                                       << "Cancel"
                                       << "&Copy"
                                       << "Look in:"
                                       << "plain text document";
}

void TranslationTest::qtTextsFollowTheInterfaceLanguage()
{
    QFETCH(QString, argument);
    QFETCH(QString, cancel);
    QFETCH(QString, copy);
    QFETCH(QString, lookIn);
    QFETCH(QString, plainText);
    for (const char* language : {"de", "en"}) {
        const QString complaint = test::CompileCatalogue(
            test::PoHeader() + "msgid \"Quitter\"\nmsgstr \"" + language + "\"\n",
            QDir(folder_->path()).filePath(QStringLiteral("locale/%1/LC_MESSAGES/default.mo").arg(language)));
        QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    }
    QCOMPARE(StartTranslation({QStringLiteral("quorvel"), argument}, folder_->path()), !argument.isEmpty());

    // Message-box buttons.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), cancel);
    // The context menu of the window's fields.
    TMainForm form;
    std::unique_ptr<QMenu> menu(form.EditCompare()->createStandardContextMenu());
    QStringList menuTexts;
    for (const QAction* action : menu->actions()) {
        menuTexts += action->text().section(u'\t', 0, 0); // the shortcut follows a tab
    }
    QVERIFY2(menuTexts.contains(copy), qPrintable(menuTexts.join(u'|')));
    // The open dialog (Qt's own, as under the offscreen platform).
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* lookInLabel = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    QVERIFY(lookInLabel != nullptr);
    QCOMPARE(lookInLabel->text(), lookIn);
    // The file type in the information line.
    const QString path = QDir(folder_->path()).filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("some words\n") > 0);
    file.close();
    QCOMPARE(FileTypeName(path), plainText);
}

QTEST_MAIN(TranslationTest)
#include "tst_Translation.moc"
