#include "ui/toolkit/windowpicture.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include "core/port/env.h"

namespace quindle::ui {

bool mapWindowPicture(QWidget *window)
{
    QBackingStore *store = window->isVisible() ? window->backingStore() : nullptr;
    if (!store)
        return false;
    // The first paint would make it at this size; made now, the paint finds it ready.
    if (store->size() != window->size())
        store->resize(window->size());
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto *image = static_cast<QImage *>(device);
    return port::Env::system().populatePages(image->bits(),
                                             static_cast<std::size_t>(image->sizeInBytes()));
}

} // namespace quindle::ui
