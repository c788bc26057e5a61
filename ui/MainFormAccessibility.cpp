// What screen readers hear of the window: a name for every control that has no text of its own, and
// descriptions that do not depend on the hint switch.
#include "ASLink.h"
#include "CaseEdit.h"
#include "DesktopAbilities.h"
#include "KeysText.h"
#include "MainForm.h"
#include "RadioGroup.h"
#include "Settings.h"
#include "SpeedButton.h"
#include "StringTable.h"
#include "ValidateEdit.h"

#include <QCheckBox>
#include <QLabel>

namespace quorvel {
namespace {

void Describe(QWidget* control, const QString& name, const QString& description = QString())
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

} // namespace

void TMainForm::SetAccessibleTexts()
{
    // Glyph buttons: named by their designed hint, described by the hint with its keys. The descriptions
    // are set apart from the tooltips, which the hint switch may hide.
    QList<QPair<TSpeedButton*, const char*>> glyphButtons = {
        {BTN_OpenFileName_, strings::OpenFileHint},
        {BTN_CopyAll_, strings::CopyAllHint},
        {BTN_PasteCompare_, strings::PasteCompareHint},
    };
    for (const TAlgorithmDesign& design : AlgorithmDesign)
        glyphButtons.append({Row(design.Id).Copy, AlgorithmRow(design.Id).CopyHint});
    for (const auto& [button, hint] : glyphButtons)
        Describe(button, LoadStr(hint), HintWithKeys(LoadStr(hint), ShortcutOf(button)));
    Describe(BTN_Calculate_, BTN_Calculate_->text(),
             HintWithKeys(LoadStr(strings::CalculateHint), ShortcutOf(BTN_Calculate_)));
    Describe(BTN_Stop_, BTN_Stop_->text(), HintWithKeys(LoadStr(strings::StopHint), ShortcutOf(BTN_Stop_)));
    Describe(BTN_Close_, BTN_Close_->text(), KeysText(ShortcutOf(BTN_Close_)));

    // Each result field says which algorithm it holds, by the name beside it.
    for (const TAlgorithmControls& row : Rows_)
        Describe(row.Edit, QString(row.Check->text()).remove(QLatin1Char('&')));
    Describe(EditFileName_, LoadStr(strings::File));
    Describe(EditCompare_, LoadStr(strings::Compare));

    Describe(CHK_Maj_, LoadStr(strings::MajHint));
    Describe(CHK_Bold_, LoadStr(strings::BoldHint));
    Describe(GRP_Groups_, LoadStr(strings::Groups), LoadStr(strings::GroupsHint));
    // The two pictures only label the boxes beside them.
    Describe(Image2_, LoadStr(strings::MajHint));
    Describe(Image1_, LoadStr(strings::BoldHint));
    DescribePin();
}

void TMainForm::DescribePin()
{
    const bool onTop = Settings.CTRLTOP;
    QString state = LoadStr(onTop ? strings::PinnedState : strings::UnpinnedState);
    if (!DesktopKeepsWindowsOnTop())
        state += QLatin1Char(' ') + LoadStr(strings::PinUnavailable);
    Describe(BTN_Top_, LoadStr(onTop ? strings::UnpinHint : strings::PinHint),
             state + QStringLiteral(" (%1)").arg(KeysText(ShortcutOf(BTN_Top_))));
}

} // namespace quorvel
