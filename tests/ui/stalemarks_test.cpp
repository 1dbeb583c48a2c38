// Player slots whose player the club's list no longer offers are marked, as the game day brings
// them: a lineup opened from last round, a move to a folder with a newer database, a name typed
// or pasted by hand; a save names them in the log.

#include "windowfixture.h"

#include "core/cp1251.h"
#include "ui/toolkit/wincombobox.h"

#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <map>

using namespace uitest;
using quindle::SheetValues;
using quindle::ui::WinComboBox;

namespace {

// Last round's database and this round's: Bob went to BOS, Cy left the game, Smith plays PG now.
const QByteArray kLastRound = row("Ann", "ATL", "PG") + row("Bob", "ATL", "C")
    + row("Cy", "ATL", "SF") + row("Smith", "ATL", "SG") + row("Dan", "BOS", "PF");
const QByteArray kThisRound = row("Ann", "ATL", "PG") + row("Bob", "BOS", "C")
    + row("Smith", "ATL", "PG") + row("Dan", "ATL", "PF");

// Last round's lineup for ATL: Bob twice by mistake.
SheetValues lastRoundLineup()
{
    SheetValues values = SheetValues::designed();
    for (const auto &[name, number] : kPlayerList)
        values.list[number] = "";
    values.list[1] = "Ann (PG)";
    values.list[8] = "Bob (C)";
    values.list[15] = "Smith (SG)";
    values.list[36] = "Cy (SF)";
    values.list[51] = "Bob (C)";
    return values;
}

// A slot's marks as the user sees them: "stale", "clash" or both, and the tooltip.
struct Marks
{
    bool stale = false;
    bool clash = false;
    QString told;
    bool operator==(const Marks &) const = default;
};

} // namespace

namespace QTest {
template<> char *toString(const Marks &marks)
{
    return toString(QStringLiteral("%1%2 \"%3\"")
                        .arg(marks.stale ? "stale " : "", marks.clash ? "clash" : "", marks.told));
}
} // namespace QTest

using SlotMarks = std::map<QString, Marks>;
Q_DECLARE_METATYPE(SheetValues)

class StaleMarksTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(open(kThisRound, Shown::Exposed)); }
    void cleanup() { close(); }

    void anOpenedLineupMarksWhoLeft();
    void marksFollowTypingPastingAndClubChoice();
    void aFolderMoveMakesPicksStaleAndHealsThem();
    void aSaveNamesTheStalePlayers_data();
    void aSaveNamesTheStalePlayers();
    void marksDifferInShapeNotOnlyInColour();

private:
    WinComboBox *slot(const QString &name) { return form().ComboBox(kPlayerList.at(name)); }
    // The marked slots.
    SlotMarks marks()
    {
        SlotMarks found;
        for (const auto &[name, number] : kPlayerList) {
            WinComboBox *box = form().ComboBox(number);
            if (box->isStale() || box->isMarked() || !box->toolTip().isEmpty())
                found[name] = { box->isStale(), box->isMarked(), box->toolTip() };
            // The marks are what a screen reader tells about the box.
            if (description(box) != box->toolTip())
                found[name].told += " / described as: " + description(box);
        }
        return found;
    }
};

void StaleMarksTest::anOpenedLineupMarksWhoLeft()
{
    folder->writeBytes("ATLdov.dbm", fileOf(lastRoundLineup()));
    ErrorBoxWatcher boxes;
    form().openLineup(folder->path("ATLdov.dbm"));
    QCOMPARE(boxes.texts, QStringList {});
    const QString bobLeft = "нет в клубе ATL — теперь в BOS";
    QCOMPARE(marks(),
             (SlotMarks { { "G2", { true, true, "также: резерв 4\n" + bobLeft } },
                          { "F1", { true, false, "позиция теперь PG" } },
                          { "резерв 1", { true, false, "нет в базе" } },
                          { "резерв 4", { true, true, "также: G2\n" + bobLeft } } }));

    // A mark goes the moment its slot is fixed: Dan for Bob in G2 leaves резерв 4 stale alone.
    typeInto(slot("G2"), "D");
    QCOMPARE(slot("G2")->text(), "Dan (PF)");
    QCOMPARE(marks(),
             (SlotMarks { { "F1", { true, false, "позиция теперь PG" } },
                          { "резерв 1", { true, false, "нет в базе" } },
                          { "резерв 4", { true, false, bobLeft } } }));
}

void StaleMarksTest::marksFollowTypingPastingAndClubChoice()
{
    typeInto(form().ComboBox(156), "ATL");
    QCOMPARE(marks(), SlotMarks {});
    typeInto(slot("G1"), "Anne");
    QCOMPARE(marks(), (SlotMarks { { "G1", { true, false, "нет в базе" } } }));
    typeInto(slot("G1"), "A");
    QCOMPARE(slot("G1")->text(), "Ann (PG)");
    QCOMPARE(marks(), SlotMarks {});

    QGuiApplication::clipboard()->setText(QStringLiteral("Bob (C)"));
    slot("резерв 10")->setFocus();
    slot("резерв 10")->lineEdit()->selectAll();
    QTest::keyClick(slot("резерв 10")->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(marks(),
             (SlotMarks { { "резерв 10", { true, false, "нет в клубе ATL — теперь в BOS" } } }));

    // A club choice empties every player text: nothing is stale.
    typeInto(form().ComboBox(156), "BOS");
    QCOMPARE(marks(), SlotMarks {});
}

void StaleMarksTest::aFolderMoveMakesPicksStaleAndHealsThem()
{
    // This folder holds last round's database, "new" this round's.
    folder->writeDatabase(kLastRound);
    QVERIFY(QDir(folder->path(".")).mkdir("new"));
    QFile database(folder->path("new/bazaplayers.dbm"));
    QVERIFY(database.open(QIODevice::WriteOnly));
    database.write(QByteArray::fromStdString(quindle::toCp1251(kThisRound.toStdString())));
    database.close();
    windows.reset();
    windows = std::make_unique<Windows>();
    const QString home = workingDir().path();

    typeInto(form().ComboBox(156), "ATL");
    typeInto(slot("G2"), "B");
    typeInto(slot("резерв 1"), "C");
    typeInto(slot("C"), "S");
    QCOMPARE(slot("G2")->text(), "Bob (C)");
    QCOMPARE(marks(), SlotMarks {});

    ErrorBoxWatcher boxes;
    form().moveToFolder(folder->path("new"));
    QCOMPARE(marks(),
             (SlotMarks { { "G2", { true, false, "нет в клубе ATL — теперь в BOS" } },
                          { "C", { true, false, "позиция теперь PG" } },
                          { "резерв 1", { true, false, "нет в базе" } } }));
    form().moveToFolder(home);
    QCOMPARE(marks(), SlotMarks {});
    QCOMPARE(boxes.texts, QStringList {});
}

void StaleMarksTest::aSaveNamesTheStalePlayers_data()
{
    QTest::addColumn<SheetValues>("lineup");
    QTest::addColumn<QStringList>("added");
    SheetValues clean = lastRoundLineup();
    clean.list[8] = "Dan (PF)";
    clean.list[15] = "";
    clean.list[36] = "игрок";
    clean.list[51] = "Smith (PG)";
    QTest::newRow("empty slots and placeholders: as today")
        << clean << QStringList { "состав сохранен" };
    SheetValues stale = clean;
    stale.list[8] = "Bob (C)";
    stale.list[36] = "Cy (SF)";
    QTest::newRow("a player in another club, one gone")
        << stale
        << QStringList { "состав сохранен",
                         "внимание: G2 — нет в клубе ATL, резерв 1 — нет в базе" };
    QTest::newRow("last round's lineup")
        << lastRoundLineup()
        << QStringList { "состав сохранен",
                         "внимание: G2 — нет в клубе ATL, F1 — позиция теперь PG, резерв 1 — "
                         "нет в базе, резерв 4 — нет в клубе ATL" };
}

void StaleMarksTest::aSaveNamesTheStalePlayers()
{
    QFETCH(SheetValues, lineup);
    QFETCH(QStringList, added);
    folder->writeBytes("ATLdov.dbm", fileOf(lineup));
    form().openLineup(folder->path("ATLdov.dbm"));
    const QStringList before = logLines(form());
    QFile::remove(folder->path("ATLdov.dbm"));
    ErrorBoxWatcher boxes;
    QTest::mouseClick(form().Button2, Qt::LeftButton);
    QCOMPARE(boxes.texts, QStringList {});
    QCOMPARE(logLines(form()), before + added);
    // The file is written as ever.
    QCOMPARE(folder->readBytes("ATLdov.dbm"), fileOf(lineup));
}

// Told apart by shape, for an eye that cannot tell the colours: the pixels each mark changes in
// a box, against the box without marks, are not those the other changes, and a box with both
// shows what each shows alone.
void StaleMarksTest::marksDifferInShapeNotOnlyInColour()
{
    WinComboBox *box = slot("G1");
    box->setText(QStringLiteral("Bob (C)"));
    const auto look = [box](bool stale, bool clash) {
        box->setStale(stale);
        box->setMarked(clash);
        return box->grab().toImage();
    };
    const QImage plain = look(false, false);
    const QImage stale = look(true, false);
    const QImage clash = look(false, true);
    const QImage both = look(true, true);
    int staleOnly = 0, clashOnly = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const bool byStale = stale.pixel(x, y) != plain.pixel(x, y);
            const bool byClash = clash.pixel(x, y) != plain.pixel(x, y);
            if (byStale == byClash)
                continue;
            (byStale ? staleOnly : clashOnly) += 1;
            QVERIFY2(both.pixel(x, y) != plain.pixel(x, y),
                     qPrintable(QStringLiteral("both marks hide one at %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY2(staleOnly >= 20, qPrintable(QString::number(staleOnly)));
    QVERIFY2(clashOnly >= 20, qPrintable(QString::number(clashOnly)));
}

QTEST_MAIN(StaleMarksTest)
#include "stalemarks_test.moc"
