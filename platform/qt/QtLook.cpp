#include "platform/qt/QtLook.h"

#include "platform/rules/ViewRules.h"

namespace platform::qt {

namespace {

// Naming the installed family directly: asking fontconfig for a fallback that covers CJK
// text costs a search on every start, and a Windows family name matches nothing here.
constexpr const char* cjkStandIns[] = {"MS Sans Serif", "宋体", "新宋体"};

} // namespace

QString HostFamily(const std::string& designFamily) {
    for (const char* standIn : cjkStandIns)
        if (designFamily == standIn)
            return QString::fromLatin1(CjkFamily);
    return QString::fromStdString(designFamily);
}

QFont ToQFont(const Font& font) {
    QFont result(HostFamily(font.name));
    result.setPixelSize(font.pixelSize);
    result.setBold(font.bold);
    result.setUnderline(font.underline);
    return result;
}

QColor ToQColor(Color color) {
    const Rgb rgb = RgbOf(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace platform::qt
