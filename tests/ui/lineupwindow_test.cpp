// The lineup window: its controls, designed values, choices, layout and tab order.

#include "windowfixture.h"

#include "ui/toolkit/editbox.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/wincombobox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <functional>

using namespace uitest;

namespace {

// Reads the text of a list or an edit box. Another kind of widget, or a null one, gives an empty
// string, because qobject_cast accepts null. A control that is not found thus shows up in
// designedValues() as a text mismatch, not as a crash.
QString textOf(QWidget *widget)
{
    if (auto *box = qobject_cast<quindle::ui::WinComboBox *>(widget))
        return box->text();
    if (auto *edit = qobject_cast<quindle::ui::EditBox *>(widget))
        return edit->text();
    return {};
}

// Both ends are included: names("ComboBox", 1, 3) gives ComboBox1, ComboBox2 and ComboBox3, and a
// from above to gives an empty list. With an empty prefix it yields bare numbers, which
// vocabularies_data() uses for the numeric lists.
QStringList names(const QString &prefix, int from, int to)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list.append(prefix + QString::number(n));
    return list;
}

} // namespace

// Qt Test calls the private slots by name and takes a test's rows from the slot of the same name
// ending in _data. The tests reach controls in two ways: by object name through find(), and by
// number through accessors such as ComboBox(n).
class LineupWindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // Runs before each test function and again before each data row, so changes to a window's
    // controls do not carry over. Application-wide state, such as the application's font, is not
    // covered by this. The window starts hidden, and tests that need it on the screen show it
    // themselves.
    void init() { QVERIFY(open(row("A", "ATL", "PG"), Shown::Hidden)); }
    void cleanup() { close(); }

    void everyControlByName();
    void designedValues_data();
    void designedValues();
    void vocabularies_data();
    void vocabularies();
    void threeCheckBoxesTicked();
    void windowFrame();
    void geometry_data();
    void geometry();
    void alignment();
    void labelsAreAsLargeAsTheirText();
    void tabOrder();
    void opensWithG1Focused();
    void courtShowsThroughStarterGroups();
    void courtIsThePictureAsDrawn();
    void pasteKeepsTheFirstLine_data();
    void pasteKeepsTheFirstLine();
    // Qt Test looks rows up by the test's own name, so this forwards to the rows of the other
    // paste test. Both then run on one edit box and one list field.
    void pasteStopsAtTheFieldLimit_data() { pasteKeepsTheFirstLine_data(); }
    void pasteStopsAtTheFieldLimit();

private:
    // The search goes through the whole tree below the form, so controls nested in panels and
    // group boxes are found too. The result is null when nothing bears the name: textOf() accepts
    // that, editFieldOf() does not.
    QWidget *find(const QString &name) const { return windows->form1->findChild<QWidget *>(name); }
};

void LineupWindowTest::everyControlByName()
{
    // The counts are exact: each kind must be numbered from 1 to its count without a gap, and the
    // loop below also checks that the numbering ends there.
    const struct
    {
        const char *prefix;
        int count;
    } kinds[] = { { "ComboBox", 157 }, { "CheckBox", 30 }, { "Edit", 15 }, { "GroupBox", 21 },
                  { "Label", 40 },     { "Panel", 3 },     { "Button", 2 } };
    int total = 0;
    for (const auto &kind : kinds) {
        for (int n = 1; n <= kind.count; ++n)
            QVERIFY2(find(kind.prefix + QString::number(n)),
                     qPrintable(kind.prefix + QString::number(n)));
        // The next number must be absent, so a control added to the window without raising its
        // count above fails here.
        QVERIFY(!find(kind.prefix + QString::number(kind.count + 1)));
        total += kind.count;
    }
    QVERIFY(find("Memo1"));
    QVERIFY(find("Image1"));
    // 157 + 30 + 15 + 21 + 40 + 3 + 2 makes 268 numbered controls; Memo1 and Image1 bring it to
    // 270.
    QCOMPARE(total + 2, 270);
    // The object name and the numbered accessor must lead to the same list, since the other tests
    // use both ways to refer to one control.
    QCOMPARE(qobject_cast<quindle::ui::WinComboBox *>(find("ComboBox77")),
             windows->form1->ComboBox(77));
}

void LineupWindowTest::designedValues_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    // The object name doubles as the row's name, so a failure tells which control is wrong. Edit1
    // to Edit10 hold five pairs of bounds that follow one another without a gap: -100 to -21, -20
    // to -11, -10 to 10, 11 to 20 and 21 to 100.
    const char *rows[][2] = {
        { "ComboBox156", "выбрать команду" },
        { "ComboBox157", "выбрать тренировку" },
        { "ComboBox1", "игрок" },
        { "ComboBox81", "игрок" },
        { "ComboBox2", "роль" },
        { "ComboBox3", "защита" },
        { "ComboBox4", "ПБ" },
        { "ComboBox33", "мин" },
        { "ComboBox34", "фол" },
        { "ComboBox35", "эфф" },
        { "ComboBox85", "позиция" },
        { "ComboBox90", "-" },
        { "ComboBox95", "-" },
        { "ComboBox111", "роль" },
        { "ComboBox117", "защита" },
        { "ComboBox142", "ПБ" },
        { "Edit1", "-100" },
        { "Edit2", "-21" },
        { "Edit3", "-20" },
        { "Edit4", "-11" },
        { "Edit5", "-10" },
        { "Edit6", "10" },
        { "Edit7", "11" },
        { "Edit8", "20" },
        { "Edit9", "21" },
        { "Edit10", "100" },
        { "Edit11", "-" },
        { "Edit12", "0" },
        { "Edit14", "0" },
        { "Edit15", "7" },
    };
    for (const auto &r : rows)
        QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]);
}

void LineupWindowTest::designedValues()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QCOMPARE(textOf(find(control)), text);
}

void LineupWindowTest::vocabularies_data()
{
    QTest::addColumn<int>("comboBox");
    QTest::addColumn<QStringList>("expected");
    // Guards and fronts share the first five roles and differ in the sixth; a reserve can have
    // either, hence seven entries. The order matters, because the lists are compared item by item.
    const QStringList guard { "финишер",   "шутер 2",       "шутер 3",
                              "шутер 2-3", "растягивающий", "плэймейкер" };
    const QStringList front { "финишер",   "шутер 2",       "шутер 3",
                              "шутер 2-3", "растягивающий", "красочник" };
    const QStringList reserve { "финишер",       "шутер 2",   "шутер 3",   "шутер 2-3",
                                "растягивающий", "красочник", "плэймейкер" };
    // A starter has seven lists in a row with the role second, so starter s has its role in
    // ComboBox 7s - 5: 2 for G1, 9 for G2, 16 for F1 and 30 for C, the fifth.
    QTest::newRow("G1 role") << 2 << guard;
    QTest::newRow("G2 role") << 9 << guard;
    QTest::newRow("F1 role") << 16 << front;
    QTest::newRow("C role") << 30 << front;
    // Reserve k has the lists 5k + 31 to 5k + 35, with the role second and the position last.
    // Reserve 1 therefore has its role in 37 and its position in 40, and reserve 10 has its role
    // in 82.
    QTest::newRow("reserve 1 role") << 37 << reserve;
    QTest::newRow("reserve 10 role") << 82 << reserve;
    QTest::newRow("block 2 G1 abbreviation")
        << 96 << QStringList { "Ф", "Ш2", "Ш3", "Шс", "Р", "П" };
    QTest::newRow("block 3 C abbreviation")
        << 111 << QStringList { "Ф", "Ш2", "Ш3", "Шс", "Р", "К" };
    QTest::newRow("block 5 G2 abbreviation")
        << 154 << QStringList { "Ф", "Ш2", "Ш3", "Шс", "Р", "П" };
    QTest::newRow("block 4 defence abbreviation") << 132 << QStringList { "ПЛ", "ДД", "ПО" };
    QTest::newRow("defence") << 3
                             << QStringList { "плотная опека", "держать дистанцию",
                                              "персональная опека" };
    QTest::newRow("эфф") << 7 << QStringList { "-10", "-9", "-8", "-7", "-6", "-5", "-4",
                                               "-3",  "-2", "-1", "0",  "1",  "2",  "3",
                                               "4",   "5",  "6",  "7",  "8",  "9",  "10" };
    QTest::newRow("мин") << 5 << names("", 1, 11);
    QTest::newRow("фол") << 6 << names("", 0, 5);
    QTest::newRow("ПБ in a row") << 146 << names("", 1, 5);
    QTest::newRow("position") << 40 << QStringList { "G1", "G2", "F1", "F2", "C" };
    QTest::newRow("tempo") << 90 << QStringList { "высокий темп", "средний темп", "низкий темп" };
    QTest::newRow("scheme") << 87
                            << QStringList { "периметр", "краска", "зона", "прессинг 1/2",
                                             "прессинг вся" };
    QTest::newRow("training") << 157
                              << QStringList { "тренировка атаки", "тренировка защиты",
                                               "тренировка физики", "тренировка бросков",
                                               "восстановление" };
    // ComboBox29 is the first of the seven lists of C. It offers no choices in a newly opened
    // window, although init() passes a player row.
    QTest::newRow("player list") << 29 << QStringList {};
}

void LineupWindowTest::vocabularies()
{
    QFETCH(int, comboBox);
    QFETCH(QStringList, expected);
    QCOMPARE(itemsOf(windows->form1->ComboBox(comboBox)), expected);
}

void LineupWindowTest::threeCheckBoxesTicked()
{
    // Gathering the ticked names, rather than asking three boxes, also catches a box that is
    // ticked and should not be, and a failure shows the names that differ.
    QStringList ticked;
    for (int n = 1; n <= 30; ++n)
        if (windows->form1->CheckBox(n)->isChecked())
            ticked.append(QStringLiteral("CheckBox%1").arg(n));
    QCOMPARE(ticked, QStringList({ "CheckBox6", "CheckBox9", "CheckBox10" }));
    QCOMPARE(windows->form1->CheckBox(9)->text(), QStringLiteral("пдбат"));
    QCOMPARE(windows->form1->CheckBox(10)->text(), QStringLiteral("штрбр"));
}

void LineupWindowTest::windowFrame()
{
    TForm1 &form = *windows->form1;
    QCOMPARE(form.windowTitle(), QStringLiteral("Hoopvale - Quindle (v 2.1)"));
    QCOMPARE(form.size(), QSize(931, 907));
    QCOMPARE(form.font().family(), QStringLiteral("Tahoma"));
    // The size must be set in pixels: pixelSize() gives -1 for a font sized in points.
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.ComboBox(1)->font().family(), QStringLiteral("Tahoma"));
}

void LineupWindowTest::geometry_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    // Each rect is x, y, width and height relative to the parent, so moving a panel changes the
    // panel's row but not those of the controls in it. Edit5, at 27,16 in GroupBox18 (364,16) of
    // Panel3 (0,623), stands at 391,655 in the window.
    const struct
    {
        const char *control, *parent;
        QRect rect;
    } rows[] = {
        { "Image1", "Form1", { 0, 0, 569, 449 } },
        { "GroupBox1", "Form1", { 92, 8, 165, 153 } },
        { "GroupBox5", "Form1", { 201, 256, 165, 153 } },
        { "Panel1", "Form1", { 575, 0, 353, 617 } },
        { "Panel2", "Form1", { 0, 455, 569, 162 } },
        { "Panel3", "Form1", { 0, 623, 906, 282 } },
        { "GroupBox6", "Panel1", { 8, 10, 165, 119 } },
        { "GroupBox9", "Panel1", { 179, 128, 165, 119 } },
        { "GroupBox15", "Panel1", { 179, 482, 165, 119 } },
        { "GroupBox16", "Panel3", { 8, 16, 172, 257 } },
        { "GroupBox18", "Panel3", { 364, 16, 172, 129 } },
        { "GroupBox21", "Panel3", { 364, 151, 173, 122 } },
        { "GroupBox20", "Panel3", { 720, 16, 172, 257 } },
        { "ComboBox22", "GroupBox4", { 16, 16, 136, 21 } },
        { "ComboBox26", "GroupBox4", { 87, 70, 49, 21 } },
        { "CheckBox8", "GroupBox4", { 87, 124, 49, 17 } },
        { "ComboBox84", "GroupBox15", { 16, 70, 65, 21 } },
        { "ComboBox85", "GroupBox15", { 87, 70, 65, 21 } },
        { "CheckBox29", "GroupBox15", { 16, 95, 49, 17 } },
        { "Button1", "Panel2", { 8, 24, 117, 25 } },
        { "ComboBox156", "Panel2", { 8, 55, 204, 21 } },
        { "Button2", "Panel2", { 8, 98, 117, 25 } },
        { "ComboBox157", "Panel2", { 8, 129, 204, 21 } },
        { "Memo1", "Panel2", { 218, 24, 327, 81 } },
        { "Edit5", "GroupBox18", { 27, 16, 41, 21 } },
        { "Edit6", "GroupBox18", { 107, 16, 41, 21 } },
        { "ComboBox90", "GroupBox18", { 56, 43, 109, 21 } },
        { "Edit11", "GroupBox18", { 56, 97, 109, 21 } },
        { "ComboBox98", "GroupBox17", { 128, 113, 37, 21 } }, // block 2, G1 ПБ: one pixel right
        { "ComboBox101", "GroupBox17", { 127, 140, 37, 21 } }, // block 2, G2 ПБ
        { "ComboBox125", "GroupBox16", { 27, 113, 42, 21 } }, // block 3, G1: five pixels left
        { "ComboBox117", "GroupBox16", { 75, 221, 42, 21 } }, // block 3, C defence
        { "ComboBox112", "GroupBox16", { 122, 221, 37, 21 } }, // block 3, C ПБ
        { "ComboBox126", "GroupBox19", { 32, 221, 42, 21 } }, // block 4, C role
        { "ComboBox148", "GroupBox20", { 80, 194, 42, 21 } }, // block 5, F2 defence
        { "Edit12", "GroupBox21", { 97, 16, 41, 21 } },
        { "Edit15", "GroupBox21", { 97, 97, 41, 21 } },
    };
    for (const auto &r : rows)
        QTest::newRow(r.control) << QString(r.control) << QString(r.parent) << r.rect;
}

void LineupWindowTest::geometry()
{
    QFETCH(QString, control);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    QWidget *widget = find(control);
    // Stops here if the name is not found, because both comparisons below dereference the widget.
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), rect);
}

void LineupWindowTest::alignment()
{
    for (int n = 1; n <= 15; ++n) {
        const Qt::Alignment expected = n == 11 ? Qt::AlignLeft : Qt::AlignHCenter;
        // alignment() carries a vertical flag next to the horizontal one, so the flag is tested
        // with & and not with ==.
        QVERIFY2(windows->form1->Edit(n)->alignment() & expected, qPrintable(QString::number(n)));
    }
    // Row labels sit five pixels below their row; block 3's stand five pixels further left.
    QStringList rowLabels;
    // Row C of this group has its lists at y 221 (see ComboBox117 in geometry_data()), and 221 + 5
    // gives 226. Comparing the gathered list also fails when there is no such label or more than
    // one.
    for (QLabel *label : find("GroupBox16")->findChildren<QLabel *>())
        if (label->text() == "C")
            rowLabels.append(QStringLiteral("%1,%2").arg(label->x()).arg(label->y()));
    QCOMPARE(rowLabels, QStringList { "6,226" });
}

void LineupWindowTest::labelsAreAsLargeAsTheirText()
{
    // The window sizes its labels itself, as adjustSize() would, and again when its font
    // changes after they were made (the text's hinting chosen once the scale is known, the
    // system's font): a label left at its old size clips its text.
    TForm1 &window = form();
    const QFont made = window.font();
    const QFont application = QApplication::font();
    // Runs on each way out of the function, including the early return of a failed QVERIFY.
    // Without it the application's font would stay changed for the tests that follow.
    const auto restore = qScopeGuard([&] {
        QApplication::setFont(application);
        window.setFont(made);
    });
    QFont larger = made;
    // A font is sized either in pixels or in points, and pixelSize() is -1 in the second case, so
    // the size is raised in the unit in use. For 11 pixels the integer arithmetic gives 11 * 3 / 2
    // = 16.
    if (made.pixelSize() > 0)
        larger.setPixelSize(made.pixelSize() * 3 / 2);
    else
        larger.setPointSizeF(made.pointSizeF() * 1.5);
    QFont hinted = application;
    hinted.setHintingPreference(QFont::PreferFullHinting);
    // The steps build on one another: the application's font changes while the window still has
    // the larger one. The last step returns to the window's first font, so labels must shrink as
    // well as grow.
    const struct
    {
        const char *name;
        std::function<void()> change;
    } changes[] = {
        { "as made", [] {} },
        { "a larger font", [&] { window.setFont(larger); } },
        { "hinted text", [&] { QApplication::setFont(hinted); } },
        { "the font as made again", [&] { window.setFont(made); } },
    };
    for (const auto &c : changes) {
        // The sizes are read straight after the change, with no turn of the event loop between, so
        // the labels have to be resized during the change itself.
        c.change();
        for (int n = 1; n <= 40; ++n) {
            auto *label = qobject_cast<QLabel *>(find(QStringLiteral("Label%1").arg(n)));
            QVERIFY(label);
            QVERIFY2(label->size() == label->sizeHint(),
                     qPrintable(QStringLiteral("%1, %2").arg(c.name, label->objectName())));
        }
    }
}

void LineupWindowTest::tabOrder()
{
    QStringList expected;
    // Starter s adds its seven lists and then its two check boxes: starter 2 gives ComboBox8 to
    // ComboBox14, then CheckBox3 and CheckBox4.
    auto starter = [&](int s) {
        expected += names("ComboBox", 7 * s - 6, 7 * s);
        expected += names("CheckBox", 2 * s - 1, 2 * s);
    };
    starter(1);
    // The reserves come between the first starter and the other four. A reserve's last list
    // follows its check boxes: for k = 1 the order is ComboBox36 to 39, CheckBox11 and 12, then
    // ComboBox40.
    for (int k = 1; k <= 10; ++k) {
        expected += names("ComboBox", 5 * k + 31, 5 * k + 34);
        expected += names("CheckBox", 2 * k + 9, 2 * k + 10);
        expected += QStringLiteral("ComboBox%1").arg(5 * k + 35);
    }
    for (int s = 2; s <= 5; ++s)
        starter(s);
    expected += QStringList { "Button1", "Memo1", "ComboBox156", "Button2", "ComboBox157" };
    // The groups of fifteen lists are not visited in numerical order: 111 to 125 come first, then
    // 96 to 110, 126 to 140 and 141 to 155. The group of Edit5 and Edit6 stands in the middle and
    // has Edit11 instead of such lists.
    expected += QStringList { "Edit1", "Edit2", "ComboBox86", "ComboBox87" }
        + names("ComboBox", 111, 125);
    expected += QStringList { "Edit3", "Edit4", "ComboBox88", "ComboBox89" }
        + names("ComboBox", 96, 110);
    expected += QStringList { "Edit5", "Edit6", "ComboBox90", "ComboBox91", "Edit11" };
    expected += QStringList { "Edit7", "Edit8", "ComboBox92", "ComboBox93" }
        + names("ComboBox", 126, 140);
    expected += QStringList { "Edit9", "Edit10", "ComboBox94", "ComboBox95" }
        + names("ComboBox", 141, 155);
    expected += names("Edit", 12, 15);

    QStringList actual;
    QWidget *widget = windows->form1->ComboBox(1);
    // The focus chain is a ring, so the walk starts and ends at ComboBox1. The size limit lets in
    // one name more than the 205 expected, enough to fail the comparison, and then stops a walk
    // that has not come back.
    do {
        // The chain also holds widgets that Tab skips, such as labels, and may hold inner parts
        // without a name; neither belongs in the comparison.
        if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().isEmpty())
            actual.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != windows->form1->ComboBox(1) && actual.size() <= expected.size());
    QCOMPARE(actual, expected);
}

void LineupWindowTest::opensWithG1Focused()
{
    TForm1 &form = *windows->form1;
    form.show();
    form.activateWindow();
    // focusWidget() is null while no window of the application is active, so without activation
    // the comparison below would fail for a reason that has nothing to do with the window.
    if (!QTest::qWaitForWindowActive(&form))
        QSKIP("the window cannot be activated on this platform");
    QCOMPARE(QApplication::focusWidget(), form.ComboBox(1));
    // The list shows the focus and its caret itself: opening the window makes no list's editor.
    for (int n = 1; n <= quindle::kListFields; ++n)
        QVERIFY2(!form.ComboBox(n)->isEditorMade(), qPrintable(form.ComboBox(n)->objectName()));
}

void LineupWindowTest::courtShowsThroughStarterGroups()
{
    TForm1 &form = *windows->form1;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // grab() draws the form with its children, so a pixel shows what picture, panels and group
    // boxes give together.
    const QImage shot = form.grab().toImage();
    const QColor background = form.palette().color(QPalette::Window);
    // Inside G1's group, below its check boxes, the court is seen, not the window's colour.
    const QPoint inside = form.GroupBox(1)->geometry().topLeft() + QPoint(120, 146);
    // The point is 92 + 120, 8 + 146 = 212,154 in the window. It lies within the group, which is
    // 165 by 153, and over the picture, which covers 569 by 449.
    QVERIFY(shot.pixelColor(inside) != background);
    // Reserve groups show the panel's silver, tactic groups the panel's blue-grey.
    const QPoint reserve = form.Panel(1)->geometry().topLeft()
        + form.GroupBox(6)->geometry().topLeft() + QPoint(8, 64);
    // Each geometry is relative to its parent, so the corners of panel and group are added up: 575
    // + 8 + 8 and 0 + 10 + 64 give 591,74.
    QCOMPARE(shot.pixelColor(reserve), QColor(192, 192, 192));
    const QPoint tactics = form.Panel(3)->geometry().topLeft()
        + form.GroupBox(16)->geometry().topLeft() + QPoint(100, 250);
    QCOMPARE(shot.pixelColor(tactics), QColor(191, 205, 219));
    // The picture's last three columns and rows never show.
    QCOMPARE(form.Image1->pixmap().size(), QSize(572, 452));
    QCOMPARE(form.Image1->size(), QSize(569, 449));
}

void LineupWindowTest::courtIsThePictureAsDrawn()
{
    // The program holds the court already decoded; it must be the drawn picture, pixel for pixel.
    // A Qt built without a JPEG reader (the Windows build's) holds the picture the build machine
    // decoded, which that machine's own run of this test checks.
    if (!QImageReader::supportedImageFormats().contains("jpeg"))
        QSKIP("this Qt reads no JPEG");
    const QImage drawn(QStringLiteral(QUINDLE_TEST_DATA "/../../assets/court.jpg"));
    // A file that cannot be read gives a null image; checking it here tells that case apart from a
    // picture that differs.
    QVERIFY(!drawn.isNull());
    const QImage shown = windows->form1->Image1->pixmap().toImage();
    // Images of different formats do not compare equal even when they look the same, so both are
    // first brought to one format.
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
             drawn.convertToFormat(QImage::Format_RGB32));
}

// The edit field of an edit box or a list, made if it has not been.
QLineEdit *editFieldOf(QWidget *widget)
{
    // The widget must be an edit box or a list: whatever is not an EditBox is taken for a
    // WinComboBox, and the result of that cast is used unchecked.
    auto *box = qobject_cast<quindle::ui::EditBox *>(widget);
    return box ? box->lineEdit() : qobject_cast<quindle::ui::WinComboBox *>(widget)->lineEdit();
}

void LineupWindowTest::pasteKeepsTheFirstLine_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("edit box") << "Edit11";
    QTest::newRow("list field") << "ComboBox3";
}

void LineupWindowTest::pasteKeepsTheFirstLine()
{
    QFETCH(QString, control);
    QLineEdit *edit = editFieldOf(find(control));
    // The text has both kinds of line break. The first is \r\n, so the expected result also shows
    // that no \r is left at the end.
    QApplication::clipboard()->setText(QStringLiteral("Marcus Hale\r\n--G2--\nx"));
    edit->setFocus();
    // Selecting the designed text ("-" in Edit11, "защита" in ComboBox3) makes the paste replace
    // it, so the field then holds pasted text alone.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("Marcus Hale"));
}

// A field holds what a lineup file can give back: no more than 32767 characters.
void LineupWindowTest::pasteStopsAtTheFieldLimit()
{
    QFETCH(QString, control);
    QLineEdit *edit = editFieldOf(find(control));
    // 40000 characters are 7233 more than fit, and the paste must be cut to the limit, not
    // refused. The letter takes two bytes in UTF-8, so a limit counted in such bytes would give a
    // shorter text.
    QApplication::clipboard()->setText(QString(40000, u'ж'));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString(quindle::kFieldLengthLimit, u'ж'));
}

QTEST_MAIN(LineupWindowTest)
#include "lineupwindow_test.moc"
