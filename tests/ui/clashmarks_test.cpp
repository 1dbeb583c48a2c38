// The same player in two slots of the lineup window is marked, and the player lists show each
// player's ratings.

#include "windowfixture.h"

#include "core/cp1251.h"
#include "ui/toolkit/wincombobox.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include <map>

using namespace uitest;
using quindle::ui::WinComboBox;

// The tests compare the whole map of marked slots rather than single boxes, so a mark left on some
// other slot fails them too. Each test starts with ATL chosen and its three players listed.
class ClashMarksTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        // The ratings count up from the last argument, so starting from 0 puts 0 and 1 next to
        // each other between tabs, where the replacement finds them. No other row can give a
        // negative rating.
        QByteArray negative = row("Минус", "BOS", "C", 0);
        negative.replace("\t0\t1\t", "\t-5\t0\t"); // pass -5, dribl 0
        QVERIFY(open(row("Ann", "ATL", "PG", 10) + row("Bob", "ATL", "C", 60)
                         + row("Cy", "ATL", "SF", 80) + row("Dan", "BOS", "PF", 40) + negative,
                     Shown::Exposed));
        typeInto(form().ComboBox(156), "ATL");
    }
    void cleanup() { close(); }

    void picksMarkTheSharedSlots_data();
    void picksMarkTheSharedSlots();
    void marksFollowEditsAndClubChoice();
    void textsSetByTheProgramAreMarkedWhenAsked();
    void aClashIsSavedAsItStands();
    void anOpenedLineupIsMarked();
    void itemsShowTheRatings();
    void ratingsStandUnderTheirHeadings();

private:
    // Slots go by the names the tooltips use, such as "G1" or "резерв 4"; kPlayerList turns the
    // name into the number of the box.
    WinComboBox *slot(const QString &name) { return form().ComboBox(kPlayerList.at(name)); }
    // Each slot's tooltip, for the slots that are marked. A name typed by hand is stale too (see
    // stalemarks_test.cpp), and only such a slot's tooltip tells without a clash.
    std::map<QString, QString> marks()
    {
        // Faults are written into the map as well, so that they break the comparison: a tooltip on
        // a box neither marked nor stale gets an entry, and a description that differs from the
        // tooltip adds its text even where the slot had no entry.
        std::map<QString, QString> found;
        for (const auto &[name, number] : kPlayerList) {
            WinComboBox *box = form().ComboBox(number);
            if (box->isMarked())
                found[name] = box->toolTip();
            else if (!box->toolTip().isEmpty() && !box->isStale())
                found[name] = "unmarked, yet: " + box->toolTip();
            // The mark is what a screen reader tells about the box.
            if (description(box) != box->toolTip())
                found[name] += " / described as: " + description(box);
        }
        return found;
    }
};

using Picks = QList<std::pair<QString, QString>>; // slot, keys typed into it
using Marks = std::map<QString, QString>;

void ClashMarksTest::picksMarkTheSharedSlots_data()
{
    // The keys are a first letter that the box completes: "B" becomes "Bob (C)" while ATL is
    // chosen. The expected map holds both sides of a clash, each naming the other.
    QTest::addColumn<Picks>("picks");
    QTest::addColumn<Marks>("expected");
    // Untouched slots must not clash through their placeholder texts.
    QTest::newRow("nothing picked: placeholders") << Picks {} << Marks {};
    QTest::newRow("two slots") << Picks { { "G2", "B" }, { "резерв 4", "B" }, { "G1", "A" } }
                               << Marks { { "G2", "также: резерв 4" },
                                          { "резерв 4", "также: G2" } };
    // Each slot names the others and leaves itself out, in the one order G1, C, резерв 10.
    QTest::newRow("three slots") << Picks { { "G1", "C" }, { "C", "C" }, { "резерв 10", "C" } }
                                 << Marks { { "G1", "также: C, резерв 10" },
                                            { "C", "также: G1, резерв 10" },
                                            { "резерв 10", "также: G1, C" } };
    QTest::newRow("every player in one slot")
        << Picks { { "G1", "A" }, { "G2", "B" }, { "F1", "C" } } << Marks {};
    // Equal texts are not enough: "Zed" is nobody in the list.
    QTest::newRow("the same text typed, no player")
        << Picks { { "F1", "Zed" }, { "F2", "Zed" } } << Marks {};
    // Typing "b" must not count as the same pick as "B", so neither slot is marked.
    QTest::newRow("the same player typed in small letters")
        << Picks { { "F1", "B" }, { "F2", "b" } } << Marks {};
}

void ClashMarksTest::picksMarkTheSharedSlots()
{
    QFETCH(Picks, picks);
    QFETCH(Marks, expected);
    // Nothing asks for the marks to be updated here; typing alone has to do it.
    for (const auto &[name, keys] : picks)
        typeInto(slot(name), keys);
    QCOMPARE(marks(), expected);
}

void ClashMarksTest::marksFollowEditsAndClubChoice()
{
    typeInto(slot("G1"), "B");
    typeInto(slot("резерв 1"), "B");
    QCOMPARE(marks(), (Marks { { "G1", "также: резерв 1" }, { "резерв 1", "также: G1" } }));

    // A backspace takes the completed rest away: the texts differ.
    QTest::keyClick(slot("резерв 1")->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(slot("резерв 1")->text(), "B");
    // G1 still holds Bob but has no partner left, so its mark goes too, although only the other
    // box was edited.
    QCOMPARE(marks(), Marks {});

    // Chosen in the drop-down (the box's working part, made by the typing above, reports it).
    emit slot("резерв 1")->findChild<QComboBox *>()->activated(1);
    // Index 1 is the second of the listed players Ann, Bob and Cy, so the full text is back and
    // with it the clash.
    QCOMPARE(slot("резерв 1")->text(), "Bob (C)");
    QCOMPARE(marks(), (Marks { { "G1", "также: резерв 1" }, { "резерв 1", "также: G1" } }));

    // A club choice empties every player text.
    typeInto(form().ComboBox(156), "BOS");
    QCOMPARE(marks(), Marks {});
    // The new club's players clash in the same way: "D" is completed to Dan in both slots.
    typeInto(slot("G1"), "D");
    typeInto(slot("G2"), "D");
    QCOMPARE(marks(), (Marks { { "G1", "также: G2" }, { "G2", "также: G1" } }));
    // ... even one that lists nobody.
    typeInto(form().ComboBox(156), "x");
    QCOMPARE(marks(), Marks {});
}

void ClashMarksTest::textsSetByTheProgramAreMarkedWhenAsked()
{
    // These texts do not come from the keyboard, so the test calls updatePlayerMarks() itself
    // before it reads the marks.
    for (const QString name : { "F2", "резерв 7" })
        slot(name)->setText("Cy (SF)");
    slot("G1")->setText(QString()); // empty texts never clash
    slot("G2")->setText(QString());
    form().updatePlayerMarks();
    QCOMPARE(marks(), (Marks { { "F2", "также: резерв 7" }, { "резерв 7", "также: F2" } }));
    // One text of the pair is replaced; резерв 7 still holds "Cy (SF)" and must lose its mark all
    // the same.
    slot("F2")->setText("игрок");
    form().updatePlayerMarks();
    QCOMPARE(marks(), Marks {});
}

void ClashMarksTest::aClashIsSavedAsItStands()
{
    typeInto(slot("G1"), "A");
    typeInto(slot("G2"), "A");
    const QStringList log = logLines(form());
    ErrorBoxWatcher boxes;
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    // A clash is only pointed out: the save goes through with no box and logs its usual line.
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(logLines(form()), log + QStringList { "состав сохранен" });
    // The file is in code page 1251, so its bytes are converted before they are compared with
    // texts.
    const QStringList lines
        = QString::fromStdString(quindle::fromCp1251(folder->readBytes("ATLdov.dbm").toStdString()))
              .split(QStringLiteral("\r\n"));
    // The file has 173 lines, each closed by a line break, so the split yields one more, empty
    // piece after the last.
    QCOMPARE(lines.size(), 174);
    // Indexes count from 0: the third and the thirteenth line hold the players of G1 and G2, and
    // both keep the same name.
    QCOMPARE(lines[2], QStringLiteral("Ann (PG)"));
    QCOMPARE(lines[12], QStringLiteral("Ann (PG)"));
    QVERIFY(slot("G1")->isMarked());
}

void ClashMarksTest::anOpenedLineupIsMarked()
{
    typeInto(slot("F1"), "C");
    typeInto(slot("резерв 2"), "C");
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    // A different clash is made under another club before the file is opened, so marks left over
    // from it would show up beside those of the opened lineup.
    typeInto(form().ComboBox(156), "BOS");
    typeInto(slot("G1"), "D");
    typeInto(slot("G2"), "D");
    QCOMPARE(marks(), (Marks { { "G1", "также: G2" }, { "G2", "также: G1" } }));

    ErrorBoxWatcher boxes;
    form().openLineup(folder->path("ATLdov.dbm"));
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(form().ComboBox(156)->text(), "ATL");
    // The marks of G1 and G2 are gone and those of the saved clash are back, without a key typed
    // after opening.
    QCOMPARE(marks(), (Marks { { "F1", "также: резерв 2" }, { "резерв 2", "также: F1" } }));
}

void ClashMarksTest::itemsShowTheRatings()
{
    // Ann's ratings run from 10 to 22, Bob's from 60, Cy's from 80.
    auto table = [](const QStringList &ratings) {
        // The join closes one cell and opens the next, so only the first opening and the last
        // closing tag are written apart. For from(10) the second row runs from a cell with 10 to a
        // cell with 22.
        const QString cell = "<td align=\"center\">";
        return "<table cellspacing=\"0\" cellpadding=\"3\"><tr>" + cell
            + QStringList { "пас", "дрб", "1х",  "2х",  "3х",  "отб", "блк",
                            "пдб", "скр", "внс", "мщн", "фрм", "мрл" }
                  .join("</td>" + cell)
            + "</td></tr><tr>" + cell + ratings.join("</td>" + cell) + "</td></tr></table>";
    };
    auto from = [](int first) {
        QStringList ratings;
        for (int n = 0; n < 13; ++n)
            ratings.append(QString::number(first + n));
        return ratings;
    };
    // Every slot's list offers the same three players in the order of their rows, each with its
    // own table.
    for (WinComboBox *list : form().playerLists()) {
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), "Ann (PG)");
        QCOMPARE(list->itemData(0, Qt::ToolTipRole).toString(), table(from(10)));
        QCOMPARE(list->itemData(1, Qt::ToolTipRole).toString(), table(from(60)));
        QCOMPARE(list->itemData(2, Qt::ToolTipRole).toString(), table(from(80)));
    }
    typeInto(form().ComboBox(156), "BOS");
    // Starting from 0, the first two ratings are overwritten with -5 and 0, and the others stay 2
    // to 12, just as init() wrote them into the row.
    QStringList negative = from(0);
    negative[0] = "-5";
    negative[1] = "0";
    // Dan comes first among the BOS players, which puts this one at index 1.
    QCOMPARE(slot("резерв 10")->itemText(1), "Минус (C)");
    QCOMPARE(slot("резерв 10")->itemData(1, Qt::ToolTipRole).toString(), table(negative));
}

// As the tooltip lays the table out, in the window's font: each rating's middle under its
// heading's, whichever of the two is wider.
void ClashMarksTest::ratingsStandUnderTheirHeadings()
{
    typeInto(form().ComboBox(156), "BOS"); // a negative rating and a 0 among two-digit ones
    QTextDocument tip;
    tip.setDefaultFont(form().font());
    tip.setHtml(slot("G1")->itemData(1, Qt::ToolTipRole).toString());
    tip.documentLayout(); // lays it out
    // The table is the document's first child frame. If the HTML gave none, value(0) yields null,
    // the cast passes it on and the check below stops the test.
    auto *table = qobject_cast<QTextTable *>(tip.rootFrame()->childFrames().value(0));
    QVERIFY(table);
    QCOMPARE(table->columns(), 13);
    // The natural text rectangle covers only the text, not the whole cell width, so its centre
    // shows where the text really stands. A heading from 10 to 30 and a rating from 17 to 23 would
    // both have their middle at 20.
    const auto middle = [&](int row, int column) {
        const QTextBlock block = table->cellAt(row, column).firstCursorPosition().block();
        return block.layout()->position().x()
            + block.layout()->lineAt(0).naturalTextRect().center().x();
    };
    // A difference of up to 1 is let through, as centring texts of unequal width can leave a
    // fraction. The message gives the rating's middle first, then the heading's.
    for (int column = 0; column < 13; ++column)
        QVERIFY2(qAbs(middle(0, column) - middle(1, column)) <= 1,
                 qPrintable(QStringLiteral("column %1: %2 against %3")
                                .arg(column)
                                .arg(middle(1, column))
                                .arg(middle(0, column))));
}

QTEST_MAIN(ClashMarksTest)
#include "clashmarks_test.moc"
