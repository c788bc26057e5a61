// Comparison of the results against the reference value typed or pasted into EditCompare.
#include "CompareText.h"
#include "Feedback.h"
#include "FieldColor.h"
#include "MainForm.h"
#include "RadioGroup.h"
#include "ValidateEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>

namespace quorvel {
namespace {

// The logo pictures of ImageList1.
constexpr int LogoGrey = 0;
constexpr int LogoGreen = 1;
constexpr int LogoRed = 2;

void ShowLogo(const TMainForm& form, int index)
{
    if (index < form.ImageList1.size())
        form.ImgLogo->setPixmap(form.ImageList1.at(index));
}

} // namespace

void TMainForm::EditCompareChange()
{
    CompareWithReference(EditCompare->text());
}

void TMainForm::BTN_PasteCompareClick()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* offered = clipboard->mimeData();
    if (offered == nullptr || !offered->hasText())
        return;
    const std::optional<QString> reference = PastedReference(clipboard->text());
    if (!reference) {
        CurrentFeedback().Beep();
        return;
    }
    EditCompare->setText(*reference);
    ApplyGrouping(EditCompare, GRP_Groups->itemIndex());
    CompareWithReference(EditCompare->text());
}

void TMainForm::CompareWithReference(const QString& text)
{
    const QString reference = ReferenceOfText(text);
    ResetCompareMarks();
    const std::optional<TAlgorithm> target = CompareTargetOfLength(reference.size());
    if (!target)
        return;
    CompareField(Row(*target).Edit, reference);
}

void TMainForm::CompareField(TCaseEdit* field, const QString& reference)
{
    if (field == nullptr)
        return;
    const TCompareVerdict verdict = CompareVerdict(field->text(), reference);
    // A digest of a file that changed while it was read matches no version of it: it stays red.
    if (field->ChangedMark() && verdict != TCompareVerdict::Unrelated) {
        SetFieldFontColor(field, FieldRed);
        ShowLogo(*this, LogoRed);
        return;
    }
    switch (verdict) {
    case TCompareVerdict::Unrelated:
        SetFieldFontColor(field, field->ChangedMark() ? FieldRed : FieldBlack);
        ShowLogo(*this, LogoGrey);
        break;
    case TCompareVerdict::Match:
        SetFieldFontColor(field, FieldGreen);
        ShowLogo(*this, LogoGreen);
        break;
    case TCompareVerdict::Mismatch:
        SetFieldFontColor(field, FieldRed);
        ShowLogo(*this, LogoRed);
        break;
    }
}

void TMainForm::ResetCompareMarks()
{
    ShowLogo(*this, LogoGrey);
    for (TCaseEdit* field : ResultFields())
        SetFieldFontColor(field, field->ChangedMark() ? FieldRed : FieldBlack);
}

} // namespace quorvel
