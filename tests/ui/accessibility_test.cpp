// What a screen reader finds: the names in the lineup window's accessibility tree, the roster
// grid's headings, and the two buttons pressed from the keyboard.

#include "windowfixture.h"

#include "ui/toolkit/editbox.h"
#include "ui/toolkit/editorrelay.h"
#include "ui/toolkit/logbox.h"
#include "ui/toolkit/wincombobox.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <map>
#include <set>

using namespace uitest;

namespace {

// Every control of the lineup window the accessibility tree reaches, by object name, with the
// name it is spoken by. Parts without a name of their own (a list's drop-down, a scroll bar)
// are left out.
struct Tree
{
    std::map<QString, QString> names;
    QStringList order; // object names in tree order
    std::map<QString, QString> values;
};

void walk(QAccessibleInterface *iface, Tree &tree)
{
    if (!iface || !iface->isValid())
        return;
    if (QObject *object = iface->object(); object && object->isWidgetType()) {
        const QString control = object->objectName();
        if (!control.isEmpty() && !control.startsWith(QLatin1String("qt_"))
            && !tree.names.count(control)) {
            tree.names[control] = iface->text(QAccessible::Name);
            tree.values[control] = iface->text(QAccessible::Value);
            tree.order.append(control);
        }
    }
    for (int n = 0, count = iface->childCount(); n < count; ++n)
        walk(iface->child(n), tree);
}

Tree treeOf(QWidget *window)
{
    Tree tree;
    walk(QAccessible::queryAccessibleInterface(window), tree);
    return tree;
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const char *const kHeadings[] = { "игрок", "пзц", "пас", "дрб", "1х",  "2х",  "3х", "отб",
                                  "блк",   "пдб", "скр", "внс", "мщн", "фрм", "мрл" };

} // namespace

class AccessibilityTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QAccessible::setActive(true); }
    void init()
    {
        QVERIFY(open(row("Abel", "ATL", "PG") + row("Bose", "ATL", "C"), Shown::Exposed));
    }
    void cleanup() { close(); }

    void everyControlIsNamed();
    void everyFieldSaysItsSlotAndField();
    void otherControls();
    void listsSpeakTheirTextAsValue();
    void everyFieldIsReadBeforeAndAfterTheKeyboard();
    void aTabStopIsSpokenOnce();
    void rosterHeadingsAreSpoken();
    void buttonsReactToTheKeyboard_data();
    void buttonsReactToTheKeyboard();
};

void AccessibilityTest::everyControlIsNamed()
{
    const Tree tree = treeOf(&form());
    // The list a screen reader user would hear, in the order of the tree.
    for (const QString &control : tree.order)
        qInfo().noquote() << control + QStringLiteral(": ") + tree.names.at(control);
    QStringList unnamed;
    for (const QString &control : tree.order)
        if (tree.names.at(control).trimmed().isEmpty())
            unnamed.append(control);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
    // The window and all its 270 controls are reached: 157 lists, 30 check boxes, 15 edits,
    // 21 groups, 40 labels, 3 panels, 2 buttons, the status log and the court picture.
    QStringList missing;
    for (QWidget *widget : form().findChildren<QWidget *>()) {
        const QString control = widget->objectName();
        if (!control.isEmpty() && !control.startsWith(QLatin1String("qt_"))
            && !tree.names.count(control))
            missing.append(control);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    QCOMPARE(tree.names.size(), std::size_t(1 + 270));
}

void AccessibilityTest::everyFieldSaysItsSlotAndField()
{
    const Tree tree = treeOf(&form());
    std::set<QString> spoken;
    for (const quindle::FieldRef &ref : quindle::sheetFields()) {
        const QString control = fromUtf8(quindle::controlName(ref.field->control));
        const auto found = tree.names.find(control);
        QVERIFY2(found != tree.names.end(), qPrintable(control + " is not in the tree"));
        const QString name = found->second;
        QVERIFY2(name == fromUtf8(quindle::accessibleName(*ref.unit, *ref.field)),
                 qPrintable(control + " is spoken as '" + name + "'"));
        QVERIFY2(name.endsWith(fromUtf8(ref.field->name)), qPrintable(control + ": " + name));
        const bool ownUnit = ref.unit->kind != quindle::UnitKind::Club
            && ref.unit->kind != quindle::UnitKind::Training;
        if (ownUnit)
            QVERIFY2(name.startsWith(fromUtf8(ref.unit->name)), qPrintable(control + ": " + name));
        QVERIFY2(spoken.insert(name).second, qPrintable(control + " repeats '" + name + "'"));
    }
    QCOMPARE(spoken.size(), std::size_t(202));
}

void AccessibilityTest::otherControls()
{
    const struct
    {
        const char *control;
        const char *name;
    } cases[] = {
        { "Button1", "ростер команды" },
        { "Button2", "сохранить данные" },
        { "Memo1", "журнал" },
        { "Image1", "площадка" },
        { "Panel1", "ЗАПАСНЫЕ" },
        { "Panel2", "управление" },
        { "Panel3", "ТАКТИКА" },
        { "GroupBox1", "защитник (G1)" },
        { "GroupBox15", "резерв 10" },
        { "GroupBox18", "стартовая" },
        { "GroupBox21", "тайм-ауты (макс.)" },
        { "Label36", "C" },
    };
    const Tree tree = treeOf(&form());
    for (const auto &c : cases) {
        const auto found = tree.names.find(QString::fromUtf8(c.control));
        QVERIFY2(found != tree.names.end(), c.control);
        QVERIFY2(
            found->second == QString::fromUtf8(c.name),
            qPrintable(QString::fromUtf8(c.control) + " is spoken as '" + found->second + "'"));
    }
}

void AccessibilityTest::listsSpeakTheirTextAsValue()
{
    // The name says which field it is; the value is what the field holds, placeholder or not.
    form().ComboBox(156)->setText(QStringLiteral("ATL"));
    form().Edit(12)->setText(QStringLiteral("2"));
    const Tree tree = treeOf(&form());
    QCOMPARE(tree.values.at("ComboBox2"), QStringLiteral("роль"));
    QCOMPARE(tree.values.at("ComboBox156"), QStringLiteral("ATL"));
    QCOMPARE(tree.values.at("Edit12"), QStringLiteral("2"));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(form().ComboBox(2));
    QCOMPARE(list->role(), QAccessible::ComboBox);
    QCOMPARE(list->childCount(), 2);
    QCOMPARE(list->indexOfChild(list->child(1)), 1);
    QCOMPARE(list->child(1)->object(), form().ComboBox(2)->lineEdit());
    QCOMPARE(list->child(0)->childCount(), form().ComboBox(2)->count());
}

// A reader reads every field right after start, as the window shows it, and no editor is made
// for it; after a key in each, the reader has the new value.
void AccessibilityTest::everyFieldIsReadBeforeAndAfterTheKeyboard()
{
    using quindle::ui::EditBox;
    using quindle::ui::WinComboBox;
    const auto valueOf = [](QWidget *field) {
        return QAccessible::queryAccessibleInterface(field)->text(QAccessible::Value);
    };
    const auto editorMade = [](QWidget *field) {
        if (auto *list = qobject_cast<WinComboBox *>(field))
            return list->isEditorMade();
        if (auto *edit = qobject_cast<EditBox *>(field))
            return edit->isEditorMade();
        return false;
    };
    std::vector<QWidget *> fields;
    for (const quindle::FieldRef &ref : quindle::sheetFields()) {
        const QString control = fromUtf8(quindle::controlName(ref.field->control));
        QWidget *field = form().findChild<QWidget *>(control);
        QVERIFY2(field, qPrintable(control));
        fields.push_back(field);
    }
    const quindle::SheetValues shown = form().sheetValues();
    std::size_t texts = 0;
    for (std::size_t n = 0; n < fields.size(); ++n) {
        QWidget *field = fields[n];
        if (qobject_cast<QCheckBox *>(field))
            continue;
        QVERIFY2(valueOf(field) == fromUtf8(shown.textOf(quindle::sheetFields()[n].field->control)),
                 qPrintable(field->objectName() + " reads '" + valueOf(field) + "'"));
        QVERIFY2(!editorMade(field), qPrintable(field->objectName()));
        ++texts;
    }
    QCOMPARE(texts, std::size_t(202 - 30));
    QCOMPARE(valueOf(form().Memo1), form().Memo1->toPlainText());
    QVERIFY(!form().Memo1->isEditorMade());

    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    for (QWidget *field : fields) {
        field->setFocus(Qt::TabFocusReason); // which selects the whole text
        if (auto *box = qobject_cast<QCheckBox *>(field)) {
            const bool before = box->isChecked();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QCOMPARE(box->isChecked(), !before);
            QCOMPARE(QAccessible::queryAccessibleInterface(box)->state().checked, !before);
            continue;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        QVERIFY2(boxText(field).startsWith(u'7'), qPrintable(field->objectName()));
        QVERIFY2(valueOf(field) == boxText(field), qPrintable(field->objectName()));
    }
    form().Memo1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    QVERIFY(form().Memo1->toPlainText().contains(u'7'));
    QCOMPARE(valueOf(form().Memo1), form().Memo1->toPlainText());
}

// Qt tells readers that a widget took the focus after its focus-in handler has run; a box hands
// the focus on to its editor in that handler, and readers hear of the editor first. What they
// would hear of the box after that is left out: each stop is spoken once, as the control that has
// the focus. (Headless, Qt tells readers nothing: the words are put to the filter as Qt puts them.)
void AccessibilityTest::aTabStopIsSpokenOnce()
{
    using quindle::ui::EditorRelay;
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    const auto heard = [](QObject *object) {
        return !EditorRelay::handedFocus(QAccessibleEvent(object, QAccessible::Focus));
    };
    for (QWidget *box :
         { static_cast<QWidget *>(form().editBox(1)), static_cast<QWidget *>(form().Memo1) }) {
        QWidget *before = box->previousInFocusChain();
        while (before->focusPolicy() == Qt::NoFocus)
            before = before->previousInFocusChain();
        before->setFocus(Qt::TabFocusReason);
        QVERIFY(!box->focusProxy()); // untouched
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *editor = QApplication::focusWidget();
        QCOMPARE(editor->parent(), box);
        QVERIFY(heard(editor));
        QVERIFY(!heard(box));
        QVERIFY(!EditorRelay::handedFocus(QAccessibleEvent(box, QAccessible::NameChanged)));
    }
    // A control that has the focus is spoken, and one without a focus proxy whatever it has.
    QVERIFY(heard(form().ComboBox(2)));
    form().ComboBox(2)->setFocus(Qt::TabFocusReason);
    QVERIFY(heard(form().ComboBox(2)));
    QVERIFY(heard(form().CheckBox(1)));
}

void AccessibilityTest::rosterHeadingsAreSpoken()
{
    form().ComboBox(156)->setText(QStringLiteral("ATL"));
    QTest::mouseClick(form().Button1, Qt::LeftButton);
    QTableWidget *grid = windows->form2->StringGrid1;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(iface);
    QAccessibleTableInterface *table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->columnCount(), 15);
    QCOMPARE(table->rowCount(), 16);
    for (int column = 0; column < 15; ++column) {
        const QString heading = QString::fromUtf8(kHeadings[column]);
        // The heading row is the grid's row 0, and each column is headed by its heading.
        QCOMPARE(table->cellAt(0, column)->text(QAccessible::Name), heading);
        QCOMPARE(table->columnDescription(column), heading);
        QAccessibleTableCellInterface *cell = table->cellAt(1, column)->tableCellInterface();
        QVERIFY(cell);
        const QList<QAccessibleInterface *> headers = cell->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.front()->text(QAccessible::Name), heading);
    }
    QCOMPARE(table->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("Bose"));
    QCOMPARE(table->cellAt(2, 1)->text(QAccessible::Name), QStringLiteral("C"));
}

void AccessibilityTest::buttonsReactToTheKeyboard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("roster, Space") << "Button1" << Qt::Key_Space;
    QTest::newRow("roster, Return") << "Button1" << Qt::Key_Return;
    QTest::newRow("roster, Enter") << "Button1" << Qt::Key_Enter;
    QTest::newRow("save, Space") << "Button2" << Qt::Key_Space;
    QTest::newRow("save, Return") << "Button2" << Qt::Key_Return;
    QTest::newRow("save, Enter") << "Button2" << Qt::Key_Enter;
}

void AccessibilityTest::buttonsReactToTheKeyboard()
{
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);
    ErrorBoxWatcher boxes;
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    form().ComboBox(156)->setText(QStringLiteral("ATL"));
    auto *pushed = form().findChild<QPushButton *>(button);
    pushed->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), pushed);

    // Twice: a button stays ready for the next key after it has been pressed.
    for (int press = 1; press <= 2; ++press) {
        QTest::keyClick(QApplication::focusWidget(), key);
        if (button == QLatin1String("Button1")) {
            QVERIFY(windows->form2->isVisible());
            QCOMPARE(windows->form2->windowTitle(), QStringLiteral("ростер ATL"));
            windows->form2->hide();
            form().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form()));
            QCOMPARE(QApplication::focusWidget(), pushed);
        } else {
            QCOMPARE(logLines(form()).count(QStringLiteral("состав сохранен")), press);
            QCOMPARE(folder->readBytes("ATLdov.dbm").count("\r\n"), 173);
        }
    }
    QCOMPARE(boxes.texts, QStringList {});
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
