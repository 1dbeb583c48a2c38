// Qt's own texts in the windows' language: the open dialog's labels and buttons and the edit
// fields' context menus speak Qt's Russian, and a menu's Paste still keeps only the first line.

#include "windowfixture.h"

#include "ui/toolkit/editbox.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTranslator>
#include <QtTest>

#include <functional>

using namespace uitest;

namespace {

// Qt's Russian, read apart from the program's own loading of it.
class Russian
{
public:
    // False when the Qt installation has no such file, which initTestCase turns into a skip. The
    // translator is never installed on the application, so loading it here cannot itself turn the
    // windows Russian.
    bool load()
    {
        return m_qt.load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    // A text the translation doesn't hold comes back empty, so callers check for that before they
    // compare.
    QString of(const char *context, const char *english) const
    {
        return m_qt.translate(context, english);
    }

private:
    QTranslator m_qt;
};

using Control = std::function<QWidget *(TForm1 &)>;

} // namespace

// QTest keeps the data columns as QVariant, so both column types are declared to the meta-type
// system. The macro specializes a Qt template and has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(QFileDialog::DialogLabel)
Q_DECLARE_METATYPE(Control)

class QtTranslationTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // A skip here skips every test of the class, translationIsBuiltIn() included.
    void initTestCase()
    {
        if (!russian.load())
            QSKIP("this Qt has no Russian translation of its own texts");
    }
    // Runs before each data row, so no row sees the text or selection another one left.
    void init() { QVERIFY(open(row("A", "ATL", "PG"), Shown::Active)); }
    void cleanup() { close(); }
    void translationIsBuiltIn();
    void openDialog_data();
    void openDialog();
    void editMenus_data();
    void editMenus();

private:
    Russian russian;
};

void QtTranslationTest::openDialog_data()
{
    QTest::addColumn<QFileDialog::DialogLabel>("label");
    QTest::addColumn<QByteArray>("context"); // where Qt's translation keeps it
    QTest::addColumn<QByteArray>("english");
    QTest::newRow("look in") << QFileDialog::LookIn << QByteArray("QFileDialog")
                             << QByteArray("Look in:");
    QTest::newRow("file name") << QFileDialog::FileName << QByteArray("QFileDialog")
                               << QByteArray("File &name:");
    QTest::newRow("files of type")
        << QFileDialog::FileType << QByteArray("QFileDialog") << QByteArray("Files of type:");
    QTest::newRow("open") << QFileDialog::Accept << QByteArray("QFileDialog")
                          << QByteArray("&Open");
    // Unlike the other labels, this one is looked up under the platform theme's context; under
    // QFileDialog the lookup could come back empty.
    QTest::newRow("cancel") << QFileDialog::Reject << QByteArray("QPlatformTheme")
                            << QByteArray("Cancel");
}

void QtTranslationTest::openDialog()
{
    QFETCH(QFileDialog::DialogLabel, label);
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, english);
    const QString expected = russian.of(context, english);
    QVERIFY(!expected.isEmpty());

    QString shown;
    // The timer is started before the key press, so the dialog gets answered even if opening it
    // runs an event loop of its own and keyClick() doesn't return until it closes.
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Ticks before the dialog is up do nothing, and so do those after its label has been read.
        if (!dialog || !shown.isNull())
            return;
        shown = dialog->labelText(label);
        dialog->reject();
    });
    answer.start(5);
    QTest::keyClick(&form(), Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(!shown.isNull());
    QCOMPARE(shown, expected);
    // Were the translation the same as the English, the comparison above would pass on an
    // untranslated dialog too.
    QVERIFY(shown != QString::fromLatin1(english));
}

void QtTranslationTest::editMenus_data()
{
    QTest::addColumn<Control>("control");
    QTest::addColumn<QByteArray>("context"); // of the standard menu's texts
    QTest::addColumn<QString>("pasted"); // the text after the menu's Paste

    const QString clipboard = QStringLiteral("первая\nвторая");
    QTest::newRow("edit box") << Control([](TForm1 &form) -> QWidget * { return form.Edit(11); })
                              << QByteArray("QLineEdit") << QStringLiteral("первая");
    QTest::newRow("list") << Control(
        [](TForm1 &form) -> QWidget * { return form.ComboBox(2)->lineEdit(); })
                          << QByteArray("QLineEdit") << QStringLiteral("первая");
    // The log takes lines.
    QTest::newRow("log") << Control([](TForm1 &form) -> QWidget * {
        // Selected here because editMenus() selects only in a QLineEdit; Paste then replaces the
        // whole log. The viewport is returned since a scroll area gets its mouse and context menu
        // events there.
        form.Memo1->editor()->selectAll();
        return form.Memo1->editor()->viewport();
    }) << QByteArray("QWidgetTextControl")
                         << clipboard;
}

// The menu a right click opens is Russian, and its Paste takes the clipboard's first line alone.
void QtTranslationTest::editMenus()
{
    QFETCH(Control, control);
    QFETCH(QByteArray, context);
    QFETCH(QString, pasted);
    QWidget *widget = control(form());
    // With everything selected, Paste leaves the pasted text alone in the field, so the final
    // comparison can be exact.
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->selectAll();
    // The same two lines as in editMenus_data(), whose expected texts depend on them.
    QApplication::clipboard()->setText(QStringLiteral("первая\nвторая"));

    QStringList entries;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !entries.isEmpty())
            return;
        const QString paste = russian.of(context, "&Paste");
        for (QAction *action : menu->actions()) {
            entries.append(action->text());
            // Compared by its start, as Qt can append a tab and the shortcut to an entry's text.
            // The menu is closed only after the loop, while its actions are no longer in use.
            if (action->text().startsWith(paste))
                action->trigger();
        }
        menu->close();
    });
    answer.start(5);
    const QPoint at(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &click);
    QTRY_VERIFY(!entries.isEmpty());

    for (const char *english : { "&Undo", "&Copy", "&Paste", "Select All" }) {
        const QString russianText = russian.of(context, english);
        // Every string starts with an empty one, so a missing translation would otherwise count as
        // shown.
        QVERIFY2(!russianText.isEmpty(), english);
        const bool shown = std::any_of(entries.cbegin(), entries.cend(),
                                       [&](const QString &e) { return e.startsWith(russianText); });
        QVERIFY2(shown, qPrintable(entries.join(u'|')));
    }
    const auto *edit = qobject_cast<QLineEdit *>(widget);
    // In the log's row the widget is a viewport, the cast gives null and the text comes from the
    // log: both lines, where the other rows expect "первая" alone.
    QCOMPARE(edit ? edit->text() : form().Memo1->toPlainText(), pasted);
}

// A program without Qt's folder of translations beside it (the Windows build) has them all the
// same.
void QtTranslationTest::translationIsBuiltIn()
{
    // Loaded from the resources alone and compared with a literal, so translation files on the
    // disk have no part in the result.
    QTranslator builtIn;
    QVERIFY(builtIn.load(QStringLiteral("qtbase_ru"), QStringLiteral(":/translations")));
    QCOMPARE(builtIn.translate("QFileDialog", "File &name:"), QStringLiteral("&Имя файла:"));
}

QTEST_MAIN(QtTranslationTest)
#include "qttranslation_test.moc"
