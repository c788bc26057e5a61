// TValidateEdit: a case-mode edit that keeps only the characters of a given set.
#pragma once

#include "CaseEdit.h"

namespace quorvel {

// Refuses other printable characters at the keyboard and strips them from pasted or assigned text;
// control keys (backspace, arrows, shortcuts) work as in any edit.
class TValidateEdit : public TCaseEdit
{
    Q_OBJECT
public:
    explicit TValidateEdit(QWidget* parent = nullptr);

    QString checkChars() const { return validator_->allowedChars(); }
    void setCheckChars(const QString& chars);
};

} // namespace quorvel
