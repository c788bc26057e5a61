// The window and its settings file: defaults without a file, what is applied at start, what is written at
// close, out-of-range grouping, a file that refuses writing, and the placement across resolutions and
// screens.
#include "CaseEdit.h"
#include "Feedback.h"
#include "IniFile.h"
#include "MainForm.h"
#include "ProgramFacts.h"
#include "RadioGroup.h"
#include "Settings.h"
#include "SpeedButton.h"
#include "Systeme.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

using namespace quorvel;

class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunKeepsTheDefaultsAndCreatesNoFile();
    void fileWithOnlyTheSwitchGetsEveryWrittenSection();
    void settingsAndPlacementSurviveARestart();
    void hintOffHidesEveryHint();
    void outOfRangeGroupsAreShownClampedAndWrittenBackUnchanged_data();
    void outOfRangeGroupsAreShownClampedAndWrittenBackUnchanged();
    void fileThatRefusesWritingIsReportedKeptIntactAndTheWindowCloses();
    void storedPlacementFollowsTheResolutionAndTheScreens_data();
    void storedPlacementFollowsTheResolutionAndTheScreens();

private:
    QString IniPath() const { return folder_->IniPath(); }
    void WriteIni(const QByteArray& text) const { QVERIFY(folder_->WriteIni(text)); }
    QByteArray ReadIni() const { return folder_->ReadIni(); }
    // A fresh window, created as the program creates it: with the settings values at their defaults.
    std::unique_ptr<TMainForm> OpenWindow() const;
    static void CloseWindow(TMainForm& form);
    // The resolution the window saves at and compares against, taken from a save.
    int CurrentPixelsPerInch();

    std::unique_ptr<window_test::TAppFolder> folder_;
};

void SettingsTest::init()
{
    folder_ = std::make_unique<window_test::TAppFolder>();
    QVERIFY(folder_->IsValid());
}

void SettingsTest::cleanup()
{
    folder_.reset();
    Settings = SettingsValues{};
    QToolTip::hideText();
}

std::unique_ptr<TMainForm> SettingsTest::OpenWindow() const
{
    Settings = SettingsValues{};
    auto form = std::make_unique<TMainForm>();
    if (form->IniFilePath != IniPath()) {
        qFatal("the window looks for its settings in %s", qPrintable(form->IniFilePath));
    }
    return form;
}

void SettingsTest::CloseWindow(TMainForm& form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
}

int SettingsTest::CurrentPixelsPerInch()
{
    WriteIni("[OPTION]\nWRITEINI=1\n");
    CloseWindow(*OpenWindow());
    const int pixelsPerInch =
        IniFile(IniPath()).ReadInteger(QStringLiteral("MAINFORM"), QStringLiteral("PixelsPerInch"), 0);
    QFile::remove(IniPath());
    return pixelsPerInch;
}

void SettingsTest::firstRunKeepsTheDefaultsAndCreatesNoFile()
{
    auto form = OpenWindow();
    const QList<QPair<QCheckBox*, bool>> boxes = {
        {form->Row(TAlgorithm::Crc32).Check, true},
        {form->Row(TAlgorithm::Md5).Check, false},
        {form->Row(TAlgorithm::Sha1).Check, false},
        {form->Row(TAlgorithm::Sha256).Check, false},
        {form->Row(TAlgorithm::Sha512).Check, false},
        {form->CHK_Maj(), false},
        {form->CHK_Bold(), false},
    };
    for (const auto& [box, ticked] : boxes) {
        QVERIFY2(box->isChecked() == ticked, qPrintable(box->objectName()));
    }
    // The layout selects groups of 8; the settings' default of no grouping wins.
    QCOMPARE(form->GRP_Groups()->itemIndex(), 0);
    QCOMPARE(form->Row(TAlgorithm::Sha256).Edit->charCase(), TEditCharCase::ecLowerCase);
    QVERIFY(!form->Row(TAlgorithm::Sha256).Edit->bold());
    QVERIFY(form->ShowHint());
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QPoint screenCentre = form->screen()->availableGeometry().center();
    QVERIFY((form->geometry().center() - screenCentre).manhattanLength() <= 2);

    CloseWindow(*form);
    QVERIFY(QDir(folder_->Path()).isEmpty());
}

void SettingsTest::fileWithOnlyTheSwitchGetsEveryWrittenSection()
{
    WriteIni("[OPTION]\nWRITEINI=1\n");
    CloseWindow(*OpenWindow());

    const QByteArray text = ReadIni();
    for (const char* section : {"[OPTION]", "[VERSION]", "[MAINFORM]"}) {
        QVERIFY2(text.contains(section), text.constData());
    }
    QVERIFY2(text.contains("[OPTION]\nWRITEINI=1\n"), text.constData());
    QVERIFY2(!text.contains("HINT"), text.constData());
    const IniFile file(IniPath());
    QCOMPARE(file.ReadString(QStringLiteral("VERSION"), QStringLiteral("COPYRIGHT"), QString()),
             kCopyrightLine);
    // The defaults went through the controls and back out unchanged.
    const QList<QPair<const char*, int>> written = {{"CRC32", 1}, {"MD5", 0},     {"GROUPS", 0}, {"MAJ", 0},
                                                    {"BOLD", 0},  {"CTRLTOP", 0}, {"DETECT", 1}};
    for (const auto& [key, value] : written) {
        QCOMPARE(file.ReadInteger(QStringLiteral("OPTION"), QString::fromLatin1(key), -99), value);
    }
}

void SettingsTest::settingsAndPlacementSurviveARestart()
{
    WriteIni("[OPTION]\nWRITEINI=1\nDIRECTORY=/no/such/folder/\nCRC32=0\nMD5=1\nSHA512=1\nGROUPS=2\n"
             "MAJ=1\nBOLD=1\nCTRLTOP=1\n");
    QRect placed;
    {
        auto form = OpenWindow();
        QVERIFY(!form->Row(TAlgorithm::Crc32).Check->isChecked());
        QVERIFY(form->Row(TAlgorithm::Md5).Check->isChecked());
        QVERIFY(!form->Row(TAlgorithm::Sha1).Check->isChecked());
        QVERIFY(form->Row(TAlgorithm::Sha512).Check->isChecked());
        QCOMPARE(form->GRP_Groups()->itemIndex(), 2);
        QVERIFY(form->CHK_Maj()->isChecked());
        QVERIFY(form->CHK_Bold()->isChecked());
        // The boxes' handlers ran: the options reached the result fields.
        for (TCaseEdit* field : form->DisplayFields()) {
            QCOMPARE(field->charCase(), TEditCharCase::ecUpperCase);
            QVERIFY(field->bold());
        }
        QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(Settings.DIRECTORY, QStringLiteral("/no/such/folder/"));

        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->BTN_Top()->click();
        QTest::mouseClick(form->Row(TAlgorithm::Sha1).Check, Qt::LeftButton);
        form->setGeometry(QRect(form->x() + 13, form->y() + 17, form->width() + 40, form->height()));
        QTRY_COMPARE(form->geometry().width(), form->minimumWidth() + 40);
        placed = form->geometry();
        CloseWindow(*form);
    }

    auto form = OpenWindow();
    // The frame's place is what was stored: the window's own area is known once the frame is drawn.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_COMPARE(form->geometry(), placed);
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(form->Row(TAlgorithm::Md5).Check->isChecked());
    QVERIFY(form->Row(TAlgorithm::Sha1).Check->isChecked());
    QCOMPARE(form->GRP_Groups()->itemIndex(), 2);
    QCOMPARE(Settings.DIRECTORY, QStringLiteral("/no/such/folder/"));
}

void SettingsTest::hintOffHidesEveryHint()
{
    WriteIni("[OPTION]\nHINT=0\n");
    auto form = OpenWindow();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(!form->ShowHint());

    QList<QWidget*> hinted;
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (!control->toolTip().isEmpty()) {
            hinted << control;
        }
    }
    QVERIFY(hinted.contains(form->BTN_Top()));
    QVERIFY(hinted.size() > 10);
    for (QWidget* control : hinted) {
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(control, &help);
        QVERIFY2(!QToolTip::isVisible(), qPrintable(control->objectName()));
    }
}

void SettingsTest::outOfRangeGroupsAreShownClampedAndWrittenBackUnchanged_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("picked"); // the item the user clicks before closing, -1 for none
    QTest::addColumn<int>("written");

    QTest::newRow("above the last item") << 7 << 3 << -1 << 7;
    QTest::newRow("negative") << -1 << -1 << -1 << -1;
    QTest::newRow("in range") << 1 << 1 << -1 << 1;
    QTest::newRow("above, then the user picks 2") << 7 << 3 << 1 << 1;
    QTest::newRow("negative, then the user picks 8") << -5 << -1 << 3 << 3;
}

void SettingsTest::outOfRangeGroupsAreShownClampedAndWrittenBackUnchanged()
{
    QFETCH(int, stored);
    QFETCH(int, selected);
    QFETCH(int, picked);
    QFETCH(int, written);
    WriteIni("[OPTION]\nWRITEINI=1\nGROUPS=" + QByteArray::number(stored) + "\n");
    auto form = OpenWindow();
    QCOMPARE(form->GRP_Groups()->itemIndex(), selected);
    if (picked >= 0) {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseClick(form->GRP_Groups()->button(picked), Qt::LeftButton);
        QCOMPARE(form->GRP_Groups()->itemIndex(), picked);
    }
    CloseWindow(*form);
    QCOMPARE(IniFile(IniPath()).ReadInteger(QStringLiteral("OPTION"), QStringLiteral("GROUPS"), -99),
             written);
}

void SettingsTest::fileThatRefusesWritingIsReportedKeptIntactAndTheWindowCloses()
{
    const QByteArray original = "; kept as it is\n[OPTION]\nWRITEINI=1\nMD5=1\n";
    WriteIni(original);
    // Nobody may write: read-only even for root, who runs the suite in CI.
    QCOMPARE(chmod(QFile::encodeName(IniPath()).constData(), 0444), 0);
    RecordingFeedback feedback;

    auto form = OpenWindow();
    QVERIFY(form->Row(TAlgorithm::Md5).Check->isChecked());
    CloseWindow(*form);

    QCOMPARE(feedback.messages,
             QStringList{QStringLiteral("Quorvel: Impossible d'écrire dans ") + IniPath()});
    // The box belongs to the window, so that it opens on it and above it.
    QCOMPARE(feedback.owners, QList<QWidget*>{form.get()});
    QCOMPARE(ReadIni(), original);
}

void SettingsTest::storedPlacementFollowsTheResolutionAndTheScreens_data()
{
    QTest::addColumn<int>("resolutionShift");
    QTest::addColumn<int>("showCmd");
    QTest::addColumn<QPoint>("storedPlace");
    QTest::addColumn<bool>("positionApplies");
    QTest::addColumn<Qt::WindowStates>("state");
    const QPoint onScreen(31, 42);

    QTest::newRow("same resolution, normal")
        << 0 << 1 << onScreen << true << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("same resolution, minimised")
        << 0 << 2 << onScreen << true << Qt::WindowStates(Qt::WindowMinimized);
    QTest::newRow("other resolution, maximised")
        << 48 << 3 << onScreen << false << Qt::WindowStates(Qt::WindowMaximized);
    QTest::newRow("other resolution, minimised")
        << -24 << 6 << onScreen << false << Qt::WindowStates(Qt::WindowMinimized);
    // A monitor that is gone: the window must not open out of reach.
    QTest::newRow("same resolution, off every screen")
        << 0 << 1 << QPoint(30000, 20000) << false << Qt::WindowStates(Qt::WindowNoState);
}

void SettingsTest::storedPlacementFollowsTheResolutionAndTheScreens()
{
    QFETCH(int, resolutionShift);
    QFETCH(int, showCmd);
    QFETCH(QPoint, storedPlace);
    QFETCH(bool, positionApplies);
    QFETCH(Qt::WindowStates, state);
    const int pixelsPerInch = CurrentPixelsPerInch();
    QVERIFY(pixelsPerInch > 0);

    const QRect designed = OpenWindow()->geometry();
    // The stored rectangle is taller than the window may be: the fixed height wins.
    const QRect stored(storedPlace, QSize(800, 900));
    const QByteArray normPos = QByteArray::number(stored.left()) + ',' + QByteArray::number(stored.top()) +
                               ',' + QByteArray::number(stored.left() + stored.width()) + ',' +
                               QByteArray::number(stored.top() + stored.height());
    WriteIni("[MAINFORM]\nFormVersion=0\nFlags=0\nShowCmd=" + QByteArray::number(showCmd) +
             "\nPixelsPerInch=" + QByteArray::number(pixelsPerInch + resolutionShift) +
             "\nMinMaxPos=-1,-1,-1,-1\nNormPos=" + normPos + "\nVisible=0\n");
    auto form = OpenWindow();

    const QRect expected = positionApplies ? QRect(storedPlace, QSize(800, designed.height())) : designed;
    QCOMPARE(form->geometry(), expected);
    QCOMPARE(form->windowState(), state);
}

QTEST_MAIN(SettingsTest)
#include "tst_Settings.moc"
