// mapWindowPicture: a shown window's picture is in memory before its first paint, and the paint
// that follows gives the same pixels as without it.

#include "ui/toolkit/fonts.h"
#include "ui/toolkit/wincombobox.h"
#include "ui/toolkit/windowpicture.h"
#include "ui/toolkit/winstyle.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

using quindle::ui::mapWindowPicture;

namespace {

// A window with a text, a list box and a check box on a coloured ground, large enough for its
// picture to span many pages.
std::unique_ptr<QWidget> makeWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setFont(quindle::ui::windowFont());
    window->resize(401, 303);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(0xc0, 0xdc, 0xc0));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    (new QLabel(QStringLiteral("ЗАПАСНЫЕ"), window.get()))->move(12, 9);
    auto *list = new quindle::ui::WinComboBox({ QStringLiteral("атака") }, window.get());
    list->setGeometry(12, 40, 121, 21);
    list->setText(QStringLiteral("защита"));
    auto *check = new QCheckBox(QStringLiteral("прессинг"), window.get());
    check->setGeometry(250, 270, 120, 17);
    check->setChecked(true);
    return window;
}

QImage shownPicture(QWidget *window)
{
    return window->screen()->grabWindow(window->winId()).toImage();
}

#ifdef __linux__
// Whether this system maps memory when asked (Linux 5.14 and later).
bool systemMapsOnRequest()
{
    const long page = sysconf(_SC_PAGESIZE);
    void *memory = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool mapped = madvise(memory, page, MADV_POPULATE_WRITE) == 0;
    munmap(memory, page);
    return mapped;
}

// How many of the whole pages inside `image` are not in memory.
int pagesNotInMemory(const QImage &image)
{
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<quintptr>(image.constBits());
    const quintptr first = (begin + page - 1) & ~(page - 1);
    const quintptr end = (begin + static_cast<quintptr>(image.sizeInBytes())) & ~(page - 1);
    std::vector<unsigned char> inMemory((end - first) / page);
    if (mincore(reinterpret_cast<void *>(first), end - first, inMemory.data()) != 0)
        return -1;
    return static_cast<int>(std::count_if(inMemory.begin(), inMemory.end(),
                                          [](unsigned char flags) { return !(flags & 1); }));
}
#endif

} // namespace

class WindowPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { quindle::ui::installWinStyle(); }
    void hiddenWindowIsLeftAlone();
    void pictureIsInMemoryBeforeThePaint();
    void paintGivesTheSamePixels();
};

void WindowPictureTest::hiddenWindowIsLeftAlone()
{
    auto window = makeWindow();
    QVERIFY(!mapWindowPicture(window.get()));
    QVERIFY(!window->testAttribute(Qt::WA_WState_Created));
}

void WindowPictureTest::pictureIsInMemoryBeforeThePaint()
{
#ifndef __linux__
    QSKIP("Only Linux maps memory on request.");
#else
    if (!systemMapsOnRequest())
        QSKIP("This kernel does not map memory on request.");
    auto window = makeWindow();
    window->show();
    QVERIFY(mapWindowPicture(window.get()));
    QBackingStore *store = window->backingStore();
    QCOMPARE(store->size(), window->size());
    const auto *image = static_cast<const QImage *>(store->paintDevice());
    QCOMPARE(image->size(), window->size() * window->devicePixelRatio());
    QCOMPARE(pagesNotInMemory(*image), 0);
#endif
}

void WindowPictureTest::paintGivesTheSamePixels()
{
    // One after the other, so that each is the active window with its list focused.
    auto show = [](bool map) {
        auto window = makeWindow();
        window->show();
        if (map)
            mapWindowPicture(window.get());
        if (!QTest::qWaitForWindowExposed(window.get()))
            return QImage();
        QCoreApplication::processEvents();
        return shownPicture(window.get());
    };
    const QImage expected = show(false);
    QCOMPARE(expected.pixelColor(200, 150), QColor(0xc0, 0xdc, 0xc0));
    QCOMPARE(show(true), expected);
}

QTEST_MAIN(WindowPictureTest)
#include "windowpicture_test.moc"
