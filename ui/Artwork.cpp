// Rendering of the SVG artwork; the disabled looks are derived here rather than drawn twice.
#include "Artwork.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// The artwork lives in a static library: its resources must be registered by hand, once.
static void RegisterArtwork()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(quorvel);
        return true;
    }();
    (void)registered;
}

namespace quorvel {

QPixmap ArtworkPixmap(const QString& name, int size)
{
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    const int pixels = qRound(size * ratio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    RegisterArtwork();
    QSvgRenderer renderer(QStringLiteral(":/artwork/%1.svg").arg(name));
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QPixmap GreyedCopy(const QPixmap& pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // Lighter greys read as "not available" next to the coloured glyphs.
            const int grey = 96 + qGray(pixel) * 5 / 8;
            line[x] = qRgba(grey, grey, grey, qAlpha(pixel));
        }
    }
    QPixmap greyed = QPixmap::fromImage(image);
    greyed.setDevicePixelRatio(pixmap.devicePixelRatio());
    return greyed;
}

QPixmap TintedCopy(const QPixmap& pixmap, const QColor& color)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb tint = color.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(qRed(tint), qGreen(tint), qBlue(tint), qAlpha(line[x]));
    }
    QPixmap tinted = QPixmap::fromImage(image);
    tinted.setDevicePixelRatio(pixmap.devicePixelRatio());
    return tinted;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        icon.addPixmap(ArtworkPixmap(QStringLiteral("logo-blue"), size));
    }
    return icon;
}

} // namespace quorvel
