// A closed list too narrow for its text ("шутер 2-3" in a tactic row's role) shows the whole text
// in its tooltip, above whatever tooltip the list has of its own; the look does not change.

#include "windowfixture.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

using namespace uitest;

class CutTextTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(open(row("Maximilian Alexander Featherstonehaugh", "ATL", "PG"), Shown::Exposed));
    }
    void cleanup()
    {
        QToolTip::hideText();
        close();
    }

    void aCutTextIsShownWhole_data();
    void aCutTextIsShownWhole();

private:
    // The tooltip the box shows where the pointer rests on it, or none.
    QString toolTipOf(QWidget *box)
    {
        QToolTip::hideText();
        // A tooltip that stays shows its old text, which the caller's comparison then fails on.
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); });
        const QPoint at = box->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, box->mapToGlobal(at));
        QApplication::sendEvent(box, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

void CutTextTest::aCutTextIsShownWhole_data()
{
    QTest::addColumn<QString>("kind"); // which list
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::newRow("a starter's role that fits") << "slot role"
                                                << "роль" << false;
    // The tactic rows' lists are narrow enough to cut their own placeholder.
    QTest::newRow("a tactic row's placeholder") << "row role"
                                                << "роль" << true;
    QTest::newRow("a tactic row's role cut") << "row role"
                                             << "шутер 2-3" << true;
    QTest::newRow("a starter's role cut") << "slot role"
                                          << "плэймейкер" << true;
    QTest::newRow("a long name in G1") << "player"
                                       << "Maximilian Alexander Featherstonehaugh (PG)" << true;
    QTest::newRow("a short name in G1") << "player"
                                        << "Al (PG)" << false;
}

void CutTextTest::aCutTextIsShownWhole()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    const quindle::Role role = kind == "row role" ? quindle::Role::RowRole
        : kind == "slot role"                     ? quindle::Role::SlotRole
                                                  : quindle::Role::Player;
    int number = 0;
    for (const auto &ref : quindle::sheetFields())
        if (ref.field->role == role && number == 0)
            number = ref.field->control.number;
    quindle::ui::WinComboBox *box = form().ComboBox(number);
    typeInto(form().ComboBox(156), "ATL");
    box->setText(text);
    form().updatePlayerMarks();
    const QImage before = box->grab().toImage();

    QCOMPARE(box->isTextCut(), cut);
    const QString own = box->toolTip();
    QCOMPARE(toolTipOf(box), cut ? (own.isEmpty() ? text : text + '\n' + own) : own);
    // Made or not, the box shows the same.
    QCOMPARE(box->grab().toImage(), before);
    box->lineEdit();
    QCOMPARE(toolTipOf(box->lineEdit()), cut ? (own.isEmpty() ? text : text + '\n' + own) : own);
}

QTEST_MAIN(CutTextTest)
#include "cuttext_test.moc"
