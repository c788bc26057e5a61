// Runs the window on whatever display Qt is given, takes one file through the open-dialog seam, prints the
// five digests and the pin's tip, and closes the window as Quitter does (which saves the settings).
// Usage: window-driver FILE [--dark-screenshot PNG]
//   The settings file is the one beside this executable, as for the program. With --dark-screenshot the
//   window runs on a dark palette, compares its SHA-256 with a typed reference and saves its picture.
#include "CaseEdit.h"
#include "MainForm.h"
#include "SpeedButton.h"
#include "ValidateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QTest>
#include <cstdio>

using namespace quorvel;

namespace {

// A dark desktop theme's colours, as Qt's Fusion style draws them.
QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Button, QColor(0x45, 0x45, 0x45));
    dark.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Light, QColor(0x5a, 0x5a, 0x5a));
    dark.setColor(QPalette::Midlight, QColor(0x4a, 0x4a, 0x4a));
    dark.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Dark, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ToolTipText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return dark;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool screenshot = arguments.size() == 4 && arguments.at(2) == QLatin1String("--dark-screenshot");
    if (arguments.size() != 2 && !screenshot) {
        std::fprintf(stderr, "usage: window-driver FILE [--dark-screenshot PNG]\n");
        return 2;
    }
    const QString file = arguments.at(1);
    if (screenshot)
        QApplication::setPalette(DarkPalette());
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));

    TMainForm form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form, 60000)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    std::printf("pin-tip %s\n",
                qPrintable(form.ShownHint(form.BTN_Top()).replace(QLatin1Char('\n'), QLatin1Char('|'))));

    form.ChooseFile = [&](const QString&) { return file; };
    form.BTN_OpenFileName()->click();
    const bool done = QTest::qWaitFor(
        [&] {
            return form.JobsIdle() && !form.Row(TAlgorithm::Sha512).Edit->text().isEmpty() &&
                   !form.TakingFile();
        },
        120000);
    if (!done) {
        std::fprintf(stderr, "the jobs never ended\n");
        return 1;
    }
    const QList<QPair<const char*, TCaseEdit*>> fields = {
        {"CRC32", form.Row(TAlgorithm::Crc32).Edit},   {"MD5", form.Row(TAlgorithm::Md5).Edit},
        {"SHA1", form.Row(TAlgorithm::Sha1).Edit},     {"SHA256", form.Row(TAlgorithm::Sha256).Edit},
        {"SHA512", form.Row(TAlgorithm::Sha512).Edit},
    };
    for (const auto& [name, field] : fields)
        std::printf("%s %s\n", name, qPrintable(field->text().remove(QLatin1Char(' '))));

    if (screenshot) {
        form.EditCompare()->setText(form.Row(TAlgorithm::Sha256).Edit->text().remove(QLatin1Char(' ')));
        if (!form.grab().save(arguments.at(3))) {
            std::fprintf(stderr, "cannot save %s\n", qPrintable(arguments.at(3)));
            return 1;
        }
    }

    // A choice made in this session, so the file shows the settings were saved at close.
    form.CHK_Maj()->setChecked(true);
    form.BTN_Close()->click();
    return form.isVisible() ? 1 : 0;
}
