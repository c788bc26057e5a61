// The window under a translation catalogue: designed texts, string-table texts and the texts set later all
// come out translated; a catalogue that is not UTF-8 is refused and everything stays French.
#include "../platform/TestCatalogues.h"
#include "Feedback.h"
#include "MainForm.h"
#include "RadioGroup.h"
#include "Settings.h"
#include "SpeedButton.h"
#include "StringTable.h"
#include "Systeme.h"
#include "Translation.h"

#include <QCheckBox>
#include <QLabel>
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
    QCOMPARE(form.BTN_Close->text(), QStringLiteral("Quit"));
    QCOMPARE(form.CHK_Bold->toolTip(), QStringLiteral("Show in bold"));
    QCOMPARE(form.GRP_Groups->title().trimmed(), QStringLiteral("Groups"));
    QCOMPARE(form.BTN_Top->toolTip(), QStringLiteral("Keep on top (Ctrl+T)"));
    QCOMPARE(form.CheckMD5->text(), QStringLiteral("MD5 (zz)"));
    QCOMPARE(form.GRP_Groups->button(0)->text(), QStringLiteral("none"));
    // Texts the catalogue does not hold stay as designed.
    QCOMPARE(form.BTN_Stop->text(), QStringLiteral("Arrêter"));
    QCOMPARE(form.CheckSHA1->text(), QStringLiteral("SHA-1"));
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
    QCOMPARE(form.BTN_Close->text(), QStringLiteral("Quitter"));
    QCOMPARE(form.CHK_Bold->toolTip(), QStringLiteral("Afficher en gras"));
    QCOMPARE(form.BTN_Top->toolTip(), QStringLiteral("Fixer au premier plan (Ctrl+T)"));
    QCOMPARE(form.CheckMD5->text(), QStringLiteral("MD5"));
    QCOMPARE(form.GRP_Groups->button(0)->text(), QStringLiteral("0"));
}

QTEST_MAIN(TranslationTest)
#include "tst_Translation.moc"
