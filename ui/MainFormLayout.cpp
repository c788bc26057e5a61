// The window's controls, created at their designed places (client coordinates at 96 dpi) in Tab order.
#include "ASLink.h"
#include "Artwork.h"
#include "CaseEdit.h"
#include "MainForm.h"
#include "RadioGroup.h"
#include "SpeedButton.h"
#include "TextButton.h"
#include "ValidateEdit.h"
#include "VistaFuncs.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace quorvel {
namespace {

const QColor kNavy(0, 0, 128);
const QColor kSilver(192, 192, 192);
const QColor kBlue(0, 0, 255);

void SetTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QWidget* MakePanel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(geometry);
    return panel;
}

// A label that follows its text unless it is of fixed size.
QLabel* MakeLabel(QWidget* parent, const QByteArray& name, const QString& text, const QRect& geometry,
                  bool fixedSize)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!fixedSize) {
        label->adjustSize();
    }
    return label;
}

QLabel* MakePicture(QWidget* parent, const char* name, const QPoint& place, const QPixmap& picture)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QLatin1String(name));
    image->setPixmap(picture);
    image->setGeometry(QRect(place, picture.deviceIndependentSize().toSize()));
    return image;
}

template <typename Edit>
Edit* MakeEdit(QWidget* parent, const QByteArray& name, const QRect& geometry, bool readOnly)
{
    auto* edit = new Edit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    edit->setReadOnly(readOnly);
    if (readOnly) {
        // Read-only fields sit on a 3-D light grey, a shade below the window, so they read as results.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window).darker(105));
        edit->setPalette(palette);
    }
    return edit;
}

TSpeedButton* MakeSpeedButton(QWidget* parent, const QByteArray& name, const QRect& geometry,
                              const QPixmap& glyph, const QPixmap& disabledGlyph)
{
    auto* button = new TSpeedButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setGlyphs(glyph, disabledGlyph);
    return button;
}

TTextButton* MakeTextButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* button = new TTextButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setGeometry(geometry);
    return button;
}

QStyleOptionButton CheckBoxOption(const QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return option;
}

// Where the box's text ends, in its parent's coordinates, when drawn in font.
int CheckBoxTextRight(const QCheckBox* box, const QFont& font)
{
    QStyleOptionButton option = CheckBoxOption(box);
    option.fontMetrics = QFontMetrics(font);
    const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    return box->x() + contents.x() + option.fontMetrics.horizontalAdvance(box->text());
}

// A box without text is designed as wide as the system's 13-pixel indicator; the style's may be wider.
// The box grows to show all of it at its designed place, and its picture moves right as far as needed
// to leave it uncovered.
void ShowWholeIndicator(QCheckBox* box, QLabel* picture)
{
    const QStyleOptionButton option = CheckBoxOption(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    box->resize(qMax(box->width(), indicator.right() + 1), box->height());
    const int pictureLeft = box->x() + indicator.right() + 1;
    if (picture->x() < pictureLeft)
        picture->move(pictureLeft, picture->y());
}

QCheckBox* MakeCheckBox(QWidget* parent, const QByteArray& name, const QString& caption,
                        const QRect& geometry, bool checked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setChecked(checked);
    return box;
}

} // namespace

void TMainForm::BuildLayout()
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString());
    // Sizeable border, system menu and minimise box; no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(DesignFont(13));
    resize(kDesignedClientWidth, kDesignedClientHeight);
    setMinimumWidth(kDesignedClientWidth);
    setMinimumHeight(kDesignedClientHeight);
    setMaximumHeight(kDesignedClientHeight);
    LoadArtwork();

    PanelTop = MakePanel(this, "PanelTop", QRect(0, 0, 674, 60));
    Panel1 = MakePanel(this, "Panel1", QRect(0, 60, 85, 345));
    PanelControl = MakePanel(this, "PanelControl", QRect(85, 60, 589, 345));
    BuildHeader();
    // The work area comes first: creation order is the Tab order, and its fields precede the check boxes.
    BuildWorkArea();
    BuildAlgorithmColumn();
    CenterOnScreen();
}

void TMainForm::LoadArtwork()
{
    ImageList1 = {ArtworkPixmap(QStringLiteral("logo-grey"), 48),
                  ArtworkPixmap(QStringLiteral("logo-green"), 48),
                  ArtworkPixmap(QStringLiteral("logo-red"), 48)};
    ImageList2 = {ArtworkPixmap(QStringLiteral("pin-lying"), 16),
                  ArtworkPixmap(QStringLiteral("pin-pressed"), 16)};
}

void TMainForm::BuildHeader()
{
    ImgLogo = MakePicture(PanelTop, "ImgLogo", QPoint(20, 8), ImageList1.at(0));

    LabelPrgName = MakeLabel(PanelTop, "LabelPrgName", QStringLiteral("*"), QRect(95, 10, 7, 21), false);
    LabelPrgName->setFont(DesignFont(16, true));
    LabelPrgName->adjustSize();

    LabelCopyR = MakeLabel(PanelTop, "LabelCopyR", QStringLiteral("*"), QRect(95, 34, 5, 13), false);
    LabelCopyR->setFont(DesignFont(11));
    LabelCopyR->adjustSize();
    // Stands in for the scroll-bar grey, dark enough to read on the window colour.
    SetTextColor(LabelCopyR, LabelCopyR->palette().color(QPalette::Dark));

    ASLink = new TASLink(PanelTop);
    ASLink->setObjectName(QStringLiteral("ASLink"));
    ASLink->move(595, 34);
    ASLink->setFont(DesignFont(11));
    ASLink->setFontColor(kBlue);
    ASLink->setURLType(TURLType::utHttp);
    ASLink->setCaption(QStringLiteral("*"));

    BevelTop = new QFrame(PanelTop);
    BevelTop->setObjectName(QStringLiteral("BevelTop"));
    BevelTop->setFrameStyle(QFrame::Box | QFrame::Sunken);
    BevelTop->setLineWidth(1);
    BevelTop->setGeometry(95, 55, 541, 2);

    BTN_Top = MakeSpeedButton(PanelTop, "BTN_Top", QRect(640, 9, 25, 22), ImageList2.at(0), QPixmap());
}

void TMainForm::BuildWorkArea()
{
    const QPixmap folder = ArtworkPixmap(QStringLiteral("folder"), 16);
    const QPixmap copyGreen = ArtworkPixmap(QStringLiteral("copy-green"), 16);

    ImgIco =
        MakePicture(PanelControl, "ImgIco", QPoint(10, 4), ArtworkPixmap(QStringLiteral("file-default"), 16));
    LBL_File = MakeLabel(PanelControl, "LBL_File", QString(), QRect(30, 5, 37, 17), false);
    SetTextColor(LBL_File, kNavy);
    EditFileName = MakeEdit<TCaseEdit>(PanelControl, "EditFileName", QRect(10, 25, 541, 25), true);
    BTN_OpenFileName =
        MakeSpeedButton(PanelControl, "BTN_OpenFileName", QRect(555, 24, 25, 26), folder, GreyedCopy(folder));

    LabelFileInfo = MakeLabel(PanelControl, "LabelFileInfo", QString(), QRect(10, 55, 541, 17), true);
    LabelFileInfo->setFont(DesignFont(11));
    BTN_CopyAll = MakeSpeedButton(PanelControl, "BTN_CopyAll", QRect(555, 64, 25, 26), copyGreen,
                                  GreyedCopy(copyGreen));
    BTN_CopyAll->setEnabled(false);
    LBL_Drag = MakeLabel(PanelControl, "LBL_Drag", QString(), QRect(10, 75, 540, 17), true);
    SetTextColor(LBL_Drag, kSilver);

    BuildResultRows();

    Label12 = MakeLabel(PanelControl, "Label12", QStringLiteral(":"), QRect(0, 268, 3, 17), false);
    EditCompare = MakeEdit<TValidateEdit>(PanelControl, "EditCompare", QRect(10, 265, 541, 25), false);
    EditCompare->setCheckChars(QStringLiteral(" 0123456789ABCDEFabcdef"));
    EditCompare->setCharCase(TEditCharCase::ecLowerCase);
    const QPixmap clipboard = ArtworkPixmap(QStringLiteral("clipboard"), 16);
    BTN_PasteCompare =
        MakeSpeedButton(PanelControl, "BTN_PasteCompare", QRect(555, 264, 25, 26), clipboard, QPixmap());

    GRP_Groups = new TRadioGroup(PanelControl);
    GRP_Groups->setObjectName(QStringLiteral("GRP_Groups"));
    GRP_Groups->setFont(DesignFont(11));
    GRP_Groups->setGeometry(10, 296, 185, 38);
    GRP_Groups->setColumns(4);
    GRP_Groups->setItems(
        {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8")});
    GRP_Groups->setItemIndex(3);

    CHK_Maj = MakeCheckBox(PanelControl, "CHK_Maj", QString(), QRect(202, 301, 13, 17), false);
    CHK_Maj->setFont(DesignFont(11));
    Image2 =
        MakePicture(PanelControl, "Image2", QPoint(214, 301), ArtworkPixmap(QStringLiteral("case-t"), 16));
    CHK_Bold = MakeCheckBox(PanelControl, "CHK_Bold", QString(), QRect(202, 318, 13, 17), false);
    CHK_Bold->setFont(DesignFont(11));
    Image1 =
        MakePicture(PanelControl, "Image1", QPoint(216, 319), ArtworkPixmap(QStringLiteral("bold-b"), 16));
    ShowWholeIndicator(CHK_Maj, Image2);
    ShowWholeIndicator(CHK_Bold, Image1);

    BTN_Calculate = MakeTextButton(PanelControl, "BTN_Calculate", QString(), QRect(255, 300, 100, 35));
    BTN_Calculate->setEnabled(false);
    BTN_Stop = MakeTextButton(PanelControl, "BTN_Stop", QString(), QRect(365, 300, 100, 35));
    BTN_Stop->setEnabled(false);
    BTN_Close = MakeTextButton(PanelControl, "BTN_Close", QString(), QRect(475, 300, 100, 35));
}

// One row per algorithm, level with its check box in the left column; the rows are 30 pixels apart.
void TMainForm::BuildResultRows()
{
    const QPixmap copyBlue = ArtworkPixmap(QStringLiteral("copy-blue"), 16);
    for (std::size_t i = 0; i < AlgorithmCount; ++i) {
        const TAlgorithmDesign& design = AlgorithmDesign[i];
        const QByteArray tag(AlgorithmRow(design.Id).Tag.data(),
                             qsizetype(AlgorithmRow(design.Id).Tag.size()));
        TAlgorithmControls& row = Rows[i];
        const int top = 95 + 30 * int(i);
        row.Id = design.Id;
        row.Colon =
            MakeLabel(PanelControl, design.ColonName, QStringLiteral(":"), QRect(0, top + 3, 3, 17), false);
        row.Edit = MakeEdit<TCaseEdit>(PanelControl, "Edit" + tag, QRect(10, top, 541, 25), true);
        row.Edit->setCharCase(TEditCharCase::ecLowerCase);
        row.Copy = MakeSpeedButton(PanelControl, "BTN_Copy" + tag, QRect(555, top - 1, 25, 26), copyBlue,
                                   GreyedCopy(copyBlue));
        row.Copy->setEnabled(false);
    }
}

void TMainForm::BuildAlgorithmColumn()
{
    LBL_Compare = MakeLabel(Panel1, "LBL_Compare", QString(), QRect(10, 271, 71, 17), true);
    LBL_Compare->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LBL_Compare->setFont(DesignFont(11));
    SetTextColor(LBL_Compare, kNavy);
    // The algorithms' names are fixed, not texts a translation replaces.
    for (std::size_t i = 0; i < AlgorithmCount; ++i) {
        const TAlgorithmRow& algorithm = AlgorithmTable[i];
        const QByteArray tag(algorithm.Tag.data(), qsizetype(algorithm.Tag.size()));
        Rows[i].Check = MakeCheckBox(
            Panel1, "Check" + tag,
            QString::fromLatin1(algorithm.ShownName.data(), qsizetype(algorithm.ShownName.size())),
            QRect(10, 98 + 30 * int(i), 80, 17), AlgorithmDesign[i].TickedAtDesign);
    }
}

void TMainForm::FitAlgorithmNames()
{
    // The colons stand at the left edge of the work area; in the designed font the longest name ends a few
    // pixels short of them, and so it does here.
    constexpr int kGapBeforeColon = 4;
    constexpr int kDesignedPixelSize = 13;
    constexpr int kSmallestPixelSize = 9;
    QList<QCheckBox*> boxes;
    for (const TAlgorithmControls& row : Rows)
        boxes << row.Check;
    QFont font = boxes.constFirst()->font();
    for (int size = kDesignedPixelSize; size >= kSmallestPixelSize; --size) {
        font.setPixelSize(size);
        const bool fits = std::all_of(boxes.begin(), boxes.end(), [&](const QCheckBox* box) {
            return CheckBoxTextRight(box, font) <= Panel1->width() - kGapBeforeColon;
        });
        if (fits)
            break;
    }
    for (QCheckBox* box : boxes)
        box->setFont(font);
}

void TMainForm::WireHandlers()
{
    connect(BTN_Close, &TSpeedButton::clicked, this, &TMainForm::BTN_CloseClick);
    connect(BTN_Top, &TSpeedButton::clicked, this, &TMainForm::BTN_TopClick);
    for (std::size_t i = 0; i < AlgorithmCount; ++i) {
        connect(Rows[i].Check, &QCheckBox::toggled, this, AlgorithmDesign[i].CheckClick);
        connect(Rows[i].Copy, &TSpeedButton::clicked, this, AlgorithmDesign[i].CopyClick);
    }
    connect(BTN_Calculate, &TSpeedButton::clicked, this, &TMainForm::BTN_CalculateClick);
    connect(BTN_Stop, &TSpeedButton::clicked, this, &TMainForm::BTN_StopClick);
    connect(BTN_OpenFileName, &TSpeedButton::clicked, this, &TMainForm::BTN_OpenFileNameClick);
    connect(GRP_Groups, &TRadioGroup::itemIndexChanged, this, &TMainForm::GRP_GroupsClick);
    connect(CHK_Maj, &QCheckBox::toggled, this, &TMainForm::CHK_MajClick);
    connect(CHK_Bold, &QCheckBox::toggled, this, &TMainForm::CHK_BoldClick);
    connect(EditCompare, &TValidateEdit::textChanged, this, &TMainForm::EditCompareChange);
    connect(BTN_PasteCompare, &TSpeedButton::clicked, this, &TMainForm::BTN_PasteCompareClick);
    WireReferenceField();
    connect(BTN_CopyAll, &TSpeedButton::clicked, this, &TMainForm::BTN_CopyAllClick);
    WireShortcuts();
}

void TMainForm::CenterOnScreen()
{
    if (const QScreen* shown = screen()) {
        QRect placed(QPoint(), size());
        placed.moveCenter(shown->availableGeometry().center());
        move(placed.topLeft());
    }
}

void TMainForm::DockPanels()
{
    const int headerHeight = PanelTop->height();
    const int columnWidth = Panel1->width();
    PanelTop->setGeometry(0, 0, width(), headerHeight);
    Panel1->setGeometry(0, headerHeight, columnWidth, height() - headerHeight);
    PanelControl->setGeometry(columnWidth, headerHeight, width() - columnWidth, height() - headerHeight);
}

} // namespace quorvel
