#include "platform/qt/QtArt.h"

#include "platform/ViewRules.h"

#include <QImage>
#include <QPixmap>

namespace platform::qt {

namespace {

struct GlyphFile {
    Glyph glyph;
    const char* name;
};

constexpr GlyphFile glyphFiles[] = {
    {Glyph::PurpleBook, "glyph_book"},
    {Glyph::ComputerWithCable, "glyph_computer"},
    {Glyph::FloppyDisk, "glyph_floppy"},
    {Glyph::PowerSymbol, "glyph_power"},
};

// The glyph drawn at its size and at twice that, for a screen scaled by two or more.
constexpr int glyphSizes[] = {glyphSize, 2 * glyphSize};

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
    for (int size : {16, 24, 32, 48, 128})
        icon.addFile(QStringLiteral(":/art/icon_%1.png").arg(size), QSize(size, size));
    return icon;
}

QIcon GlyphIcon(Glyph glyph) {
    QIcon icon;
    for (const auto& [known, name] : glyphFiles)
        if (known == glyph)
            for (const int size : glyphSizes)
                icon.addPixmap(QPixmap::fromImage(WithTransparentKey(
                    QImage(QStringLiteral(":/art/%1_%2.png").arg(QLatin1String(name)).arg(size)))));
    return icon;
}

} // namespace platform::qt
