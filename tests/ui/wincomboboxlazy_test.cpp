// WinComboBox before and after its edit field and drop-down are made: what makes them, that the
// closed box looks the same either way, and that a made box keeps its place in the tab order.

#include "uitest.h"

#include "ui/toolkit/wincombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <optional>

using quindle::ui::WinComboBox;

namespace {

const QStringList roles
    = { QStringLiteral("атака"), QStringLiteral("защита"), QStringLiteral("центр") };

using Use = std::function<void(WinComboBox *)>;

} // namespace

Q_DECLARE_METATYPE(Use)

class WinComboBoxLazyTest : public QObject
{
    Q_OBJECT

private slots:
    void programCallsMakeNothing();
    void firstUseMakesTheEditor_data();
    void firstUseMakesTheEditor();
    void closedBoxLooksTheSame_data();
    void closedBoxLooksTheSame();
    void closedBoxesOverAPicture_data();
    void closedBoxesOverAPicture();
    void madeBoxKeepsItsPlaceInTheTabOrder();
    void pointerShowsWhereAClickGoes();
    void activationFocusLooksAsTheEditors_data();
    void activationFocusLooksAsTheEditors();
    void useAfterActivationFindsTheFocus_data();
    void useAfterActivationFindsTheFocus();
    void sizeHintIsAComboBoxs_data();
    void sizeHintIsAComboBoxs();
};

void WinComboBoxLazyTest::programCallsMakeNothing()
{
    WinComboBox box(roles);
    QSignalSpy changes(&box, &WinComboBox::changed);
    box.setText(QStringLiteral("роль"));
    box.appendItems({ QStringLiteral("фланг") });
    box.addItem(QStringLiteral("край"));
    QCOMPARE(box.count(), 5);
    QCOMPARE(box.itemText(3), QStringLiteral("фланг"));
    QCOMPARE(box.itemText(5), QString());
    QCOMPARE(box.text(), QStringLiteral("роль"));
    QCOMPARE(box.itemIndex(), -1);
    box.setItems(roles);
    QCOMPARE(box.count(), 3);
    QCOMPARE(box.text(), QStringLiteral("роль"));
    box.clearList();
    QCOMPARE(box.count(), 0);
    QCOMPARE(box.text(), QString());
    QVERIFY(!box.isEditorMade());
    QCOMPARE(changes.count(), 0);

    // What the box held goes into the editor when it is made.
    box.setItems(roles);
    box.setText(QStringLiteral("роль"));
    QCOMPARE(box.lineEdit()->text(), QStringLiteral("роль"));
    QCOMPARE(box.view()->model()->rowCount(), 3);
    QCOMPARE(box.itemText(2), QStringLiteral("центр"));
    QCOMPARE(changes.count(), 0);
}

void WinComboBoxLazyTest::firstUseMakesTheEditor_data()
{
    QTest::addColumn<Use>("use");
    QTest::addColumn<QString>("text"); // the text afterwards

    QTest::newRow("focus") << Use([](WinComboBox *box) {
        box->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box->window()));
        box->setFocus(Qt::TabFocusReason);
    }) << "роль";
    QTest::newRow("typed key") << Use([](WinComboBox *box) {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("з"),
                            Qt::NoModifier);
    }) << "зроль"; // the caret stands at the start, as the box showed
    QTest::newRow("Down key") << Use([](WinComboBox *box) { QTest::keyClick(box, Qt::Key_Down); })
                              << "атака";
    QTest::newRow("click in the text") << Use([](WinComboBox *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, { 10, 10 });
    }) << "роль";
    QTest::newRow("edit field asked for")
        << Use([](WinComboBox *box) { box->lineEdit(); }) << "роль";
    QTest::newRow("list asked for") << Use([](WinComboBox *box) { box->view(); }) << "роль";
}

void WinComboBoxLazyTest::firstUseMakesTheEditor()
{
    QFETCH(Use, use);
    QFETCH(QString, text);
    QWidget window;
    auto *other = new QLineEdit(&window); // first in the tab order, it takes the focus on show
    other->setGeometry(10, 40, 120, 21);
    auto *box = new WinComboBox(roles, &window);
    box->setText(QStringLiteral("роль"));
    box->setGeometry(10, 10, 120, 21);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!box->isEditorMade());
    use(box);
    QVERIFY(box->isEditorMade());
    QCOMPARE(box->text(), text);
    QCOMPARE(box->lineEdit()->geometry().bottom() <= box->height(), true);
    QVERIFY(box->lineEdit()->isVisible());
}

void WinComboBoxLazyTest::closedBoxLooksTheSame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("marked");
    QTest::newRow("placeholder") << QStringLiteral("игрок") << QSize(136, 21) << false;
    QTest::newRow("empty") << QString() << QSize(136, 21) << false;
    QTest::newRow("cut off in a narrow box") << QStringLiteral("роль") << QSize(42, 21) << false;
    QTest::newRow("longer than the box")
        << QStringLiteral("персональная опека на всю площадку") << QSize(109, 21) << false;
    QTest::newRow("marked") << QStringLiteral("Marcus Hale (G)") << QSize(136, 21) << true;
}

void WinComboBoxLazyTest::closedBoxLooksTheSame()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QFETCH(bool, marked);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit(&window)); // takes the focus on show
    WinComboBox *boxes[2];
    for (WinComboBox *&box : boxes) {
        box = new WinComboBox(roles, &window);
        box->setFixedSize(size);
        box->setText(text);
        box->setMarked(marked);
        layout->addWidget(box);
    }
    boxes[1]->lineEdit(); // made, but neither focused nor touched
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!boxes[0]->isEditorMade());
    QCOMPARE(boxes[0]->grab().toImage(), boxes[1]->grab().toImage());
}

void WinComboBoxLazyTest::closedBoxesOverAPicture_data()
{
    closedBoxLooksTheSame_data();
}

void WinComboBoxLazyTest::sizeHintIsAComboBoxs_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("pixelSize"); // of the font, 0 for the application's
    QTest::newRow("no items") << QStringList() << 0;
    QTest::newRow("roles") << roles << 0;
    QTest::newRow("a long item")
        << QStringList { QStringLiteral("персональная опека на всю площадку"), QStringLiteral("ПБ") }
        << 0;
    QTest::newRow("short items, a large font") << QStringList { QStringLiteral("ЗЩ") } << 24;
}

// A layout sizes a box that has not made its editor as it sizes an editable QComboBox with the
// same items and font, which the made box is.
void WinComboBoxLazyTest::sizeHintIsAComboBoxs()
{
    QFETCH(QStringList, items);
    QFETCH(int, pixelSize);
    QFont font = QApplication::font();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    WinComboBox box(items);
    box.setFont(font);
    QComboBox real;
    real.setEditable(true);
    real.addItems(items);
    real.setFont(font);
    QCOMPARE(box.sizeHint(), real.sizeHint());
    QCOMPARE(box.minimumSizeHint(), real.minimumSizeHint());
    QVERIFY(!box.isEditorMade());
    box.lineEdit();
    QCOMPARE(box.sizeHint(), real.sizeHint());
}

// Closed boxes of one look are painted from one picture of it: over a background that shows
// through the rounded corners, each still looks as the made box does over the same background.
void WinComboBoxLazyTest::closedBoxesOverAPicture()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QFETCH(bool, marked);
    // Colours that repeat every 200 pixels across.
    class Backdrop : public QWidget
    {
    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            for (int x = 0; x < width(); ++x)
                painter.fillRect(
                    x, 0, 1, height(),
                    QColor::fromHsv((x % 200) * 359 / 200, 160, 80 + (x % 200 % 7) * 20));
        }
    } backdrop;
    backdrop.resize(820, size.height() + 40);
    (new QLineEdit(&backdrop))->move(5, size.height() + 10); // takes the focus on show
    // The style paints the first box of a size a shade differently from the ones after it,
    // which it copies from that first one; the boxes compared come after such a first one.
    WinComboBox *boxes[4];
    for (int n = 0; n < 4; ++n) {
        boxes[n] = new WinComboBox(roles, &backdrop);
        boxes[n]->setGeometry(QRect(QPoint(5 + 200 * n, 5), size));
        boxes[n]->setText(text);
        boxes[n]->setMarked(marked);
    }
    boxes[3]->lineEdit();
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    QVERIFY(!boxes[1]->isEditorMade() && !boxes[2]->isEditorMade());
    const QImage window = backdrop.grab().toImage();
    // At 1.5 the boxes start half a pixel into one.
    const QImage made = uitest::devicePixels(window, boxes[3]->geometry());
    QCOMPARE(uitest::devicePixels(window, boxes[1]->geometry()), made);
    QCOMPARE(uitest::devicePixels(window, boxes[2]->geometry()), made);
}

void WinComboBoxLazyTest::madeBoxKeepsItsPlaceInTheTabOrder()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *box = new WinComboBox(roles, &window);
    auto *last = new QLineEdit(&window);
    for (QWidget *widget : { static_cast<QWidget *>(first), static_cast<QWidget *>(box),
                             static_cast<QWidget *>(last) })
        layout->addWidget(widget);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        QSKIP("the window cannot be activated on this platform");
    box->setFocus(Qt::TabFocusReason); // makes the editor
    QVERIFY(box->isEditorMade());

    const struct
    {
        QWidget *from;
        Qt::Key key;
        QWidget *to;
    } steps[] = {
        { box, Qt::Key_Tab, last },       { last, Qt::Key_Tab, first },
        { first, Qt::Key_Tab, box },      { box, Qt::Key_Backtab, first },
        { first, Qt::Key_Backtab, last }, { last, Qt::Key_Backtab, box },
    };
    for (const auto &step : steps) {
        step.from->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QVERIFY2(step.to->hasFocus(),
                 qPrintable(QStringLiteral("%1 from %2 went to %3")
                                .arg(step.key == Qt::Key_Tab ? "Tab" : "Shift+Tab")
                                .arg(step.from->metaObject()->className())
                                .arg(QApplication::focusWidget()
                                         ? QApplication::focusWidget()->metaObject()->className()
                                         : "nothing")));
    }
    QCOMPARE(QApplication::focusWidget(), box);
}

void WinComboBoxLazyTest::pointerShowsWhereAClickGoes()
{
    // As over a QComboBox: a text cursor over the edit field, the arrow over the button, and the
    // box repainted as the pointer comes and goes (the style shades a box under the pointer).
    WinComboBox box(roles);
    box.resize(136, 21);
    QVERIFY(box.testAttribute(Qt::WA_Hover));
    const struct
    {
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = { { { 10, 10 }, Qt::IBeamCursor }, { { 128, 10 }, Qt::ArrowCursor } };
    for (const auto &c : cases) {
        QHoverEvent hover(QEvent::HoverMove, c.at, box.mapToGlobal(QPointF(c.at)), c.at);
        QApplication::sendEvent(&box, &hover);
        QCOMPARE(box.cursor().shape(), c.shape);
    }
    QVERIFY(!box.isEditorMade());
}

namespace {

// Carets stop blinking, shown for good, until the returned guard goes.
[[nodiscard]] auto steadyCaret()
{
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    return qScopeGuard(
        [flashTime] { QGuiApplication::styleHints()->setCursorFlashTime(flashTime); });
}

// A window whose first control, the box, takes the focus as the window is activated.
struct ActivatedBox
{
    QWidget window;
    WinComboBox *box = new WinComboBox(roles, &window);
    QLineEdit *other = new QLineEdit(&window);

    explicit ActivatedBox(const QString &text, QSize size = { 136, 21 }, bool marked = false)
    {
        box->setGeometry(QRect(QPoint(10, 10), size));
        box->setText(text);
        box->setMarked(marked);
        other->setGeometry(10, 40, 120, 21);
    }

    bool activate()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window) && box->hasFocus();
    }
};

} // namespace

void WinComboBoxLazyTest::activationFocusLooksAsTheEditors_data()
{
    closedBoxLooksTheSame_data();
}

// The focus an activated window gives its first box makes no editor; the box shows the focus
// and the caret as the made box does, and without the focus looks as before.
void WinComboBoxLazyTest::activationFocusLooksAsTheEditors()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QFETCH(bool, marked);
    const auto steady = steadyCaret(); // both boxes show the caret when grabbed
    auto picture = [&](bool made, bool focused) {
        ActivatedBox activated(text, size, marked);
        if (made)
            activated.box->lineEdit();
        if (!activated.activate())
            return QImage();
        if (!focused)
            activated.other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (activated.box->isEditorMade() != made)
            return QImage();
        return activated.box->grab().toImage();
    };
    const QImage madeFocused = picture(true, true);
    if (madeFocused.isNull())
        QSKIP("the window cannot be activated on this platform");
    const QImage madeUnfocused = picture(true, false);
    QVERIFY(madeFocused != madeUnfocused); // the focus and the caret show
    QCOMPARE(picture(false, true), madeFocused);
    QCOMPARE(picture(false, false), madeUnfocused);
}

void WinComboBoxLazyTest::useAfterActivationFindsTheFocus_data()
{
    QTest::addColumn<Use>("use");
    QTest::addColumn<QString>("text"); // the text afterwards

    // The caret stood at the start and nothing was selected: a typed key goes in before the
    // text rather than replacing it.
    QTest::newRow("typed key") << Use([](WinComboBox *box) {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("з"),
                            Qt::NoModifier);
    }) << "зроль";
    QTest::newRow("Down key") << Use([](WinComboBox *box) { QTest::keyClick(box, Qt::Key_Down); })
                              << "атака";
    QTest::newRow("wheel") << Use([](WinComboBox *box) {
        const QPoint at(10, 10);
        QWheelEvent wheel(at, box->mapToGlobal(QPointF(at)), {}, { 0, -120 }, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
    }) << "атака";
    QTest::newRow("Ctrl+A and a key") << Use([](WinComboBox *box) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("ф"),
                            Qt::NoModifier);
    }) << "ф";
    QTest::newRow("click") << Use([](WinComboBox *box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, { 10, 10 });
    }) << "роль";
    QTest::newRow("edit field asked for")
        << Use([](WinComboBox *box) { box->lineEdit(); }) << "роль";
    QTest::newRow("input method asks for the caret") << Use([](WinComboBox *box) {
        QInputMethodQueryEvent query(Qt::ImCursorRectangle);
        QApplication::sendEvent(box, &query);
    }) << "роль";
}

// The first use of a box focused by the activation makes its editor, which then behaves and
// looks as one made before the activation: the caret, the text, no selection.
void WinComboBoxLazyTest::useAfterActivationFindsTheFocus()
{
    QFETCH(Use, use);
    QFETCH(QString, text);
    const auto steady = steadyCaret(); // both boxes show the caret when grabbed
    struct Result
    {
        QString text;
        QImage picture;
    };
    auto run = [&](bool madeFirst) -> std::optional<Result> {
        ActivatedBox activated(QStringLiteral("роль"));
        if (madeFirst)
            activated.box->lineEdit();
        if (!activated.activate() || activated.box->isEditorMade() != madeFirst)
            return std::nullopt;
        use(activated.box);
        if (!activated.box->isEditorMade() || !activated.box->hasFocus())
            return std::nullopt;
        QCoreApplication::processEvents();
        return Result { activated.box->text(), activated.box->grab().toImage() };
    };
    const std::optional<Result> reference = run(true);
    if (!reference)
        QSKIP("the window cannot be activated on this platform");
    QCOMPARE(reference->text, text);
    const std::optional<Result> closedFirst = run(false);
    QVERIFY(closedFirst);
    QCOMPARE(closedFirst->text, text);
    QCOMPARE(closedFirst->picture, reference->picture);
}

QTEST_MAIN(WinComboBoxLazyTest)
#include "wincomboboxlazy_test.moc"
