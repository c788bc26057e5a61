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
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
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
Edit* MakeEdit(QWidget* parent, const char* name, const QRect& geometry, bool readOnly)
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

TSpeedButton* MakeSpeedButton(QWidget* parent, const char* name, const QRect& geometry, const QPixmap& glyph,
                              const QPixmap& disabledGlyph)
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

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                        bool checked)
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
    const QPixmap copyBlue = ArtworkPixmap(QStringLiteral("copy-blue"), 16);

    ImgIco =
        MakePicture(PanelControl, "ImgIco", QPoint(10, 4), ArtworkPixmap(QStringLiteral("file-default"), 16));
    LBL_File = MakeLabel(PanelControl, "LBL_File", QStringLiteral("Fichier"), QRect(30, 5, 37, 17), false);
    SetTextColor(LBL_File, kNavy);
    EditFileName = MakeEdit<TCaseEdit>(PanelControl, "EditFileName", QRect(10, 25, 541, 25), true);
    BTN_OpenFileName =
        MakeSpeedButton(PanelControl, "BTN_OpenFileName", QRect(555, 24, 25, 26), folder, GreyedCopy(folder));

    LabelFileInfo = MakeLabel(PanelControl, "LabelFileInfo", QString(), QRect(10, 55, 541, 17), true);
    LabelFileInfo->setFont(DesignFont(11));
    BTN_CopyAll = MakeSpeedButton(PanelControl, "BTN_CopyAll", QRect(555, 64, 25, 26), copyGreen,
                                  GreyedCopy(copyGreen));
    BTN_CopyAll->setEnabled(false);
    LBL_Drag =
        MakeLabel(PanelControl, "LBL_Drag",
                  QStringLiteral("Glissez un fichier sur l'interface pour calculer les valeurs sélectionnées "
                                 "ou cochez-les ensuite"),
                  QRect(10, 75, 540, 17), true);
    SetTextColor(LBL_Drag, kSilver);

    // One row per algorithm, level with its check box in the left column.
    struct Row
    {
        const char* colon;
        const char* edit;
        const char* copy;
        TCaseEdit** editMember;
        TSpeedButton** copyMember;
        QLabel** colonMember;
    };
    const Row rows[] = {
        {"Label4", "EditCRC32", "BTN_CopyCRC32", &EditCRC32, &BTN_CopyCRC32, &Label4},
        {"Label5", "EditMD5", "BTN_CopyMD5", &EditMD5, &BTN_CopyMD5, &Label5},
        {"Label6", "EditSHA1", "BTN_CopySHA1", &EditSHA1, &BTN_CopySHA1, &Label6},
        {"Label10", "EditSHA256", "BTN_CopySHA256", &EditSHA256, &BTN_CopySHA256, &Label10},
        {"Label11", "EditSHA512", "BTN_CopySHA512", &EditSHA512, &BTN_CopySHA512, &Label11},
    };
    int top = 95;
    for (const Row& row : rows) {
        *row.colonMember =
            MakeLabel(PanelControl, row.colon, QStringLiteral(":"), QRect(0, top + 3, 3, 17), false);
        *row.editMember = MakeEdit<TCaseEdit>(PanelControl, row.edit, QRect(10, top, 541, 25), true);
        (*row.editMember)->setCharCase(TEditCharCase::ecLowerCase);
        *row.copyMember = MakeSpeedButton(PanelControl, row.copy, QRect(555, top - 1, 25, 26), copyBlue,
                                          GreyedCopy(copyBlue));
        (*row.copyMember)->setEnabled(false);
        top += 30;
    }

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
    GRP_Groups->setTitle(QStringLiteral(" Groupes "));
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

    BTN_Calculate =
        MakeTextButton(PanelControl, "BTN_Calculate", QStringLiteral("Recalculer"), QRect(255, 300, 100, 35));
    BTN_Calculate->setEnabled(false);
    BTN_Stop = MakeTextButton(PanelControl, "BTN_Stop", QStringLiteral("Arrêter"), QRect(365, 300, 100, 35));
    BTN_Stop->setEnabled(false);
    BTN_Close =
        MakeTextButton(PanelControl, "BTN_Close", QStringLiteral("Quitter"), QRect(475, 300, 100, 35));
}

void TMainForm::BuildAlgorithmColumn()
{
    LBL_Compare = MakeLabel(Panel1, "LBL_Compare", QStringLiteral("Comparer"), QRect(10, 271, 71, 17), true);
    LBL_Compare->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LBL_Compare->setFont(DesignFont(11));
    SetTextColor(LBL_Compare, kNavy);
    CheckCRC32 = MakeCheckBox(Panel1, "CheckCRC32", QStringLiteral("CRC32"), QRect(10, 98, 80, 17), true);
    CheckMD5 = MakeCheckBox(Panel1, "CheckMD5", QStringLiteral("MD5"), QRect(10, 128, 80, 17), false);
    CheckSHA1 = MakeCheckBox(Panel1, "CheckSHA1", QStringLiteral("SHA-1"), QRect(10, 158, 80, 17), false);
    CheckSHA256 =
        MakeCheckBox(Panel1, "CheckSHA256", QStringLiteral("SHA-256"), QRect(10, 188, 80, 17), false);
    CheckSHA512 =
        MakeCheckBox(Panel1, "CheckSHA512", QStringLiteral("SHA-512"), QRect(10, 218, 80, 17), false);
}

void TMainForm::FitAlgorithmNames()
{
    // The colons stand at the left edge of the work area; in the designed font the longest name ends a few
    // pixels short of them, and so it does here.
    constexpr int kGapBeforeColon = 4;
    constexpr int kDesignedPixelSize = 13;
    constexpr int kSmallestPixelSize = 9;
    const QList<QCheckBox*> boxes = {CheckCRC32, CheckMD5, CheckSHA1, CheckSHA256, CheckSHA512};
    QFont font = CheckCRC32->font();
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
    connect(CheckCRC32, &QCheckBox::toggled, this, &TMainForm::CheckCRC32Click);
    connect(CheckMD5, &QCheckBox::toggled, this, &TMainForm::CheckMD5Click);
    connect(CheckSHA1, &QCheckBox::toggled, this, &TMainForm::CheckSHA1Click);
    connect(CheckSHA256, &QCheckBox::toggled, this, &TMainForm::CheckSHA256Click);
    connect(CheckSHA512, &QCheckBox::toggled, this, &TMainForm::CheckSHA512Click);
    connect(BTN_Calculate, &TSpeedButton::clicked, this, &TMainForm::BTN_CalculateClick);
    connect(BTN_Stop, &TSpeedButton::clicked, this, &TMainForm::BTN_StopClick);
    connect(BTN_OpenFileName, &TSpeedButton::clicked, this, &TMainForm::BTN_OpenFileNameClick);
    connect(GRP_Groups, &TRadioGroup::itemIndexChanged, this, &TMainForm::GRP_GroupsClick);
    connect(CHK_Maj, &QCheckBox::toggled, this, &TMainForm::CHK_MajClick);
    connect(CHK_Bold, &QCheckBox::toggled, this, &TMainForm::CHK_BoldClick);
    connect(EditCompare, &TValidateEdit::textChanged, this, &TMainForm::EditCompareChange);
    connect(BTN_PasteCompare, &TSpeedButton::clicked, this, &TMainForm::BTN_PasteCompareClick);
    WireReferenceField();
    connect(BTN_CopyCRC32, &TSpeedButton::clicked, this, &TMainForm::BTN_CopyCRC32Click);
    connect(BTN_CopyMD5, &TSpeedButton::clicked, this, &TMainForm::BTN_CopyMD5Click);
    connect(BTN_CopySHA1, &TSpeedButton::clicked, this, &TMainForm::BTN_CopySHA1Click);
    connect(BTN_CopySHA256, &TSpeedButton::clicked, this, &TMainForm::BTN_CopySHA256Click);
    connect(BTN_CopySHA512, &TSpeedButton::clicked, this, &TMainForm::BTN_CopySHA512Click);
    connect(BTN_CopyAll, &TSpeedButton::clicked, this, &TMainForm::BTN_CopyAllClick);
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
