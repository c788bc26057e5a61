// The window's life: creation in its fixed order, the closing sequence, destruction.
#include "MainForm.h"

#include "ASLink.h"
#include "ProgramFacts.h"
#include "RadioGroup.h"
#include "SpeedButton.h"
#include "StringTable.h"
#include "Systeme.h"
#include "Translation.h"
#include "VistaFuncs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>

namespace quorvel {

namespace {
const QColor kLinkNavy(0, 0, 128);
} // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent)
{
    BuildLayout();
    WireHandlers();
    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::FormCreate()
{
    TranslateComponent(this);
    SetInterfaceTexts();
    setWindowTitle(kWindowTitle);
    LabelPrgName->setText(kProgramName);
    LabelPrgName->adjustSize();

    ASLink->setCaption(UnscrambleText(StoredLinkText()));
    ASLink->setURLAdr(ASLink->caption());
    ASLink->setFontColor(kLinkNavy);
    ApplyThemeColors();

    LabelCopyR->setText(kCopyrightLine);
    LabelCopyR->adjustSize();
    ApplyVistaFont(this);
    IniFilePath = SettingsFilePath(AppDirectory());

    // Only the width may change: the client height fits the bottom row of buttons plus a margin.
    const int fixedHeight = PanelControl->y() + BTN_Close->y() + BTN_Close->height() + 10;
    setMinimumHeight(fixedHeight);
    setMaximumHeight(fixedHeight);
    resize(width(), fixedHeight);
    // The first resize already lays the controls out by the resize rules, shown or not.
    DockPanels();
    FormResize();

    SizeFormat = SystemSizeFormat();
    LoadSettings();
    ApplySettings();
    CurrentFile.clear();
    // Key preview (and the hint switch): the window sees every key of its controls first.
    qApp->installEventFilter(this);
    setAcceptDrops(true);
}

void TMainForm::SetInterfaceTexts()
{
    LBL_File->setText(LoadStr(strings::File));
    LBL_File->adjustSize();
    LBL_Drag->setText(LoadStr(strings::DragHint));
    FitLabelFont(LBL_Drag, 13);
    LBL_Compare->setText(LoadStr(strings::Compare));
    FitLabelFont(LBL_Compare, 11);
    GRP_Groups->setTitle(QLatin1Char(' ') + LoadStr(strings::Groups) + QLatin1Char(' '));
    GRP_Groups->setToolTip(LoadStr(strings::GroupsHint));
    CHK_Maj->setToolTip(LoadStr(strings::MajHint));
    CHK_Bold->setToolTip(LoadStr(strings::BoldHint));
    BTN_Calculate->setText(LoadStr(strings::Calculate));
    BTN_Calculate->setToolTip(LoadStr(strings::CalculateHint));
    BTN_Stop->setText(LoadStr(strings::Stop));
    BTN_Stop->setToolTip(LoadStr(strings::StopHint));
    BTN_Close->setText(LoadStr(strings::Close));
    BTN_OpenFileName->setToolTip(LoadStr(strings::OpenFileHint));
    BTN_CopyAll->setToolTip(LoadStr(strings::CopyAllHint));
    for (std::size_t i = 0; i < AlgorithmCount; ++i)
        Rows[i].Copy->setToolTip(LoadStr(AlgorithmDesign[i].CopyHint));
    BTN_PasteCompare->setToolTip(LoadStr(strings::PasteCompareHint));
    SetAccessibleTexts();
    FitAlgorithmNames();
}

bool TMainForm::FormCloseQuery()
{
    // Taking a file counts as busy: its pumps run before any job exists, and a window closed (and so
    // freed) there would have its handler go on, or start jobs after the settings were saved.
    return JobsIdle() && !TakingFile();
}

void TMainForm::FormClose()
{
    SaveSettings();
}

void TMainForm::FormDestroy()
{
    setAcceptDrops(false);
}

void TMainForm::BTN_CloseClick()
{
    close();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Refused silently while a job runs: the user stops the jobs or waits.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

} // namespace quorvel
