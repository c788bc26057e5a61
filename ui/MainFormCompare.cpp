// Comparison of the results against the reference value typed or pasted into EditCompare.
#include "MainForm.h"

namespace quorvel {

void TMainForm::EditCompareChange() {}

void TMainForm::BTN_PasteCompareClick() {}

void TMainForm::CompareWithReference() {}

} // namespace quorvel
