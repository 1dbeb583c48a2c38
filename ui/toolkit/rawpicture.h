#pragma once

#include <QPixmap>
#include <QString>

namespace quindle::ui {

// A picture compiled into the program already decoded (tools/rawpicture writes it at build
// time: width, height, then 32-bit RGB rows), so that showing it costs no decoding. Where the
// resource is stored uncompressed and suitably aligned, the pixmap reads the program's own
// read-only copy of the pixels and allocates none.
// Returns a null pixmap when the resource is missing or is not such a picture.
QPixmap rawPicture(const QString &resource);

} // namespace quindle::ui
