// Counts the pixels of one colour (within a small distance) inside a rectangle of a PNG picture.
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() != 9) {
        err << "usage: count-colour IMAGE.png R G B X Y WIDTH HEIGHT\n";
        return 2;
    }
    const QImage image(arguments.at(1));
    if (image.isNull()) {
        err << "count-colour: cannot read " << arguments.at(1) << "\n";
        return 2;
    }
    int values[7] = {};
    for (int i = 0; i < 7; ++i)
        values[i] = arguments.at(i + 2).toInt();
    const QRect area = QRect(values[3], values[4], values[5], values[6]).intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - values[0]) + std::abs(pixel.green() - values[1]) +
                    std::abs(pixel.blue() - values[2]) <=
                24)
                ++count;
        }
    }
    out << count << "\n";
    return 0;
}
