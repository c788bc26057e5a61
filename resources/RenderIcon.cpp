// Build helper: renders the SVG program icon into a square PNG of a given size, for the hicolor theme.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // Shapes only: painting into an image needs no window system, so no platform plug-in is loaded.
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream err(stderr);
    bool isNumber = false;
    const int size = arguments.size() == 4 ? arguments.at(2).toInt(&isNumber) : 0;
    if (!isNumber || size <= 0 || size > 1024) {
        err << "usage: render-icon ICON.svg SIZE OUTPUT.png\n";
        return 2;
    }
    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        err << "render-icon: cannot read " << arguments.at(1) << "\n";
        return 1;
    }
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!picture.save(arguments.at(3), "PNG")) {
        err << "render-icon: cannot write " << arguments.at(3) << "\n";
        return 1;
    }
    return 0;
}
