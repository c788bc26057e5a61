// Display options: grouping, upper case and bold, carried into the six result fields.
#include "MainForm.h"
#include "ValidateEdit.h"

namespace quorvel {

void TMainForm::GRP_GroupsClick() {}

void TMainForm::CHK_MajClick() {}

void TMainForm::CHK_BoldClick() {}

void TMainForm::ShowJobError(TCaseEdit*, uint16_t) {}

void TMainForm::ApplyGrouping(TCaseEdit*, int) {}

void TMainForm::ApplyCharCase(TCaseEdit*, bool) {}

void TMainForm::ApplyBold(TCaseEdit*, bool) {}

QList<TCaseEdit*> TMainForm::DisplayFields() const
{
    return {EditCRC32, EditMD5, EditSHA1, EditSHA256, EditSHA512, EditCompare};
}

} // namespace quorvel
