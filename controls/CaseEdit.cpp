// The case-mode edit and the validator that keeps its text converted.
#include "CaseEdit.h"

namespace quorvel {

TCaseValidator::TCaseValidator(QObject* parent) : QValidator(parent) {}

QString TCaseValidator::Convert(const QString& text) const
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (allowed_.isEmpty() || allowed_.contains(c)) {
            kept += c;
        }
    }
    switch (charCase_) {
    case TEditCharCase::ecLowerCase:
        return kept.toLower();
    case TEditCharCase::ecUpperCase:
        return kept.toUpper();
    case TEditCharCase::ecNormal:
        break;
    }
    return kept;
}

QValidator::State TCaseValidator::validate(QString& input, int& pos) const
{
    // Characters dropped before the cursor pull the cursor back with them.
    int removedBeforeCursor = 0;
    if (!allowed_.isEmpty()) {
        for (qsizetype i = 0; i < input.size() && i < pos; ++i) {
            if (!allowed_.contains(input.at(i))) {
                ++removedBeforeCursor;
            }
        }
    }
    const QString converted = Convert(input);
    if (converted != input) {
        input = converted;
        pos = qBound(0, pos - removedBeforeCursor, static_cast<int>(input.size()));
    }
    return Acceptable;
}

TCaseEdit::TCaseEdit(QWidget* parent) : QLineEdit(parent), validator_(new TCaseValidator(this))
{
    setValidator(validator_);
    // setText puts the cursor at the end, even when the text stays the same (no textChanged then), and the
    // edit scrolls to its cursor. Without the focus nobody is moving the cursor of a read-only edit: any
    // move came from its text being set. With the focus the user may be selecting in it: only a new text
    // brings it back to the start.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (isReadOnly() && !hasFocus())
            setCursorPosition(0);
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (isReadOnly())
            setCursorPosition(0);
    });
}

void TCaseEdit::setCharCase(TEditCharCase charCase)
{
    if (charCase == validator_->charCase()) {
        return;
    }
    validator_->setCharCase(charCase);
    ReconvertText();
}

void TCaseEdit::setBold(bool bold)
{
    if (bold == font().bold()) {
        return;
    }
    QFont changed = font();
    changed.setBold(bold);
    setFont(changed);
}

void TCaseEdit::ReconvertText()
{
    const QString converted = validator_->Convert(text());
    if (converted != text()) {
        setText(converted);
    }
}

} // namespace quorvel
