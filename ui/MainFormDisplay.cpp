// Display options: grouping, upper case and bold, carried into the six result fields.
#include "MainForm.h"

namespace quorvel {

void TMainForm::GRP_GroupsClick() {}

void TMainForm::CHK_MajClick() {}

void TMainForm::CHK_BoldClick() {}

} // namespace quorvel
