// The first use of a box that was never used, against the same use of one whose editor was made
// before: every kind of box, every kind of first use, and they must end alike in text, caret,
// selection, pixels and what a screen reader gets. Run at scales 1, 1.5 and 2.

#include "uitest.h"

#include "ui/toolkit/editbox.h"
#include "ui/toolkit/logbox.h"
#include "ui/toolkit/wincombobox.h"
#include "ui/toolkit/winstyle.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QLineEdit>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QtTest>

#include <functional>

using namespace quindle::ui;

namespace {

// A kind of box: how to make it untouched, holding what the window's boxes hold, and how to make
// its editor.
struct Kind
{
    QSize size;
    std::function<QWidget *(QWidget *parent)> make;
    std::function<void(QWidget *box)> makeEditor;
};

const QStringList kRoles { QStringLiteral("атака"), QStringLiteral("защита"),
                           QStringLiteral("центр") };

Kind listKind(const QString &text, bool marked, bool stale = false)
{
    return { QSize(100, 21),
             [=](QWidget *parent) -> QWidget * {
                 auto *box = new WinComboBox(kRoles, parent);
                 box->setText(text);
                 box->setMarked(marked);
                 box->setStale(stale);
                 return box;
             },
             [](QWidget *box) { static_cast<WinComboBox *>(box)->lineEdit(); } };
}

Kind editKind(const QString &text, Qt::Alignment alignment, QSize size)
{
    return { size,
             [=](QWidget *parent) -> QWidget * {
                 auto *box = new EditBox(text, parent);
                 box->setAlignment(alignment);
                 return box;
             },
             [](QWidget *box) { static_cast<EditBox *>(box)->lineEdit(); } };
}

Kind logKind()
{
    return { QSize(220, 60),
             [](QWidget *parent) -> QWidget * {
                 auto *box = new LogBox(parent);
                 box->appendPlainText(QStringLiteral("загрузка базы данных..."));
                 box->appendPlainText(QStringLiteral("данные по 421 игрокам загружены"));
                 return box;
             },
             [](QWidget *box) { static_cast<LogBox *>(box)->editor(); } };
}

// What a first use does, through the window as the system delivers it; `box` is where the box's
// top left stands in the window.
using Use = std::function<void(QWindow *window, QPoint box)>;

void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Tab from the line edit before the box into it.
void tabIn()
{
    key(Qt::Key_Tab);
}

void wheel(QWindow *window, QPoint at, int steps)
{
    QWidget *host = QWidget::find(window->winId());
    QWidget *target = host->childAt(at);
    QWheelEvent event(target->mapFrom(host, QPointF(at)), window->mapToGlobal(QPointF(at)), {},
                      QPoint(0, -120 * steps), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// `clicks` clicks in a row as a mouse gives them: each press and release comes on its own, the
// event loop running between them.
void slowClicks(QWindow *window, QPoint at, int clicks)
{
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons, int after) {
        QTest::lastMouseTimestamp += after;
        qt_handleMouseEvent(window, at, window->mapToGlobal(QPointF(at)), buttons, Qt::LeftButton,
                            type, Qt::NoModifier, QTest::lastMouseTimestamp);
        QTest::qWait(20);
    };
    for (int n = 0; n < clicks; ++n) {
        send(QEvent::MouseButtonPress, Qt::LeftButton, n == 0 ? 1 : 60);
        send(QEvent::MouseButtonRelease, Qt::NoButton, 40);
    }
    // No double click with what follows.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

// The Windows style fades a box's frame from one state to the next over a few hundred
// milliseconds, from whatever it painted last: a box painted before the use and one painted first
// after it are caught at different points of the fade. Their pictures are compared where the
// style paints each state at once.
bool stylePaintsStatesAtOnce()
{
    const auto *proxy = qobject_cast<const QProxyStyle *>(QApplication::style());
    const QStyle *style = proxy ? proxy->baseStyle() : QApplication::style();
    return style->name().compare(QLatin1String("windowsvista"), Qt::CaseInsensitive) != 0;
}

// Everything the user and a screen reader can find out about the box.
struct Outcome
{
    QString text;
    QString value; // spoken
    QString readerText; // through the text interface
    int caret = -1;
    QString selected;
    QImage pixels;
};

QAccessibleTextInterface *textInterface(QWidget *box)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    // A list's text is its edit field's, its second child, as in any editable drop-down list.
    if (iface->role() == QAccessible::ComboBox)
        iface = iface->child(1);
    return iface ? iface->textInterface() : nullptr;
}

Outcome outcomeOf(QWidget *host, QWidget *box)
{
    Outcome outcome;
    // The picture first: what a reader asks for next may make the editor.
    outcome.pixels = uitest::devicePixels(host->grab().toImage(), box->geometry());
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    outcome.value = iface->text(QAccessible::Value);
    if (QAccessibleTextInterface *text = textInterface(box)) {
        outcome.readerText = text->text(0, text->characterCount());
        outcome.caret = text->cursorPosition();
        if (text->selectionCount() > 0) {
            int start = 0, end = 0;
            text->selection(0, &start, &end);
            outcome.selected = text->text(start, end);
        }
    }
    outcome.text = uitest::boxText(box);
    return outcome;
}

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Use)

class FirstUseTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installWinStyle();
        QAccessible::setActive(true);
        // A caret that does not blink is in every picture.
        QApplication::setCursorFlashTime(0);
        // The style paints a look the first time a shade differently from the copies of it it
        // keeps after, whichever box it is in: none are kept, so each paint is a first.
        QPixmapCache::setCacheLimit(0);
    }
    void firstUseEndsAsOnAMadeBox_data();
    void firstUseEndsAsOnAMadeBox();
    void windowLooksAsWithEveryListMade();
};

void FirstUseTest::firstUseEndsAsOnAMadeBox_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Use>("use");

    const std::pair<const char *, Kind> kinds[] = {
        { "list, an item", listKind(QStringLiteral("защита"), false) },
        { "list, no item", listKind(QStringLiteral("роль"), false) },
        { "marked list", listKind(QStringLiteral("защита"), true) },
        { "stale list", listKind(QStringLiteral("Ушедший (C)"), false, true) },
        { "stale and marked list", listKind(QStringLiteral("Ушедший (C)"), true, true) },
        { "edit box, centred", editKind(QStringLiteral("-100"), Qt::AlignCenter, QSize(41, 21)) },
        { "edit box, left", editKind(QStringLiteral("Ли -1 ab"), Qt::AlignLeft, QSize(100, 21)) },
        { "log", logKind() },
    };
    std::vector<std::pair<QString, Use>> uses;
    for (const int x : { 4, 11, 18, 25, 33 }) {
        const QPoint at(x, 10);
        uses.emplace_back(QStringLiteral("click at %1").arg(x), [=](QWindow *w, QPoint box) {
            QTest::mouseClick(w, Qt::LeftButton, {}, box + at);
        });
        uses.emplace_back(QStringLiteral("click at %1, then 7").arg(x),
                          [=](QWindow *w, QPoint box) {
                              QTest::mouseClick(w, Qt::LeftButton, {}, box + at);
                              key(Qt::Key_7);
                          });
    }
    for (const int x : { 8, 20 })
        uses.emplace_back(QStringLiteral("double click at %1").arg(x), [=](QWindow *w, QPoint box) {
            QTest::mouseDClick(w, Qt::LeftButton, {}, box + QPoint(x, 10));
        });
    for (const int x : { 8, 20 })
        uses.emplace_back(QStringLiteral("double click at %1, the loop running between").arg(x),
                          [=](QWindow *w, QPoint box) { slowClicks(w, box + QPoint(x, 10), 2); });
    for (const int x : { 8, 20 })
        uses.emplace_back(QStringLiteral("triple click at %1").arg(x), [=](QWindow *w, QPoint box) {
            QTest::mouseDClick(w, Qt::LeftButton, {}, box + QPoint(x, 10));
            QTest::mouseClick(w, Qt::LeftButton, {}, box + QPoint(x, 10));
        });
    for (const int x : { 8, 20 })
        uses.emplace_back(QStringLiteral("triple click at %1, the loop running between").arg(x),
                          [=](QWindow *w, QPoint box) { slowClicks(w, box + QPoint(x, 10), 3); });
    uses.emplace_back(QStringLiteral("drag to the start"), [](QWindow *w, QPoint box) {
        QTest::mousePress(w, Qt::LeftButton, {}, box + QPoint(30, 10));
        QTest::mouseMove(w, box + QPoint(1, 10));
        QTest::mouseRelease(w, Qt::LeftButton, {}, box + QPoint(1, 10));
    });
    uses.emplace_back(QStringLiteral("wheel"),
                      [](QWindow *w, QPoint box) { wheel(w, box + QPoint(10, 10), 1); });
    uses.emplace_back(QStringLiteral("Tab, wheel"), [](QWindow *w, QPoint box) {
        tabIn();
        wheel(w, box + QPoint(10, 10), 1);
    });
    uses.emplace_back(QStringLiteral("Tab"), [](QWindow *, QPoint) { tabIn(); });
    uses.emplace_back(QStringLiteral("Tab, Down"), [](QWindow *, QPoint) {
        tabIn();
        key(Qt::Key_Down);
    });
    uses.emplace_back(QStringLiteral("Tab, Up"), [](QWindow *, QPoint) {
        tabIn();
        key(Qt::Key_Up);
    });
    uses.emplace_back(QStringLiteral("Tab, Home, a key"), [](QWindow *, QPoint) {
        tabIn();
        key(Qt::Key_Home);
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                            QStringLiteral("ц"), Qt::NoModifier);
    });
    uses.emplace_back(QStringLiteral("drop-down opened and closed"), [](QWindow *, QPoint) {
        tabIn();
        key(Qt::Key_Down, Qt::AltModifier);
        if (QWidget *popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
    });
    uses.emplace_back(QStringLiteral("a screen reader asks"), [](QWindow *, QPoint) {});

    for (const auto &[kindName, kind] : kinds)
        for (const auto &[useName, use] : uses)
            QTest::addRow("%s: %s", kindName, qPrintable(useName)) << kind << use;
}

void FirstUseTest::firstUseEndsAsOnAMadeBox()
{
    QFETCH(Kind, kind);
    QFETCH(Use, use);
    const auto useOn = [&](bool madeBefore) {
        QWidget host;
        host.resize(kind.size + QSize(60, 60));
        (new QLineEdit(&host))->setGeometry(5, 5, 30, 20); // has the focus as the window opens
        QWidget *box = kind.make(&host);
        // At an odd place, so that at scale 1.5 the box starts half a device pixel in.
        box->setGeometry(QRect(QPoint(7, 29), kind.size));
        if (madeBefore)
            kind.makeEditor(box);
        host.show();
        host.activateWindow();
        if (!QTest::qWaitForWindowActive(&host))
            return Outcome {};
        QTest::qWait(20);
        use(host.windowHandle(), box->pos());
        // The pointer comes to rest outside the box, the system's too (the style shows where it
        // is, and what it hovers depends on the moves that brought it there).
        QTest::mouseMove(host.windowHandle(), QPoint(1, 1));
        QCursor::setPos(host.mapToGlobal(QPoint(1, 1)));
        QApplication::processEvents();
        return outcomeOf(&host, box);
    };
    const Outcome made = useOn(true);
    const Outcome untouched = useOn(false);
    if (made.pixels.isNull())
        QSKIP("the window cannot be activated on this platform");
    QCOMPARE(untouched.text, made.text);
    QCOMPARE(untouched.caret, made.caret);
    QCOMPARE(untouched.selected, made.selected);
    QCOMPARE(untouched.value, made.value);
    QCOMPARE(untouched.readerText, made.readerText);
    QCOMPARE(untouched.readerText, made.text);
    if (!stylePaintsStatesAtOnce())
        return;
    if (untouched.pixels != made.pixels) {
        const QString name
            = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "_");
        untouched.pixels.save(QDir::temp().filePath(name + "-untouched.png"));
        made.pixels.save(QDir::temp().filePath(name + "-made.png"));
    }
    QCOMPARE(untouched.pixels, made.pixels);
}

// The lineup window with every list untouched, against the same window with every list's editor
// made: its lists stand at odd places too, which at 1.5 start half a device pixel in.
void FirstUseTest::windowLooksAsWithEveryListMade()
{
    uitest::WorkFolder folder;
    folder.writeDatabase(uitest::row("Abel", "ATL", "PG") + uitest::row("Bose", "ATL", "C"));
    const auto picture = [](bool made) {
        uitest::Windows windows;
        if (made) {
            for (int n = 1; n <= quindle::kListFields; ++n)
                windows.form1->ComboBox(n)->lineEdit();
        }
        windows.form1->show();
        if (!QTest::qWaitForWindowExposed(windows.form1))
            return QImage();
        return windows.form1->grab().toImage();
    };
    const QImage made = picture(true);
    const QImage untouched = picture(false);
    QVERIFY(!made.isNull());
    if (untouched != made) {
        untouched.save(QDir::temp().filePath("window-untouched.png"));
        made.save(QDir::temp().filePath("window-made.png"));
    }
    QCOMPARE(untouched, made);
}

QTEST_MAIN(FirstUseTest)
#include "firstuse_test.moc"
