// The desktop's beep and message boxes, and the seam that lets tests replace them.
#include "Feedback.h"

#include <QApplication>
#include <QMessageBox>

namespace quorvel {
namespace {

class DesktopFeedback : public Feedback
{
public:
    void Beep() override { QApplication::beep(); }

    void ShowMessage(const QString& title, const QString& text, Icon icon) override
    {
        const QMessageBox::Icon shown = icon == Icon::Information ? QMessageBox::Information
                                        : icon == Icon::Warning   ? QMessageBox::Warning
                                                                  : QMessageBox::Critical;
        QMessageBox box(shown, title, text, QMessageBox::Ok);
        box.exec();
    }
};

Feedback* installed = nullptr;

} // namespace

Feedback& CurrentFeedback()
{
    static DesktopFeedback desktop;
    return installed != nullptr ? *installed : desktop;
}

void InstallFeedback(Feedback* feedback)
{
    installed = feedback;
}

} // namespace quorvel
