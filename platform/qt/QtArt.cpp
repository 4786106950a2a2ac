#include "platform/qt/QtArt.h"

#include "platform/ArtFiles.h"
#include "platform/rules/ViewRules.h"

#include <QImage>
#include <QPixmap>

namespace platform::qt {

namespace {

// A screen scaled by a whole factor takes the drawing of that many times the glyph's size;
// Qt scales the nearest for any other.
bool DrawnForWholeScale(int size) {
    return size % glyphSize == 0;
}

// Bitmap buttons treat every pixel of the bottom-left pixel's colour as background.
QImage WithTransparentKey(QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == key)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : iconImageSizes)
        icon.addFile(QStringLiteral(":/art/icon_%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon GlyphIcon(Glyph glyph) {
    QIcon icon;
    for (const auto& [known, name] : glyphImages)
        if (known == glyph)
            for (const int size : glyphImageSizes)
                if (DrawnForWholeScale(size))
                    icon.addPixmap(QPixmap::fromImage(WithTransparentKey(QImage(
                        QStringLiteral(":/art/%1_%2.png").arg(QLatin1String(name)).arg(size)))));
    return icon;
}

} // namespace platform::qt
