// TCaseEdit: a single-line edit whose text follows a character-case mode (normal, lower, upper).
#pragma once

#include <QLineEdit>
#include <QList>
#include <QPainter>
#include <QValidator>

namespace quorvel {

enum class TEditCharCase
{
    ecNormal,
    ecLowerCase,
    ecUpperCase
};

// Rewrites whatever reaches the edit (typing, paste, setText): drops characters outside the allowed set
// (when one is given), then applies the case mode. The edit therefore always holds converted text.
class TCaseValidator : public QValidator
{
    Q_OBJECT
public:
    explicit TCaseValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

    TEditCharCase charCase() const { return charCase_; }
    void setCharCase(TEditCharCase charCase) { charCase_ = charCase; }
    // Empty means every character is allowed.
    QString allowedChars() const { return allowed_; }
    void setAllowedChars(const QString& allowed) { allowed_ = allowed; }

    // The text as the edit would hold it.
    QString Convert(const QString& text) const;

private:
    TEditCharCase charCase_ = TEditCharCase::ecNormal;
    QString allowed_;
};

// Characters of the edit's text to point out: each is underlined, and one band of them gets a tinted
// background. They belong to the text they were given for and vanish with any other text (a change of
// case excepted).
struct TCharMarks
{
    QList<qsizetype> Underlined;
    qsizetype BandStart = -1;
    qsizetype BandLength = 0;
    bool operator==(const TCharMarks&) const = default;
};

// A read-only case edit holds a result that is read from its first character: after every change of its
// text it shows the start, where a line edit would scroll to the cursor at the end.
class TCaseEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TCaseEdit(QWidget* parent = nullptr);

    TEditCharCase charCase() const { return validator_->charCase(); }
    // Converts the text already held as well as everything that arrives later.
    void setCharCase(TEditCharCase charCase);

    bool bold() const { return font().bold(); }
    void setBold(bool bold);

    // Marks painted over the current text; the text itself (and what copying yields) is unchanged.
    void setCharMarks(const TCharMarks& marks);
    // The marks in force: none once the text differs from the one they were set for.
    TCharMarks charMarks() const;
    // Where character index of the text lies, in widget coordinates (left edge and width).
    std::pair<int, int> CharacterSpan(qsizetype index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void PaintCharMarks(QPainter& painter) const;

    // Re-applies the rules to the held text after they changed.
    void ReconvertText();
    TCaseValidator* validator_;

private:
    TCharMarks marks_;
    QString markedText_;
};

} // namespace quorvel
