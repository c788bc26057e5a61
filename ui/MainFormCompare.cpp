// Comparison of the results against the reference value typed or pasted into EditCompare, the verdict in
// words, and the reference found in the checksum lists beside a taken file.
#include "CompareText.h"
#include "CompareVerdict.h"
#include "Feedback.h"
#include "FieldColor.h"
#include "MainForm.h"
#include "RadioGroup.h"
#include "ReferencePaste.h"
#include "ReferenceSearch.h"
#include "Settings.h"
#include "StringTable.h"
#include "ValidateEdit.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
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

TCharMarks MarksOfMismatch(const QString& shownText, const QString& reference)
{
    const TMismatchSpans spans = MismatchSpans(shownText, reference);
    TCharMarks marks;
    marks.Underlined = spans.Characters;
    marks.BandStart = spans.GroupStart;
    marks.BandLength = spans.GroupLength;
    return marks;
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
    // A published form first (a line's name never leaves its hex letters), then the designed bare value.
    std::optional<QString> reference = TakePublishedForm(clipboard->text());
    if (!reference) {
        reference = PastedReference(clipboard->text());
        if (reference)
            pastedName_.reset();
    }
    if (!reference) {
        CurrentFeedback().Beep();
        return;
    }
    referenceFromList_ = false;
    EditCompare->setText(*reference);
    ApplyGrouping(EditCompare, GRP_Groups->itemIndex());
    CompareWithReference(EditCompare->text());
    NotePastedName();
}

void TMainForm::CompareWithReference(const QString& text)
{
    const QString reference = ReferenceOfText(text);
    const std::optional<TAlgorithm> target = CompareTargetOfLength(reference.size());
    TCaseEdit* field = target ? Row(*target).Edit : nullptr;
    ShowLogo(*this, LogoGrey);
    // Only fields whose verdict changes are touched: a screen reader hears each change once.
    for (TCaseEdit* other : ResultFields()) {
        if (other == field)
            continue;
        ClearCompareMark(other);
    }
    if (field == nullptr) {
        ShowVerdict(ImgLogo, {});
        return;
    }
    CompareField(field, reference);
}

void TMainForm::CompareField(TCaseEdit* field, const QString& reference)
{
    if (field == nullptr)
        return;
    const TCompareVerdict outcome = CompareVerdict(field->text(), reference);
    // A digest of a file that changed while it was read matches no version of it: it stays red, and
    // its tooltip keeps saying why.
    if (field->ChangedMark() && outcome != TCompareVerdict::Unrelated) {
        SetFieldFontColor(field, FieldRed);
        ShowLogo(*this, LogoRed);
        field->setCharMarks({});
        ShowVerdict(ImgLogo, field->toolTip());
        return;
    }
    const std::optional<TAlgorithm> target = CompareTargetOfLength(ReferenceOfText(reference).size());
    const QString verdict = target ? VerdictText(*target, field->text(), reference) : QString();
    switch (outcome) {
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
        field->setCharMarks(MarksOfMismatch(field->text(), reference));
        break;
    }
    if (!field->ChangedMark())
        ShowVerdict(field, verdict);
    ShowVerdict(ImgLogo, verdict);
}

void TMainForm::ResetCompareMarks()
{
    ShowLogo(*this, LogoGrey);
    ShowVerdict(ImgLogo, {});
    for (TCaseEdit* field : ResultFields())
        ClearCompareMark(field);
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
    if (widget->accessibleDescription() == verdict && widget->toolTip() == verdict)
        return;
    widget->setToolTip(verdict);
    widget->setAccessibleDescription(verdict);
    if (widget == ImgLogo)
        widget->setAccessibleName(verdict);
    // A screen reader speaks the new verdict of the field it is on.
    QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void TMainForm::SetReferenceNote(const QString& note)
{
    EditCompare->setToolTip(note);
    EditCompare->setAccessibleDescription(note);
}

std::optional<QString> TMainForm::TakePublishedForm(const QString& clipboardText)
{
    const std::optional<TPastedReference> pasted = ParsePastedReference(clipboardText);
    if (!pasted)
        return std::nullopt;
    pastedName_ = pasted->Name;
    return pasted->Hex;
}

void TMainForm::NotePastedName()
{
    noteFromList_ = false;
    TPastedReference pasted;
    pasted.Name = pastedName_;
    if (NamesOtherFile(pasted, CurrentFile))
        SetReferenceNote(LoadStr(strings::ReferenceOtherFile).arg(QFile::decodeName(*pastedName_)));
    else
        SetReferenceNote({});
}

void TMainForm::WireReferenceField()
{
    EditCompare->setPasteFilter(
        [this](const QString& clipboardText) { return TakePublishedForm(clipboardText); });
    // What a user types or pastes is theirs: a note about a list or a pasted line no longer holds.
    connect(EditCompare, &QLineEdit::textEdited, this, [this] {
        referenceFromList_ = false;
        noteFromList_ = false;
        pastedName_.reset();
        SetReferenceNote({});
    });
    // The insertion counted as an edit and forgot the pasted line's name: it is read again.
    connect(EditCompare, &TValidateEdit::filteredPaste, this, [this](const QString& clipboardText) {
        referenceFromList_ = false;
        TakePublishedForm(clipboardText);
        NotePastedName();
    });
}

void TMainForm::PrepareReference(const QByteArray& fileName)
{
    if (referenceFromList_)
        EditCompare->clear();
    referenceFromList_ = false;
    if (noteFromList_ || pastedName_) {
        noteFromList_ = false;
        NotePastedName();
    }
    if (!Settings.DETECT || !EditCompare->text().isEmpty())
        return;
    TAlgorithmSet ticked;
    for (const TAlgorithmControls& row : Rows)
        ticked[AlgorithmIndex(row.Id)] = row.Check->isChecked();
    const TPublishedDigest found = SearchPublishedDigest(fileName, ticked);
    const QString listName = QFile::decodeName(QByteArray::fromStdString(found.ListName));
    switch (found.Outcome) {
    case TPublishedDigestOutcome::Found:
        EditCompare->setText(QString::fromStdString(found.Hex));
        ApplyGrouping(EditCompare, GRP_Groups->itemIndex());
        referenceFromList_ = true;
        noteFromList_ = true;
        pastedName_.reset();
        SetReferenceNote(LoadStr(strings::ReferenceSource).arg(listName, QString::number(found.Line)));
        break;
    case TPublishedDigestOutcome::Conflict:
        noteFromList_ = true;
        SetReferenceNote(LoadStr(strings::ReferenceConflict)
                             .arg(listName, QString::number(found.Line), QString::number(found.OtherLine)));
        break;
    case TPublishedDigestOutcome::NotFound:
    case TPublishedDigestOutcome::TimedOut:
        break;
    }
}

} // namespace quorvel
