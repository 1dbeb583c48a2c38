// The windows' figures, with the windows created through the program's own code (ui/program.h).
//
//   uibench startup    the program until its lineup window has been painted once, then its exit
//                      (with --tell-shown after the mode, startup, empty, lists and shared
//                      write "shown" on the standard output as the window has been painted)
//   uibench empty      the same for an empty window: the floor the toolkit sets
//   uibench lists      the same for a window of 157 plain editable QComboBoxes: the floor the
//                      toolkit sets for the lineup window's lists alone
//   uibench shared     the same with the lists of a vocabulary sharing one model and each list
//                      making its completer on first focus: what the toolkit is measured against
//   uibench interact   club choice (with and without players picked before, stale ones among
//                      them), opening a lineup (one with stale players, and the largest a save
//                      can write, with its peak memory), a pick with the clash and stale marks
//                      (beside five stale slots too) and the roster window with its sorting and
//                      its club list, timed inside one process; prints "name milliseconds" lines
//                      (medians)
//   uibench soak [N]   N (5000) random actions of a long session, with the resident memory
//                      every 500 of them
//   uibench pictures DIR saves pictures of both windows in a few states as PNG files in DIR,
//                      so that two builds can be compared pixel for pixel
//
// startup and empty run in a folder holding the player database; spawnbench times them.

#include "bench/benchdata.h"
#include "core/lineupfile.h"
#include "tests/core/peakmemory.h"
#include "ui/dov2017_2.h"
#include "ui/program.h"
#include "ui/rosterdov.h"
#include "ui/toolkit/editbox.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/logbox.h"
#include "ui/toolkit/wincombobox.h"

#include <QCheckBox>
#include <QLineEdit>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QStringListModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string_view>
#include <vector>

using namespace quindle;

namespace {

// With --tell-shown, the start-up modes write "shown" on the standard output once the window
// has been painted, before they exit (spawnbench --to-output stops its clock there).
bool tellShown = false;

// Counts the paint events of one window; the first one can end the event loop. The exit is
// posted, so the rest of that paint (the children, the flush to the screen) completes first.
class PaintWatch : public QObject
{
public:
    PaintWatch(std::function<bool(QObject *)> isTarget, bool exitOnFirst)
        : m_isTarget(std::move(isTarget))
        , m_exitOnFirst(exitOnFirst)
    {
        qApp->installEventFilter(this);
    }

    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_isTarget(watched)) {
            if (++paints == 1 && m_exitOnFirst)
                QMetaObject::invokeMethod(
                    qApp,
                    [] {
                        if (tellShown) {
                            std::fputs("shown\n", stdout);
                            std::fflush(stdout);
                        }
                        QCoreApplication::exit(0);
                    },
                    Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<bool(QObject *)> m_isTarget;
    bool m_exitOnFirst;
};

int startup(QApplication &app)
{
    PaintWatch watch([](QObject *watched) { return watched == Form1; }, true);
    return ui::runProgram(app);
}

int empty(QApplication &app)
{
    QWidget window;
    PaintWatch watch([&window](QObject *watched) { return watched == &window; }, true);
    window.show();
    return app.exec();
}

// Gives a QComboBox a completer of its own on its model the first time it takes the focus.
class FirstFocusCompleter : public QObject
{
public:
    explicit FirstFocusCompleter(QComboBox *box)
        : QObject(box)
        , m_box(box)
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto *completer = new QCompleter(m_box->model(), m_box);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setCompletionMode(QCompleter::InlineCompletion);
            m_box->setCompleter(completer);
            m_box->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QComboBox *m_box;
};

// What the toolkit alone needs for the lineup window's 157 lists: as many plain editable
// QComboBoxes, each with a few items and a text, in a window of the same size and font.
int lists(QApplication &app)
{
    QWidget window;
    window.setFont(ui::windowFont());
    window.resize(931, 907);
    const QStringList items = { QStringLiteral("атака"), QStringLiteral("защита"),
                                QStringLiteral("центр"), QStringLiteral("фланг") };
    for (int n = 0; n < kListFields; ++n) {
        auto *box = new QComboBox(&window);
        box->setEditable(true);
        box->addItems(items);
        box->setEditText(QStringLiteral("роль"));
        box->setGeometry(8 + (n % 8) * 114, 8 + (n / 8) * 44, 100, 21);
    }
    PaintWatch watch([&window](QObject *watched) { return watched == &window; }, true);
    window.show();
    return app.exec();
}

// The same 157 lists as plain editable QComboBoxes with the two savings the toolkit's boxes make
// and nothing else: the lists of one vocabulary share one model, and each box makes its own
// completer when it first takes the focus (until then the vocabulary's one completer stands in,
// so that QComboBox makes none). Their texts are the lineup window's.
int sharedLists(QApplication &app)
{
    QWidget window;
    window.setFont(ui::windowFont());
    window.resize(931, 907);
    struct Shared
    {
        QStringListModel *model = nullptr;
        QCompleter *standIn = nullptr;
    };
    std::map<Vocab, Shared> shared;
    int n = 0;
    for (const FieldRef &ref : sheetFields()) {
        const Field &field = *ref.field;
        if (field.control.kind != Kind::List)
            continue;
        Shared &vocab = shared[field.vocab];
        if (vocab.model == nullptr) {
            QStringList items;
            for (std::string_view item : vocabulary(field.vocab))
                items.append(QString::fromUtf8(item.data(), qsizetype(item.size())));
            vocab.model = new QStringListModel(items, &window);
            vocab.standIn = new QCompleter(vocab.model, &window);
        }
        auto *box = new QComboBox(&window);
        auto *edit = new QLineEdit(box);
        edit->setCompleter(vocab.standIn);
        box->setModel(vocab.model);
        box->setLineEdit(edit);
        box->setEditText(
            QString::fromUtf8(field.designed.data(), qsizetype(field.designed.size())));
        box->setGeometry(8 + (n % 8) * 114, 8 + (n / 8) * 44, 100, 21);
        ++n;
        box->installEventFilter(new FirstFocusCompleter(box));
    }
    PaintWatch watch([&window](QObject *watched) { return watched == &window; }, true);
    window.show();
    return app.exec();
}

double median(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return double(nanoseconds[nanoseconds.size() / 2]) / 1e6;
}

void writeDatabase(const std::string &bytes)
{
    QFile file(QStringLiteral("bazaplayers.dbm"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        std::fprintf(stderr, "uibench: cannot write the player database\n");
        std::exit(1);
    }
}

// Waits until the window has been painted `paints` times in all.
void waitForPaint(const PaintWatch &watch, int paints)
{
    QElapsedTimer waited;
    waited.start();
    while (watch.paints < paints && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

constexpr int kWarmUp = 5;
constexpr int kRuns = 101;

// Picks a player for each of the fifteen slots: the club's players in turn, as far as it has
// any.
void pickPlayers()
{
    int n = 0;
    for (ui::WinComboBox *list : Form1->playerLists()) {
        if (list->count() > 0)
            list->setText(list->itemText(n++ % list->count()));
    }
}

// Makes five of the fifteen slots stale, reserves 1 to 5, as last round's lineup opened with
// this round's database: three players now in another club, one no longer in the database, one
// name with a typo. Marks them.
void makeStale()
{
    const auto lists = Form1->playerLists();
    const std::string club = Form1->ComboBox(156)->text().toStdString();
    const PlayerTable &table = playerTable();
    std::size_t slot = 5;
    for (int k = 1; k <= kMaxPlayers && slot < 8; ++k) {
        if (!table.plteam[k].empty() && table.plteam[k] != club)
            lists[slot++]->setText(QString::fromStdString(playerItem(table, k)));
    }
    lists[8]->setText(QStringLiteral("Ушедший Игрок (C)"));
    lists[9]->setText(QStringLiteral("Silsa Whitcombe 1 (PG)"));
    Form1->updatePlayerMarks();
    if (!lists[5]->isStale() || !lists[9]->isStale()) {
        std::fprintf(stderr, "uibench: the stale players were not marked\n");
        std::exit(1);
    }
}

// What the player lists hold before a club choice.
enum class Before { Empty, Picked, Stale };
// How a club choice is made: its handler alone, or as the list reports a user's choice, which
// also records the step in the undo history.
enum class Through { Handler, List };

// Club choice as a user makes it: the club text changes, the handler refills the fifteen player
// lists, and the event loop repaints what changed. `clubs` are chosen in turn. With Picked,
// every player list holds a picked player before each choice, which the choice empties, as on
// a game day, and with Stale five of them are stale too (makeStale()), whose marks go; with
// Empty, the lists are empty already and only their items change.
double clubChoice(const std::vector<QString> &clubs, Before before = Before::Empty,
                  Through through = Through::Handler)
{
    ui::WinComboBox *club = Form1->ComboBox(156);
    std::vector<qint64> times;
    for (int run = 0; run < kWarmUp + kRuns; ++run) {
        club->setText(clubs[std::size_t(run) % clubs.size()]);
        if (before != Before::Empty)
            pickPlayers();
        if (before == Before::Stale)
            makeStale();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        if (through == Through::List)
            emit club->changed();
        else
            Form1->ComboBox156Change();
        QCoreApplication::processEvents();
        const qint64 elapsed = timer.nsecsElapsed();
        if (run >= kWarmUp)
            times.push_back(elapsed);
    }
    return median(times);
}

// The bytes the heap has handed out and not had back, where the C library tells them; else the
// resident memory, which a heap that keeps what was freed before (the largest open's) hides.
std::optional<std::size_t> memoryInUse()
{
#ifdef __GLIBC__
    return mallinfo2().uordblks;
#else
    return test::statusBytes("VmRSS");
#endif
}

// The memory the undo history holds after `steps` steps, each the heaviest a user makes
// often: a club choice that empties fifteen picked players. Prints the growth of the memory in
// use over the steps, "history-STEPS-kb KB", where the system tells it.
void historyMemory(int steps)
{
    ui::WinComboBox *club = Form1->ComboBox(156);
    const auto before = memoryInUse();
    for (int step = 0; step < steps; ++step) {
        club->setText(step % 2 == 0 ? QStringLiteral("ATL") : QStringLiteral("BOS"));
        pickPlayers();
        emit club->changed();
        if (step % 100 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const auto after = memoryInUse();
    if (Form1->history()->count() != std::min(steps, TForm1::kHistoryLimit)) {
        std::fprintf(stderr, "uibench: the history holds %d steps\n", Form1->history()->count());
        std::exit(1);
    }
    if (before && after)
        std::printf("history-%d-kb %lld\n", steps,
                    (static_cast<long long>(*after) - static_cast<long long>(*before)) / 1024);
}

// Saves a lineup of `club` with a player picked in each of the fifteen slots, through the window.
// With `allChanged`, every other list takes another item of its list than it had, every text
// field another number and every check box the other state. With `stale`, five of its players
// are stale (makeStale()).
QString saveLineupOf(const QString &club, bool allChanged, bool stale = false)
{
    Form1->ComboBox(156)->setText(club);
    Form1->ComboBox156Change();
    pickPlayers();
    if (stale)
        makeStale();
    if (allChanged) {
        for (const FieldRef &ref : sheetFields()) {
            const ControlRef c = ref.field->control;
            const auto items = vocabulary(ref.field->vocab);
            if (c.kind == Kind::Check) {
                Form1->CheckBox(c.number)->toggle();
            } else if (c.kind == Kind::Text) {
                Form1->Edit(c.number)->setText(Form1->Edit(c.number)->text() + u'1');
            } else if (!items.empty() && ref.field->role != Role::Club) {
                const std::string_view item
                    = items[std::size_t(Form1->ComboBox(c.number)->text().size()) % items.size()];
                Form1->ComboBox(c.number)->setText(
                    QString::fromUtf8(item.data(), qsizetype(item.size())));
            }
        }
    }
    Form1->Button2Click();
    return QDir::current().filePath(club + QStringLiteral("dov.dbm"));
}

// Opening a lineup file as a user does: the file read, the club choice it runs, every field set
// and the repaint. `files` are opened in turn, as the clubs of clubChoice are chosen.
double lineupOpening(const std::vector<QString> &files)
{
    std::vector<qint64> times;
    for (int run = 0; run < kWarmUp + kRuns; ++run) {
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        Form1->openLineup(files[std::size_t(run) % files.size()]);
        QCoreApplication::processEvents();
        const qint64 elapsed = timer.nsecsElapsed();
        if (run >= kWarmUp)
            times.push_back(elapsed);
    }
    return median(times);
}

// The largest lineup a save can write, every value at the most a field holds, opened over a
// normal one (`normal`, opened between runs). Prints the median time and the peak memory of the
// first such open above the level before it, where the system tells it.
void longestOpening(const QString &normal)
{
    SheetValues values = SheetValues::designed();
    QString longest;
    longest.fill(u'ж', kFieldLengthLimit);
    const std::string text = longest.toStdString();
    for (const FieldRef &ref : sheetFields()) {
        const ControlRef c = ref.field->control;
        if (c.kind == Kind::Text)
            values.text[c.number] = text;
        else if (c.kind == Kind::List && ref.field->role != Role::Club)
            values.list[c.number] = text;
    }
    const QString path = QDir::current().filePath(QStringLiteral("BOSdov.dbm"));
    QFile file(path);
    const std::string bytes = encodeLineup(composeLineup(values));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        std::fprintf(stderr, "uibench: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    file.close();
    const auto open = [](const QString &lineup) {
        Form1->openLineup(lineup);
        QCoreApplication::processEvents();
    };
    open(normal);
    const auto peak = test::peakGrowth([&] { open(path); });
    std::vector<qint64> times;
    for (int run = 0; run < 9; ++run) {
        open(normal);
        QElapsedTimer timer;
        timer.start();
        open(path);
        times.push_back(timer.nsecsElapsed());
    }
    std::printf("open-longest %.4f\n", median(times));
    if (peak)
        std::printf("open-longest-peak-kb %zu\n", *peak / 1024);
}

// A player chosen in G2's drop-down as a user chooses one: the text changes, the clash check
// marks or unmarks the player lists, and the event loop repaints what changed. G1 holds the
// first player, so G2 alternates between clashing with it and not. With `stale`, five other
// slots stay stale all the while (makeStale()).
double pick(bool stale = false)
{
    if (stale)
        makeStale();
    // A choice in the drop-down is reported by the box's working part, made on first use.
    auto chooser = [](ui::WinComboBox *box) {
        box->lineEdit();
        return box->findChild<QComboBox *>();
    };
    emit chooser(Form1->ComboBox(1))->activated(0);
    ui::WinComboBox *g2 = Form1->ComboBox(8);
    QComboBox *g2Chooser = chooser(g2);
    std::vector<qint64> times;
    for (int run = 0; run < kWarmUp + kRuns; ++run) {
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        emit g2Chooser->activated(run % 2);
        QCoreApplication::processEvents();
        const qint64 elapsed = timer.nsecsElapsed();
        if (run >= kWarmUp)
            times.push_back(elapsed);
    }
    if (!g2->isMarked() && !Form1->ComboBox(1)->isMarked())
        return median(times);
    std::fprintf(stderr, "uibench: the clash was not unmarked\n");
    std::exit(1);
}

// The roster of the first club shown by the team-roster button and painted once, and a watch
// counting its grid's paints from then on.
std::unique_ptr<PaintWatch> firstClubsRoster()
{
    Form1->ComboBox(156)->setText(
        QString::fromUtf8(bench::kClubs[0].data(), qsizetype(bench::kClubs[0].size())));
    Form2->hide();
    Form1->Button1Click();
    auto watch = std::make_unique<PaintWatch>(
        [](QObject *watched) { return watched == Form2->StringGrid1->viewport(); }, false);
    waitForPaint(*watch, 1);
    return watch;
}

// A click on a heading of the roster window, showing a club, until the grid has been repainted
// in the new order. The columns are clicked in turn, each twice, so both directions count.
double rosterSort()
{
    const std::unique_ptr<PaintWatch> shown = firstClubsRoster();
    const PaintWatch &watch = *shown;
    std::vector<qint64> times;
    for (int run = 0; run < kWarmUp + kRuns; ++run) {
        QCoreApplication::processEvents();
        const int painted = watch.paints;
        QElapsedTimer timer;
        timer.start();
        Form2->sortByColumn((run / 2) % 15);
        waitForPaint(watch, painted + 1);
        if (run >= kWarmUp)
            times.push_back(timer.nsecsElapsed());
    }
    return median(times);
}

// Another club chosen in the roster window's own club list, until the grid has been repainted
// with its players; the clubs in turn, the lineup's club first among them.
double rosterThroughList()
{
    const std::unique_ptr<PaintWatch> shown = firstClubsRoster();
    const PaintWatch &watch = *shown;
    std::vector<qint64> times;
    for (int run = 0; run < kWarmUp + kRuns; ++run) {
        const std::string_view club = bench::kClubs[std::size_t(run + 1) % bench::kClubs.size()];
        const QString code = QString::fromUtf8(club.data(), qsizetype(club.size()));
        QCoreApplication::processEvents();
        const int painted = watch.paints;
        QElapsedTimer timer;
        timer.start();
        Form2->ClubList->choose(code);
        waitForPaint(watch, painted + 1);
        if (run >= kWarmUp)
            times.push_back(timer.nsecsElapsed());
    }
    if (Form2->windowTitle() == QStringLiteral("ростер ") + Form2->ClubList->text()
        && !Form2->StringGrid1->item(1, 0)->text().isEmpty())
        return median(times);
    std::fprintf(stderr, "uibench: the roster did not show the club chosen in its list\n");
    std::exit(1);
}

// The team-roster button with the roster window hidden, until the window has been painted with
// the club's players. Prints three figures: the first showing of the window;
// the median of the first showing of each other club; the median of showings of clubs shown
// before (what the window has drawn once it may copy).
void rosterShowing()
{
    PaintWatch watch([](QObject *watched) { return watched == Form2; }, false);
    auto show = [&watch](std::string_view club) {
        Form1->ComboBox(156)->setText(QString::fromUtf8(club.data(), qsizetype(club.size())));
        if (Form2)
            Form2->hide();
        QCoreApplication::processEvents();
        const int painted = watch.paints;
        QElapsedTimer timer;
        timer.start();
        Form1->Button1Click();
        waitForPaint(watch, painted + 1);
        return timer.nsecsElapsed();
    };
    const double first = double(show(bench::kClubs[0])) / 1e6;
    std::vector<qint64> fresh;
    for (std::size_t club = 1; club < bench::kClubs.size(); ++club)
        fresh.push_back(show(bench::kClubs[club]));
    std::vector<qint64> again;
    for (int run = 0; run < kRuns; ++run)
        again.push_back(show(bench::kClubs[std::size_t(run) % bench::kClubs.size()]));
    std::printf("roster15-first %.4f\nroster15-new %.4f\nroster15 %.4f\n", first, median(fresh),
                median(again));
}

// The floor for showing a window: an empty one of the roster window's size, hidden and shown
// again until painted, the same way.
void emptyShowing()
{
    QWidget window;
    window.resize(Form2->size());
    PaintWatch watch([&window](QObject *watched) { return watched == &window; }, false);
    std::vector<qint64> times;
    for (int run = 0; run < kWarmUp + kRuns; ++run) {
        window.hide();
        QCoreApplication::processEvents();
        const int painted = watch.paints;
        QElapsedTimer timer;
        timer.start();
        window.show();
        window.raise();
        window.activateWindow();
        waitForPaint(watch, painted + 1);
        if (run >= kWarmUp)
            times.push_back(timer.nsecsElapsed());
    }
    std::printf("window-shown %.4f\n", median(times));
}

int interact()
{
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    const std::vector<QString> twoClubs = { QStringLiteral("ATL"), QStringLiteral("BOS") };

    writeDatabase(bench::playerDatabase(kMaxPlayers, 30, 15));
    ui::createWindows();
    Form1->show();
    QCoreApplication::processEvents();
    std::printf("club15 %.4f\n", clubChoice(twoClubs));
    std::printf("club15-picked %.4f\n", clubChoice(twoClubs, Before::Picked));
    std::printf("club15-stale %.4f\n", clubChoice(twoClubs, Before::Stale));
    std::printf("club15-history %.4f\n", clubChoice(twoClubs, Before::Picked, Through::List));
    // A game day's change: other players, everything else as before.
    const std::vector<QString> players
        = { saveLineupOf(twoClubs[0], false), saveLineupOf(twoClubs[1], false) };
    std::printf("open15 %.4f\n", lineupOpening(players));
    // The most an open can change: every field.
    const std::vector<QString> everything
        = { saveLineupOf(twoClubs[0], false), saveLineupOf(twoClubs[1], true) };
    std::printf("open15-all %.4f\n", lineupOpening(everything));
    // Last round's lineups opened with this round's database: five players marked stale.
    const std::vector<QString> stale
        = { saveLineupOf(twoClubs[0], false, true), saveLineupOf(twoClubs[1], false, true) };
    std::printf("open15-stale %.4f\n", lineupOpening(stale));
    if (!Form1->playerLists()[5]->isStale()) {
        std::fprintf(stderr, "uibench: the opened lineup's stale players were not marked\n");
        return 1;
    }
    longestOpening(players[0]);
    // The picks below among a normal lineup's players, not among the largest lineup's values.
    Form1->openLineup(players[0]);
    std::printf("pick15 %.4f\n", pick());
    std::printf("pick15-stale %.4f\n", pick(true));
    rosterShowing();
    std::printf("sort15 %.4f\n", rosterSort());
    std::printf("roster15-list %.4f\n", rosterThroughList());
    emptyShowing();
    ui::destroyWindows();

    // The history from an empty one, in windows made afresh.
    ui::createWindows();
    Form1->show();
    QCoreApplication::processEvents();
    historyMemory(10000);
    ui::destroyWindows();

    writeDatabase(bench::playerDatabase(kMaxPlayers, 1, kMaxPlayers));
    ui::createWindows();
    Form1->show();
    QCoreApplication::processEvents();
    // One club only: choosing it again still empties and refills every list.
    std::printf("club450 %.4f\n", clubChoice({ QStringLiteral("ATL") }));
    std::printf("pick450 %.4f\n", pick());
    ui::destroyWindows();
    return 0;
}

// The windows at start-up, with a club chosen, players picked (two of them clashing) and a few
// fields focused and edited, and the roster window shown and sorted.
int pictures(const QString &folderGiven)
{
    const QString folder = QDir(folderGiven).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "uibench: cannot make %s\n", qPrintable(folder));
        return 1;
    }
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    writeDatabase(bench::playerDatabase(kMaxPlayers, 30, 15));
    ui::createWindows();
    Form1->show();
    int saved = 0;
    auto save = [&](QWidget *window, const char *name) {
        QCoreApplication::processEvents();
        const QString path
            = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(++saved).arg(name));
        if (!window->grab().save(path)) {
            std::fprintf(stderr, "uibench: cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
    };
    save(Form1, "start");
    Form1->ComboBox(156)->setText(QStringLiteral("ATL"));
    Form1->ComboBox156Change();
    pickPlayers();
    Form1->ComboBox(8)->setText(Form1->ComboBox(1)->text());
    Form1->updatePlayerMarks();
    save(Form1, "picked");
    Form1->Edit(3)->setFocus();
    Form1->Edit(3)->setText(QStringLiteral("17"));
    Form1->CheckBox(4)->toggle();
    Form1->ComboBox(30)->setFocus();
    save(Form1, "edited");
    Form1->Button1Click();
    save(Form2, "roster");
    Form2->sortByColumn(3);
    save(Form2, "sorted");
    ui::destroyWindows();
    return 0;
}

} // namespace

// A long session: `actions` random actions a user takes (a list's text chosen or typed, a
// number typed into an edit box, a club chosen, a drop-down opened with a row's tooltip, the
// roster shown and sorted, a box given the focus, a key typed), each followed by the repaint.
// Prints the resident memory at the start and after every 500 actions, "soak ACTIONS KB", so that
// the curve shows whether it levels off.
int soak(int actions)
{
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    writeDatabase(bench::playerDatabase(kMaxPlayers, 30, 15));
    ui::createWindows();
    Form1->show();
    QCoreApplication::processEvents();
    std::mt19937 random(2026);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const QString letters = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщыьэюяABCDEFxyz -");
    const auto typed = [&] {
        QString text;
        for (int n = 1 + pick(20); n > 0; --n)
            text += letters[pick(int(letters.size()))];
        return text;
    };
    const auto report = [](int done) {
        if (const auto rss = test::statusBytes("VmRSS"))
            std::printf("soak %d %zu\n", done, *rss / 1024);
    };
    report(0);
    for (int done = 1; done <= actions; ++done) {
        switch (pick(7)) {
        case 0: {
            ui::WinComboBox *list = Form1->ComboBox(1 + pick(kListFields - 1));
            list->setText(list->count() > 0 && pick(2) == 0 ? list->itemText(pick(list->count()))
                                                            : typed());
            Form1->updatePlayerMarks();
            break;
        }
        case 1:
            Form1->editBox(1 + pick(kTextFields))->setText(QString::number(pick(200) - 100));
            break;
        case 2: {
            const std::string_view club
                = bench::kClubs[std::size_t(pick(int(bench::kClubs.size())))];
            Form1->ComboBox(156)->setText(QString::fromUtf8(club.data(), qsizetype(club.size())));
            Form1->ComboBox156Change();
            break;
        }
        case 3: {
            // A drop-down opened, a tooltip of one of its rows asked for, and closed.
            ui::WinComboBox *list = Form1->ComboBox(1 + pick(kListFields));
            list->showPopup();
            QCoreApplication::processEvents();
            QAbstractItemView *view = list->view();
            if (list->count() > 0) {
                const QRect row = view->visualRect(view->model()->index(pick(list->count()), 0));
                QHelpEvent help(QEvent::ToolTip, row.center(),
                                view->viewport()->mapToGlobal(row.center()));
                QCoreApplication::sendEvent(view->viewport(), &help);
                QCoreApplication::processEvents();
            }
            list->hidePopup();
            QToolTip::hideText();
            break;
        }
        case 4:
            // The roster shown, sorted by a column, and closed.
            Form1->Button1Click();
            QCoreApplication::processEvents();
            Form2->sortByColumn(pick(15));
            QCoreApplication::processEvents();
            Form2->hide();
            break;
        case 5:
            // A key typed into the box with the focus, making its editor.
            if (QWidget *focused = QApplication::focusWidget()) {
                const QString key = typed().left(1);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
                QCoreApplication::sendEvent(focused, &press);
                QCoreApplication::sendEvent(focused, &release);
            }
            break;
        default: {
            QWidget *boxes[] = { Form1->ComboBox(1 + pick(kListFields)),
                                 Form1->editBox(1 + pick(kTextFields)), Form1->Memo1 };
            boxes[pick(3)]->setFocus();
            break;
        }
        }
        QCoreApplication::processEvents();
        if (done % 500 == 0)
            report(done);
    }
    ui::destroyWindows();
    return 0;
}

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    tellShown = argc > 2 && QByteArray(argv[2]) == "--tell-shown";
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    if (mode == "startup")
        return startup(app);
    if (mode == "empty")
        return empty(app);
    if (mode == "lists")
        return lists(app);
    if (mode == "shared")
        return sharedLists(app);
    if (mode == "interact")
        return interact();
    if (mode == "soak")
        return soak(argc > 2 ? std::atoi(argv[2]) : 5000);
    if (mode == "pictures" && argc > 2)
        return pictures(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr,
                 "usage: uibench startup|empty|lists|shared [--tell-shown]|interact|soak [N]|"
                 "pictures DIR\n");
    return 2;
}
