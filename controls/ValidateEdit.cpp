// The validating edit: the allowed set lives in the shared validator of the case-mode edit.
#include "ValidateEdit.h"

namespace quorvel {

TValidateEdit::TValidateEdit(QWidget* parent) : TCaseEdit(parent) {}

void TValidateEdit::setCheckChars(const QString& chars)
{
    if (chars == validator_->allowedChars()) {
        return;
    }
    validator_->setAllowedChars(chars);
    ReconvertText();
}

} // namespace quorvel
