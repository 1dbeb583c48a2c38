/*
 * Builds the window font, registering fallback font files with the application at most once, on
 * the first call.
 */
#include "ui/toolkit/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace quindle::ui {

namespace {

void registerTahoma()
{
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return;
    // Debian's fonts-wine puts its fonts outside fontconfig's search path.
    for (const char *path :
         { "/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf" })
        QFontDatabase::addApplicationFont(QString::fromLatin1(path));
}

} // namespace

QFont windowFont()
{
    static const bool registered = (registerTahoma(), true);
    Q_UNUSED(registered);
    QFont font(QStringLiteral("Tahoma"));
    // A size in pixels is also what lets plainLine() in linetext.cpp keep layouts in this font.
    font.setPixelSize(11);
    return font;
}

} // namespace quindle::ui
