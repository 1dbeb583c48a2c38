// Ctrl+S saves and Ctrl+R shows the roster from anywhere in the lineup window, exactly as the two
// buttons do, the error box included; the buttons' tooltips name the keys.

#include "windowfixture.h"

#include <QPushButton>
#include <QtTest>

using namespace uitest;

namespace {

using Focus = std::function<QWidget *(TForm1 &)>;

} // namespace

// QFETCH and QTest::addColumn carry values of this type through Qt's meta-type system, which has
// to be told of it. The macro specializes a Qt template, so it stands at global scope, after the
// unnamed namespace is closed.
Q_DECLARE_METATYPE(Focus)

class ButtonKeysTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(open(row("Ann", "ATL", "PG") + row("Bob", "ATL", "C"), Shown::Active));
        // The club goes first: choosing it fills the player lists and empties the player texts, so
        // a player typed before it would be lost.
        typeInto(form().ComboBox(156), "ATL");
        typeInto(form().ComboBox(1), "B");
    }
    void cleanup() { close(); }

    void keysActAsTheButtons_data();
    void keysActAsTheButtons();
    void aFailingSaveShowsItsErrorBox();
    void tooltipsNameTheKeys();
};

void ButtonKeysTest::keysActAsTheButtons_data()
{
    // Each row's function puts the window into one state of focus and returns the widget the keys
    // are then sent to.
    QTest::addColumn<Focus>("focus");
    QTest::newRow("a list") << Focus([](TForm1 &form) -> QWidget * {
        typeInto(form.ComboBox(8), "A");
        return form.ComboBox(8);
    });
    QTest::newRow("an edit box") << Focus([](TForm1 &form) -> QWidget * {
        form.editBox(3)->setFocus();
        QTest::keyClicks(form.Edit(3), "7");
        return form.Edit(3);
    });
    QTest::newRow("the log") << Focus([](TForm1 &form) -> QWidget * {
        form.Memo1->setFocus();
        return form.Memo1;
    });
    // With the focus cleared, no field can pass the key on, so it is sent to the window itself.
    QTest::newRow("no field") << Focus([](TForm1 &form) -> QWidget * {
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        return &form;
    });
}

void ButtonKeysTest::keysActAsTheButtons()
{
    QFETCH(Focus, focus);
    // This runs before the log and the values are copied, because it may type into a field; those
    // keystrokes belong to the starting state, not to what Ctrl+S changes.
    QWidget *target = focus(form());
    const QStringList log = logLines(form());
    const quindle::SheetValues values = form().sheetValues();
    // Made before the first shortcut, so that a box raised by either key is in the list checked at
    // the end.
    ErrorBoxWatcher boxes;

    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(folder->readBytes("ATLdov.dbm"), fileOf(values));
    QCOMPARE(logLines(form()), log + QStringList { "состав сохранен" });
    QVERIFY(!form().hasUnsavedChanges());
    // The key typed nothing into the field.
    QVERIFY(form().sheetValues() == values);

    QTest::keyClick(target, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(Form2 != nullptr);
    QTRY_VERIFY(Form2->isVisible());
    QCOMPARE(Form2->windowTitle(), "ростер ATL");
    QCOMPARE(teamname2, "ATL");
    QVERIFY(form().sheetValues() == values);
    QCOMPARE(boxes.texts, QStringList {});
}

void ButtonKeysTest::aFailingSaveShowsItsErrorBox()
{
    // The slash makes the save fail, and the box has to give that as the reason.
    form().ComboBox(156)->setText(QStringLiteral("../ATL")); // a club name no file can have
    const QStringList log = logLines(form());
    ErrorBoxWatcher boxes;
    form().ComboBox(1)->setFocus();
    QTest::keyClick(form().ComboBox(1), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains("path separator"), qPrintable(boxes.texts[0]));
    QCOMPARE(boxes.icons, QList<QMessageBox::Icon> { QMessageBox::Critical });
    // A failed save adds no line to the log and leaves the changes counted as unsaved.
    QCOMPARE(logLines(form()), log);
    QVERIFY(form().hasUnsavedChanges());
}

void ButtonKeysTest::tooltipsNameTheKeys()
{
    QCOMPARE(form().Button1->toolTip(), "ростер команды (Ctrl+R)");
    QCOMPARE(form().Button2->toolTip(), "сохранить данные (Ctrl+S)");
}

QTEST_MAIN(ButtonKeysTest)
#include "buttonkeys_test.moc"
