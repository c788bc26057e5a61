// The keyboard's way to the speed buttons, which never take the focus: one shortcut per button, named
// in its tooltip.
#include "DesktopAbilities.h"
#include "KeysText.h"
#include "MainForm.h"
#include "SpeedButton.h"
#include "StringTable.h"

#include <QKeySequence>
#include <QShortcut>

namespace quorvel {
namespace {

struct ButtonKeys
{
    TSpeedButton* button;
    QKeyCombination keys;
};

QList<ButtonKeys> ShortcutTable(const TMainForm& form)
{
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QList<ButtonKeys> table = {
        {form.BTN_OpenFileName(), Qt::ControlModifier | Qt::Key_O},
        {form.BTN_Calculate(), QKeyCombination(Qt::Key_F5)},
        {form.BTN_CopyAll(), ctrlShift | Qt::Key_C},
        {form.BTN_PasteCompare(), ctrlShift | Qt::Key_V},
        {form.BTN_Top(), Qt::ControlModifier | Qt::Key_T},
        {form.BTN_Close(), Qt::ControlModifier | Qt::Key_Q},
    };
    // Ctrl+1 copies the first row's result, Ctrl+2 the second, and so on down the window.
    int digit = Qt::Key_1;
    for (const TMainForm::TAlgorithmControls& row : form.Rows())
        table.append({row.Copy, Qt::ControlModifier | static_cast<Qt::Key>(digit++)});
    return table;
}

} // namespace

void TMainForm::WireShortcuts()
{
    for (const ButtonKeys& binding : ShortcutTable(*this)) {
        auto* shortcut = new QShortcut(QKeySequence(binding.keys), this);
        shortcut->setAutoRepeat(false);
        TSpeedButton* button = binding.button;
        connect(shortcut, &QShortcut::activated, this, [this, button] {
            // Ctrl belongs to the shortcut, not to a choice of copying without spaces: a shortcut does
            // what a plain click does, and copies the values as they are shown.
            CtrlKeyDown = false;
            // A greyed button refuses its shortcut as it refuses a click.
            button->click();
        });
    }
}

QKeyCombination TMainForm::ShortcutOf(const TSpeedButton* button) const
{
    if (button == BTN_Stop_)
        return QKeyCombination(Qt::Key_Escape);
    for (const ButtonKeys& binding : ShortcutTable(*this)) {
        if (binding.button == button)
            return binding.keys;
    }
    return QKeyCombination();
}

QString TMainForm::ShownHint(const TSpeedButton* button) const
{
    // The hint itself stays the designed text, so the catalogue translates it whole; the keys are added
    // as it is shown.
    QString hint = button->toolTip();
    const QKeyCombination keys = ShortcutOf(button);
    if (keys.key() != Qt::Key_unknown)
        hint = HintWithKeys(hint, keys);
    if (button == BTN_Top_ && !DesktopKeepsWindowsOnTop())
        hint += QLatin1Char('\n') + LoadStr(strings::PinUnavailable);
    return hint;
}

} // namespace quorvel
