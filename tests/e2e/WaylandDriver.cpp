// Runs the window natively on a Wayland compositor, takes one file through the open-dialog seam, prints
// the five digests and the pin's tip, and closes the window as Quitter does (which saves the settings).
// Usage: wayland-driver FILE  (QT_QPA_PLATFORM=wayland, WAYLAND_DISPLAY set); the settings file is the
// one beside this executable, as for the program.
#include "CaseEdit.h"
#include "MainForm.h"
#include "SpeedButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <cstdio>

using namespace quorvel;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: wayland-driver FILE\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));

    TMainForm form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form, 60000)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    std::printf("pin-tip %s\n",
                qPrintable(form.ShownHint(form.BTN_Top).replace(QLatin1Char('\n'), QLatin1Char('|'))));

    form.ChooseFile = [&](const QString&) { return file; };
    form.BTN_OpenFileName->click();
    const bool done = QTest::qWaitFor(
        [&] { return form.JobsIdle() && !form.EditSHA512->text().isEmpty() && !form.TakingFile(); }, 120000);
    if (!done) {
        std::fprintf(stderr, "the jobs never ended\n");
        return 1;
    }
    const QList<QPair<const char*, TCaseEdit*>> fields = {
        {"CRC32", form.EditCRC32},   {"MD5", form.EditMD5},       {"SHA1", form.EditSHA1},
        {"SHA256", form.EditSHA256}, {"SHA512", form.EditSHA512},
    };
    for (const auto& [name, field] : fields)
        std::printf("%s %s\n", name, qPrintable(field->text().remove(QLatin1Char(' '))));

    // A choice made in this session, so the file shows the settings were saved at close.
    form.CHK_Maj->setChecked(true);
    form.BTN_Close->click();
    return form.isVisible() ? 1 : 0;
}
