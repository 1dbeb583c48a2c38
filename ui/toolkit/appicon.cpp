#include "ui/toolkit/appicon.h"

#include <QFile>
#include <QSize>
#include <QString>

namespace quindle::ui {

QIcon appIcon()
{
    QIcon icon;
    for (const int size : { 16, 32, 48, 64, 128, 256 }) {
        const QString file = QStringLiteral(":/icons/%1.png").arg(size);
        // QIcon::addFile takes a missing file silently but then stops being null; checking first
        // keeps the promise that an icon without its resources is null.
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

} // namespace quindle::ui
