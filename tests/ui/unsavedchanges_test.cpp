// The lineup window asks before unsaved changes are lost: when it is closed and when another
// lineup is opened over them; with nothing to lose it asks nothing.

#include "uitest.h"

#include "ui/toolkit/wincombobox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace uitest;

namespace {

// Answers every question box while it lives with the button `answer` (by its text), and records
// what each box asked and which buttons it offered. An error box is confirmed and recorded too.
class QuestionAnswerer
{
public:
    explicit QuestionAnswerer(const QString &answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            if (box->icon() == QMessageBox::Critical) {
                errors.append(box->text());
                box->accept();
                return;
            }
            asked.append(box->text() + ' ' + box->informativeText());
            QStringList offered;
            QAbstractButton *chosen = nullptr;
            for (QAbstractButton *button : box->buttons()) {
                offered.append(button->text());
                if (button->text() == answer)
                    chosen = button;
            }
            buttons = offered;
            if (chosen)
                chosen->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        m_timer.start(5);
    }

    QStringList asked;
    QStringList buttons;
    QStringList errors;

private:
    QTimer m_timer;
};

using Change = std::function<void(TForm1 &)>;

} // namespace

Q_DECLARE_METATYPE(Change)

class UnsavedChangesTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<WorkFolder>();
        folder->writeDatabase(row("Ann", "ATL", "PG") + row("Bob", "ATL", "C"));
        windows = std::make_unique<Windows>();
        form().show();
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
    void cleanup()
    {
        windows.reset();
        folder.reset();
    }

    void nothingToLoseClosesAtOnce_data();
    void nothingToLoseClosesAtOnce();
    void closingAsks_data();
    void closingAsks();
    void aFailedSaveKeepsTheWindow();
    void openingAnotherLineupAsks();

private:
    TForm1 &form() { return *windows->form1; }
    // Ctrl+O in the window brought to the front, and `name` typed into the file dialog.
    void openWithCtrlO(const QString &name)
    {
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        WhenOpened<QFileDialog> dialog([&](QFileDialog *d) {
            QTest::keyClicks(d->focusWidget(), name);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(&form(), Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(dialog.done);
    }
    // Chooses ATL, picks Ann for G1 and ticks G1's first check box, as a manager's work.
    void work()
    {
        typeInto(form().ComboBox(156), "ATL");
        typeInto(form().ComboBox(1), "A");
        form().CheckBox(1)->setChecked(true);
    }
    std::unique_ptr<WorkFolder> folder;
    std::unique_ptr<Windows> windows;
};

void UnsavedChangesTest::nothingToLoseClosesAtOnce_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("as started") << Change([](TForm1 &) {});
    QTest::newRow("saved") << Change([](TForm1 &form) {
        typeInto(form.ComboBox(156), "ATL");
        typeInto(form.ComboBox(1), "B");
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    });
    QTest::newRow("opened") << Change([](TForm1 &form) {
        typeInto(form.ComboBox(156), "ATL");
        typeInto(form.ComboBox(1), "B");
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        typeInto(form.ComboBox(1), "A");
        form.openLineup(QDir::current().filePath("ATLdov.dbm"));
    });
    QTest::newRow("changed and changed back") << Change([](TForm1 &form) {
        form.CheckBox(1)->setChecked(true);
        form.Edit(12)->setText(QStringLiteral("3"));
        form.CheckBox(1)->setChecked(false);
        form.Edit(12)->setText(QStringLiteral("0"));
    });
    QTest::newRow("the log typed into")
        << Change([](TForm1 &form) { form.Memo1->appendPlainText(QStringLiteral("заметка")); });
}

void UnsavedChangesTest::nothingToLoseClosesAtOnce()
{
    QFETCH(Change, change);
    change(form());
    QuestionAnswerer answerer(QStringLiteral("Отмена"));
    QVERIFY(!form().hasUnsavedChanges());
    QVERIFY(form().close());
    QVERIFY(!form().isVisible());
    QCOMPARE(answerer.asked, QStringList {});
}

void UnsavedChangesTest::closingAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Сохранить") << "Сохранить" << true << true;
    QTest::newRow("Не сохранять") << "Не сохранять" << true << false;
    QTest::newRow("Отмена") << "Отмена" << false << false;
    QTest::newRow("Escape") << "" << false << false;
}

void UnsavedChangesTest::closingAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    work();
    const quindle::SheetValues values = form().sheetValues();
    const QStringList log = logLines(form());
    QuestionAnswerer answerer(answer);
    QCOMPARE(form().close(), closed);
    QCOMPARE(answerer.asked,
             QStringList { "Сохранить изменения в составе клуба ATL? Иначе они будут потеряны. "
                           "Состав сохраняется в ATLdov.dbm." });
    answerer.buttons.sort();
    QCOMPARE(answerer.buttons, (QStringList { "Не сохранять", "Отмена", "Сохранить" }));
    QCOMPARE(form().isVisible(), !closed);
    QCOMPARE(QFile::exists(folder->path("ATLdov.dbm")), saved);
    if (saved) {
        QCOMPARE(folder->readBytes("ATLdov.dbm"), fileOf(values));
        QCOMPARE(logLines(form()), log + QStringList { "состав сохранен" });
    } else {
        QCOMPARE(logLines(form()), log);
    }
    QCOMPARE(answerer.errors, QStringList {});
    QVERIFY(form().sheetValues() == values);
}

void UnsavedChangesTest::aFailedSaveKeepsTheWindow()
{
    work();
    form().ComboBox(156)->setText(QStringLiteral("../ATL")); // a club name no file can have
    const QStringList log = logLines(form());
    QuestionAnswerer answerer(QStringLiteral("Сохранить"));
    QVERIFY(!form().close());
    QCOMPARE(answerer.asked.size(), 1);
    QCOMPARE(answerer.errors.size(), 1);
    QVERIFY2(answerer.errors[0].contains("path separator"), qPrintable(answerer.errors[0]));
    QVERIFY(form().isVisible());
    QCOMPARE(logLines(form()), log);
    QVERIFY(form().hasUnsavedChanges());
}

void UnsavedChangesTest::openingAnotherLineupAsks()
{
    typeInto(form().ComboBox(156), "ATL");
    typeInto(form().ComboBox(1), "B");
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    QFile::rename(folder->path("ATLdov.dbm"), folder->path("BOSdov.dbm"));
    work();
    const quindle::SheetValues changed = form().sheetValues();

    // Asked once the file is chosen and read; cancelled, nothing changes.
    {
        QuestionAnswerer answerer(QStringLiteral("Отмена"));
        openWithCtrlO(QStringLiteral("BOSdov.dbm"));
        QCOMPARE(answerer.asked.size(), 1);
        QVERIFY(form().sheetValues() == changed);
        QVERIFY(form().hasUnsavedChanges());
    }
    // A file that is no lineup is refused before anything is asked.
    {
        folder->writeBytes("CHIdov.dbm", "no lineup");
        QuestionAnswerer answerer(QStringLiteral("Не сохранять"));
        openWithCtrlO(QStringLiteral("CHIdov.dbm"));
        QTRY_COMPARE(answerer.errors.size(), 1);
        QCOMPARE(answerer.asked, QStringList {});
        QVERIFY(form().sheetValues() == changed);
    }
    // Not saved: the dialog opens the lineup over the changes.
    {
        QuestionAnswerer answerer(QStringLiteral("Не сохранять"));
        openWithCtrlO(QStringLiteral("BOSdov.dbm"));
        QCOMPARE(answerer.asked.size(), 1);
        QCOMPARE(form().ComboBox(156)->text(), "BOS");
        QVERIFY(!QFile::exists(folder->path("ATLdov.dbm")));
        QVERIFY(!form().hasUnsavedChanges());
    }
    // A dropped lineup asks too; saved first, then opened.
    work();
    const QStringList log = logLines(form());
    QuestionAnswerer answerer(QStringLiteral("Сохранить"));
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(folder->path("BOSdov.dbm")) });
    const QPoint at(300, 300);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form(), &drop);
    const QStringList expected
        = log + QStringList { "состав сохранен", "состав загружен: BOSdov.dbm" };
    QTRY_COMPARE(logLines(form()), expected);
    QCOMPARE(answerer.asked.size(), 1);
    QVERIFY(QFile::exists(folder->path("ATLdov.dbm")));
    QCOMPARE(form().ComboBox(156)->text(), "BOS");
}

QTEST_MAIN(UnsavedChangesTest)
#include "unsavedchanges_test.moc"
