#include "ui/toolkit/screenfit.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>

QT_BEGIN_NAMESPACE
class QPlatformScreen;
// Qt's scale factor of each screen: what QT_SCREEN_SCALE_FACTORS sets at start-up, set here
// while the program runs. Qt Gui exports it as private API (qhighdpiscaling_p.h), the same
// from Qt 5.14 on; the two functions are declared here as that header declares them, rather
// than through Qt's private headers, which Debian ships in a package of their own.
class QHighDpiScaling
{
public:
    static void setScreenFactor(QScreen *screen, qreal factor);
    static qreal screenSubfactor(const QPlatformScreen *screen);
};
QT_END_NAMESPACE

namespace quindle::ui {

namespace {

// A window's frame where the system has not told it yet (before the window is shown, or on an
// X11 desktop before the window manager has framed it), in pixels at 100%: a title bar and a
// border on every side, as large as common desktops draw them.
const QMargins kFrameEstimate(8, 32, 8, 8);

// The scales below a screen's own that a window is shrunk to: at a scale between these, such as
// the 107% a 1920x1080 laptop at 125% would fit, box borders fall between device pixels and
// break, and letters are clipped ("роль" reads "ролі").
constexpr qreal kWholeSteps[] = { 1, 1.25, 1.5, 2 };

// The largest whole step not above `most`, or 100%.
qreal wholeStepWithin(qreal most)
{
    qreal step = 1;
    for (const qreal s : kWholeSteps)
        if (s <= most + 1e-6)
            step = s;
    return step;
}

// The scale of each screen: its own, as the system and QT_SCALE_FACTOR give it, or a smaller
// one at which the window fits.
class ScreenScales : public QObject
{
public:
    explicit ScreenScales(QSize designed)
        : QObject(qApp)
        , m_designed(designed)
    {
        for (QScreen *screen : QGuiApplication::screens())
            watch(screen);
        connect(qApp, &QGuiApplication::screenAdded, this, &ScreenScales::watch);
        connect(qApp, &QGuiApplication::screenRemoved, this,
                [this](QScreen *screen) { m_natural.remove(screen); });
    }

    // The frame `window` has on `screen`, in that screen's device pixels.
    QMarginsF framePixels(const QWidget *window, QScreen *screen) const
    {
        const QWindow *handle = window ? window->windowHandle() : nullptr;
        if (handle != nullptr && handle->screen() == screen && !handle->frameMargins().isNull())
            return QMarginsF(handle->frameMargins()) * screen->devicePixelRatio();
        return QMarginsF(kFrameEstimate) * m_natural.value(screen).ratio;
    }

private:
    // A screen's scale before any of ours: Qt's factor of it and its device pixel ratio.
    struct Natural
    {
        qreal subfactor = 1;
        qreal ratio = 1;
    };

    void watch(QScreen *screen)
    {
        if (m_natural.contains(screen))
            return;
        m_natural.insert(
            screen,
            { QHighDpiScaling::screenSubfactor(screen->handle()), screen->devicePixelRatio() });
        connect(screen, &QScreen::availableGeometryChanged, this,
                [this, screen] { scale(screen); });
        scale(screen);
    }

    void scale(QScreen *screen)
    {
        // Setting a factor changes the screen's geometry in Qt's pixels, and so calls this
        // again; in device pixels nothing changed, and the same scale comes out.
        if (m_scaling)
            return;
        const QScopedValueRollback busy(m_scaling, true);
        const Natural natural = m_natural.value(screen);
        const qreal ratio = screen->devicePixelRatio();
        const QMarginsF frame = framePixels(nullptr, screen);
        const QSizeF room = QSizeF(screen->availableGeometry().size()) * ratio
            - QSizeF(frame.left() + frame.right(), frame.top() + frame.bottom());
        const qreal fits = std::floor(std::min(room.width() / m_designed.width(),
                                               room.height() / m_designed.height())
                                      * 100)
            / 100;
        // The screen's own scale where the window fits there; else the largest whole step at
        // which it fits, and never smaller than 100% (the window scrolls there instead).
        const qreal wanted
            = natural.ratio <= std::max(qreal(1), fits) ? natural.ratio : wholeStepWithin(fits);
        if (std::abs(wanted - ratio) > 0.001) {
            const qreal factor = natural.subfactor * wanted / natural.ratio;
            // Qt takes a factor of 1 for none at all, and keeps the system's scale, until a
            // factor other than 1 has been set for some screen.
            if (qFuzzyCompare(factor, qreal(1)))
                QHighDpiScaling::setScreenFactor(screen, 2);
            QHighDpiScaling::setScreenFactor(screen, factor);
        }
        keepTextAsAt100();
    }

    // Windows draws text with hinted glyphs (GDI) while Qt scales nothing, and with glyphs of
    // other widths, unhinted and smoothed (DirectWrite), once any screen has a scale of its own,
    // even where it is shrunk back to 100%: a window at 100% on a screen the system scales would
    // read "ролі" where 100% reads "рол". Where every screen shows the program at 100%, text is
    // hinted as there; elsewhere it is left as Qt draws it at that scale.
    void keepTextAsAt100()
    {
#ifdef Q_OS_WIN
        bool shrunk = false;
        bool at100 = true;
        for (QScreen *screen : QGuiApplication::screens()) {
            shrunk = shrunk || !qFuzzyCompare(m_natural.value(screen).ratio, qreal(1));
            at100 = at100 && qFuzzyCompare(screen->devicePixelRatio(), qreal(1));
        }
        const QFont::HintingPreference wanted
            = shrunk && at100 ? QFont::PreferFullHinting : QFont::PreferDefaultHinting;
        QFont font = QApplication::font();
        if (font.hintingPreference() != wanted) {
            font.setHintingPreference(wanted);
            QApplication::setFont(font);
        }
#endif
    }

    QSize m_designed;
    QHash<QScreen *, Natural> m_natural;
    bool m_scaling = false;
};

ScreenScales *screenScales = nullptr;

// One window kept whole within its screen's work area.
class WindowFit : public QObject
{
public:
    explicit WindowFit(QWidget *window)
        : QObject(window)
        , m_window(window)
        , m_designed(window->size())
    {
        window->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Show && !m_followsScreen) {
            m_followsScreen = true;
            // Once the move that changed the screen is done: it goes on to set the geometry
            // it was asked for after telling of the new screen.
            connect(m_window->windowHandle(), &QWindow::screenChanged, this, &WindowFit::fit,
                    Qt::QueuedConnection);
        }
        if (event->type() == QEvent::Resize && m_area)
            m_area->setGeometry(m_window->rect());
        return false;
    }

private:
    void fit()
    {
        QScreen *screen = m_window->screen();
        if (screen == nullptr)
            return;
        const QRect available = screen->availableGeometry();
        const QMargins frame = windowFrame(m_window);
        const QSize room = available.marginsRemoved(frame).size();
        QSize size = m_designed;
        if (size.width() > room.width() || size.height() > room.height()) {
            scrollContent();
            // A scroll bar takes room from the other direction.
            const int bar = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            if (size.height() > room.height())
                size = QSize(size.width() + bar, room.height());
            if (size.width() > room.width())
                size = QSize(room.width(), std::min(size.height() + bar, room.height()));
        }
        if (size != m_window->size())
            m_window->resize(size);
        // A window the system is still to place is placed by it, in the work area.
        if (!m_window->testAttribute(Qt::WA_Moved) && !m_window->isVisible())
            return;
        // The frame inside the work area; the designed place where it is.
        const QRect frameRect(m_window->pos(), size.grownBy(frame));
        QPoint place = frameRect.topLeft();
        place.setX(std::max(available.left(),
                            std::min(place.x(), available.right() + 1 - frameRect.width())));
        place.setY(std::max(available.top(),
                            std::min(place.y(), available.bottom() + 1 - frameRect.height())));
        if (place != frameRect.topLeft())
            m_window->move(place);
    }

    // Moves the window's content into a scroll area, once: the controls keep their places in
    // it, and the focus chain stays as it was (they stay in the same window).
    void scrollContent()
    {
        if (m_area)
            return;
        const QList<QWidget *> children
            = m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        m_area = new QScrollArea(m_window);
        m_area->setObjectName(QStringLiteral("ScrollArea"));
        m_area->setFrameShape(QFrame::NoFrame);
        m_area->viewport()->setBackgroundRole(QPalette::Window);
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("Content"));
        content->resize(m_designed);
        m_area->setWidget(content);
        m_area->setGeometry(m_window->rect());
        for (QWidget *child : children) {
            if (child->isWindow())
                continue;
            const bool hidden = child->isHidden();
            child->setParent(content);
            child->setVisible(!hidden);
        }
        m_area->setVisible(true);
    }

    QWidget *m_window;
    QSize m_designed;
    QPointer<QScrollArea> m_area;
    bool m_followsScreen = false;
};

} // namespace

void keepInView(QWidget *window)
{
    if (screenScales == nullptr)
        screenScales = new ScreenScales(window->size());
    new WindowFit(window);
}

QMargins windowFrame(const QWidget *window)
{
    QScreen *screen = window->screen();
    if (screen == nullptr)
        return kFrameEstimate;
    const QMarginsF framePixels = screenScales != nullptr
        ? screenScales->framePixels(window, screen)
        : QMarginsF(kFrameEstimate) * screen->devicePixelRatio();
    const qreal ratio = screen->devicePixelRatio();
    return QMargins(std::ceil(framePixels.left() / ratio), std::ceil(framePixels.top() / ratio),
                    std::ceil(framePixels.right() / ratio),
                    std::ceil(framePixels.bottom() / ratio));
}

bool scrollsItsContent(const QWidget *window)
{
    return window->findChild<QScrollArea *>(QStringLiteral("ScrollArea"),
                                            Qt::FindDirectChildrenOnly)
        != nullptr;
}

} // namespace quindle::ui
