// Saves a picture of one X window (by its id) as PNG: screenshots of the real program under Xvfb.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() != 3) {
        err << "usage: grab-window WINDOW-ID OUTPUT.png\n";
        return 2;
    }
    bool isNumber = false;
    const WId window = arguments.at(1).toULongLong(&isNumber, 0);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!isNumber || screen == nullptr) {
        err << "grab-window: no window " << arguments.at(1) << " or no screen\n";
        return 2;
    }
    const QPixmap picture = screen->grabWindow(window);
    if (picture.isNull() || !picture.save(arguments.at(2), "PNG")) {
        err << "grab-window: could not save " << arguments.at(2) << "\n";
        return 1;
    }
    return 0;
}
