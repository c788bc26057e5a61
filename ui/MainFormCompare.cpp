// Comparison of the results against the reference value typed or pasted into EditCompare.
#include "MainForm.h"

namespace quorvel {

void TMainForm::EditCompareChange() {}

void TMainForm::BTN_PasteCompareClick() {}

void TMainForm::CompareWithReference(const QString&) {}

void TMainForm::CompareField(TCaseEdit*, const QString&) {}

void TMainForm::ResetCompareMarks() {}

} // namespace quorvel
