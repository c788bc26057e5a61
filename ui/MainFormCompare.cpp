// Comparison of the results against the reference: the reference value and where it came from (typed,
// pasted, found in a checksum list beside the taken file), its note, and the painting of the verdict.
#include "CompareVerdict.h"
#include "DigestText.h"
#include "Feedback.h"
#include "FieldColor.h"
#include "MainForm.h"
#include "RadioGroup.h"
#include "ReferenceSearch.h"
#include "Settings.h"
#include "ShownText.h"
#include "StringTable.h"
#include "ValidateEdit.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QSignalBlocker>

namespace quorvel {
namespace {

// The logo pictures of ImageList1.
constexpr int LogoGrey = 0;
constexpr int LogoGreen = 1;
constexpr int LogoRed = 2;

void ShowLogo(const TMainForm& form, int index)
{
    if (index < form.ImageList1.size())
        form.ImgLogo()->setPixmap(form.ImageList1.at(index));
}

TCharMarks MarksOfMismatch(const TDigestComparison& comparison)
{
    TCharMarks marks;
    for (const std::size_t character : comparison.Characters)
        marks.Underlined.append(static_cast<qsizetype>(character));
    marks.BandStart = static_cast<qsizetype>(comparison.GroupStart);
    marks.BandLength = static_cast<qsizetype>(comparison.GroupLength);
    return marks;
}

} // namespace

void TMainForm::EditCompareChange()
{
    TReference typed = TypedReference(EditCompare_->text().toStdString());
    if (pendingPaste_ && pendingPaste_->Hex == typed.Hex) {
        reference_ = *pendingPaste_;
    } else if (typed.Hex == reference_.Hex && reference_.Origin != TReferenceOrigin::None) {
        return; // regrouped or recased: the same reference
    } else {
        reference_ = std::move(typed);
    }
    ShowReferenceNote();
    RefreshComparison();
}

void TMainForm::BTN_PasteCompareClick()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* offered = clipboard->mimeData();
    if (offered == nullptr || !offered->hasText())
        return;
    std::optional<TReference> pasted = PastedReference(clipboard->text().toStdString(), true);
    if (!pasted) {
        CurrentFeedback().Beep();
        return;
    }
    TakeReference(std::move(*pasted));
}

void TMainForm::TakeReference(TReference reference)
{
    {
        const QSignalBlocker quiet(EditCompare_);
        EditCompare_->setText(GroupText(QString::fromStdString(reference.Hex), GroupSeparator,
                                        GroupWidthOfIndex(GRP_Groups_->itemIndex())));
    }
    // A paste longer than the field holds: the reference is what the field shows.
    TReference shown = TypedReference(EditCompare_->text().toStdString());
    reference_ = shown.Hex == reference.Hex ? std::move(reference) : std::move(shown);
    ShowReferenceNote();
    RefreshComparison();
}

void TMainForm::RefreshComparison()
{
    TCaseEdit* compared = nullptr;
    TDigestComparison comparison;
    if (reference_.Algorithm && !reference_.Hex.empty()) {
        compared = Row(*reference_.Algorithm).Edit;
        comparison = CompareDigest(compared->text().toStdString(), reference_.Hex, *reference_.Algorithm);
    }
    // Only fields whose verdict changes are touched: a screen reader hears each change once.
    for (TCaseEdit* field : ResultFields()) {
        if (field != compared)
            ClearCompareMark(field);
    }
    if (compared == nullptr) {
        ShowLogo(*this, LogoGrey);
        ShowVerdict(ImgLogo_, {});
        return;
    }
    PaintComparison(compared, comparison);
}

void TMainForm::PaintComparison(TCaseEdit* field, const TDigestComparison& comparison)
{
    // A digest of a file that changed while it was read matches no version of it: it stays red, and
    // its tooltip keeps saying why.
    if (field->ChangedMark() && comparison.Verdict != TCompareVerdict::Unrelated) {
        SetFieldFontColor(field, FieldRed);
        ShowLogo(*this, LogoRed);
        field->setCharMarks({});
        ShowVerdict(ImgLogo_, LoadStr(strings::ChangedDuringRead));
        return;
    }
    switch (comparison.Verdict) {
    case TCompareVerdict::Unrelated:
        SetFieldFontColor(field, field->ChangedMark() ? FieldRed : FieldBlack);
        ShowLogo(*this, LogoGrey);
        field->setCharMarks({});
        break;
    case TCompareVerdict::Match:
        SetFieldFontColor(field, FieldGreen);
        ShowLogo(*this, LogoGreen);
        field->setCharMarks({});
        break;
    case TCompareVerdict::Mismatch:
        SetFieldFontColor(field, FieldRed);
        ShowLogo(*this, LogoRed);
        field->setCharMarks(MarksOfMismatch(comparison));
        break;
    }
    const QString verdict = VerdictText(comparison);
    if (!field->ChangedMark())
        ShowVerdict(field, verdict);
    ShowVerdict(ImgLogo_, verdict);
}

void TMainForm::WithdrawVerdict(TCaseEdit* field)
{
    field->setCharMarks({});
    ShowVerdict(field, {});
    if (reference_.Algorithm && Row(*reference_.Algorithm).Edit == field) {
        ShowLogo(*this, LogoGrey);
        ShowVerdict(ImgLogo_, {});
    }
}

void TMainForm::ClearCompareMark(TCaseEdit* field)
{
    field->setCharMarks({});
    // A changed file's result keeps its red and the reason in its tooltip.
    if (field->ChangedMark()) {
        SetFieldFontColor(field, FieldRed);
        return;
    }
    SetFieldFontColor(field, FieldBlack);
    ShowVerdict(field, {});
}

void TMainForm::ShowVerdict(QWidget* widget, const QString& verdict)
{
    if (widget->accessibleDescription() == verdict && widget->toolTip() == PlainToolTip(verdict))
        return;
    SetPlainToolTip(*widget, verdict);
    if (widget == ImgLogo_)
        widget->setAccessibleName(verdict);
    // A screen reader speaks the new verdict of the field it is on.
    QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void TMainForm::ShowReferenceNote()
{
    QString note;
    switch (reference_.Origin) {
    case TReferenceOrigin::FoundInList:
        note = LoadStr(strings::ReferenceSource)
                   .arg(VisibleName(reference_.ListName), QString::number(reference_.Line));
        break;
    case TReferenceOrigin::Conflict:
        note = LoadStr(strings::ReferenceConflict)
                   .arg(VisibleName(reference_.ListName), QString::number(reference_.Line),
                        QString::number(reference_.OtherLine));
        break;
    case TReferenceOrigin::Pasted:
        if (NamesOtherFile(reference_, CurrentFile.toStdString()))
            note = LoadStr(strings::ReferenceOtherFile).arg(VisibleName(*reference_.PastedName));
        break;
    case TReferenceOrigin::None:
        if (referenceSearchTimedOut_)
            note = LoadStr(strings::ReferenceFolderSilent);
        break;
    case TReferenceOrigin::Typed:
        break;
    }
    SetPlainToolTip(*EditCompare_, note);
}

void TMainForm::WireReferenceField()
{
    // The field's own paste takes a published form; anything else follows the edit's rules.
    EditCompare_->setPasteFilter([this](const QString& clipboardText) -> std::optional<QString> {
        pendingPaste_ = PastedReference(clipboardText.toStdString(), false);
        if (!pendingPaste_)
            return std::nullopt;
        return QString::fromStdString(pendingPaste_->Hex);
    });
    // What a user types is theirs: a note about a list or a pasted line no longer holds.
    connect(EditCompare_, &QLineEdit::textEdited, this, [this] {
        if (pendingPaste_ || reference_.Origin == TReferenceOrigin::Typed ||
            reference_.Origin == TReferenceOrigin::None)
            return;
        reference_ = TypedReference(EditCompare_->text().toStdString());
        ShowReferenceNote();
        RefreshComparison();
    });
    // The paste is over; when it left the text as it was, the text handler saw nothing and the pasted value
    // (with its line's name) is taken here.
    connect(EditCompare_, &TValidateEdit::filteredPaste, this, [this] {
        std::optional<TReference> pasted = std::exchange(pendingPaste_, std::nullopt);
        if (!pasted || pasted->Hex != TypedReference(EditCompare_->text().toStdString()).Hex)
            return;
        if (reference_.Origin == TReferenceOrigin::Pasted && reference_.Hex == pasted->Hex &&
            reference_.PastedName == pasted->PastedName)
            return;
        reference_ = std::move(*pasted);
        ShowReferenceNote();
        RefreshComparison();
    });
}

void TMainForm::PrepareReference(const QByteArray& fileName)
{
    // A reference or a conflict a list gave belongs to the previous file.
    if (reference_.Origin == TReferenceOrigin::FoundInList ||
        reference_.Origin == TReferenceOrigin::Conflict) {
        reference_ = {};
        {
            const QSignalBlocker quiet(EditCompare_);
            EditCompare_->clear();
        }
        RefreshComparison();
    }
    // A pasted line's note is about the file now on display.
    referenceSearchTimedOut_ = false;
    ShowReferenceNote();
    if (!Settings.DETECT || !EditCompare_->text().isEmpty())
        return;
    TAlgorithmSet ticked;
    for (const TAlgorithmControls& row : Rows_)
        ticked[AlgorithmIndex(row.Id)] = row.Check->isChecked();
    const TPublishedDigest published = SearchPublishedDigest(fileName, ticked);
    referenceSearchTimedOut_ = published.Outcome == TPublishedDigestOutcome::TimedOut;
    TReference listed = ListReference(published);
    switch (listed.Origin) {
    case TReferenceOrigin::FoundInList:
        TakeReference(std::move(listed));
        break;
    case TReferenceOrigin::Conflict:
        reference_ = std::move(listed);
        ShowReferenceNote();
        break;
    case TReferenceOrigin::None:
        ShowReferenceNote(); // a timeout says so
        break;
    case TReferenceOrigin::Typed:
    case TReferenceOrigin::Pasted:
        break;
    }
}

} // namespace quorvel
