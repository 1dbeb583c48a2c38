#include "ui/toolkit/windowpicture.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quindle::ui {

bool mapWindowPicture(QWidget *window)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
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
    // The whole pages inside the image; the ones it shares at either end fault as before.
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<quintptr>(image->bits());
    const quintptr first = (begin + page - 1) & ~(page - 1);
    const quintptr end = (begin + static_cast<quintptr>(image->sizeInBytes())) & ~(page - 1);
    if (end <= first)
        return false;
    return madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE) == 0;
#else
    Q_UNUSED(window);
    return false;
#endif
}

} // namespace quindle::ui
