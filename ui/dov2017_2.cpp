/*
 * Builds the lineup window from the sheet's description and runs its club choice, marks, folder
 * moves and saves. Units and fields become controls stored by number, and the sheet's values are
 * read back from those controls whenever they are needed. A club choice or a folder move refills
 * the fifteen player lists from the shared player table, and updatePlayerMarks() then judges the
 * texts again. The controls must exist before the tab order, the commands and the first load,
 * which writes to the log. Failures travel as exceptions up to guarded(), which wraps the button,
 * club and start handlers.
 */
#include "ui/dov2017_2.h"

#include "core/errors.h"
#include "core/lineupfile.h"
#include "core/playerclash.h"
#include "core/stalepicks.h"
#include "ui/playerratings.h"
#include "ui/sheetlayout.h"
#include "ui/systempath.h"
#include "ui/toolkit/editbox.h"
#include "ui/toolkit/errorbox.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/linetext.h"
#include "ui/toolkit/logbox.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/rawpicture.h"
#include "ui/toolkit/visibletext.h"
#include "ui/toolkit/wincombobox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>

#include <map>
#include <memory>

using namespace quindle;
using namespace quindle::ui;

TForm1 *Form1 = nullptr;

namespace {

// The name of the lineup file the last save wrote or tried to write.
QString teamname;

// The length is passed along because a string_view need not end in a zero byte.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The items of a vocabulary, made once for all the lists that offer it.
const QStringList &vocabularyItems(Vocab vocab)
{
    // A reference into a std::map stays valid while other vocabularies are added, so callers may
    // hold on to the returned list.
    static std::map<Vocab, QStringList> made;
    QStringList &items = made[vocab];
    if (items.isEmpty())
        for (std::string_view item : vocabulary(vocab))
            items.append(fromUtf8(item));
    return items;
}

const QColor kSilver(192, 192, 192);
const QColor kInactiveCaption(191, 205, 219);

// The size adjustSize() gives, from the layout the label is painted from.
void sizeToText(QLabel *label)
{
    label->resize(lineTextSize(label->font(), label->text()));
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Hoopvale - Quindle (v 2.1)"));
    setFont(windowFont());
    resize(931, 907);
    move(221, 0);
    // Everything below works on the controls made here: the tab order links them, the keys click
    // the buttons, and FormCreate() writes to Memo1.
    createControls();
    setTabOrder();
    createOpenCommand();
    createFolderCommand();
    createHistory();
    createButtonKeys();
    followPlayerFocus();
    guarded([this] { FormCreate(); });
    // Runs after the load, and also when the load failed, because guarded() has dealt with the
    // error by then.
    noteSaveFolder(FolderNote::Started);
}

// Numbers start at 1, since entry 0 of the array stays null; one past the last text field makes
// at() throw std::out_of_range.
QLineEdit *TForm1::Edit(int number) const
{
    return m_edits.at(number)->lineEdit();
}

TForm1::~TForm1()
{
    // The base class deletes the controls only after this body and after the members are gone, so
    // whatever could still call into the window is cut off first.
    disconnect(m_playerFocus);
    disconnect(m_historyFocus);
    qApp->removeEventFilter(this);
    // Form1 may point to another window, which must stay reachable when this one goes.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createControls()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 569, 449);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(rawPicture(QStringLiteral(":/court.rgb32")));
    Image1->setAccessibleName(QStringLiteral("площадка"));

    const struct
    {
        const char *caption;
        QRect rect;
        std::optional<QColor> color;
    } panels[] = {
        { "ЗАПАСНЫЕ", { 575, 0, 353, 617 }, kSilver },
        { "управление", { 0, 455, 569, 162 }, std::nullopt },
        { "ТАКТИКА", { 0, 623, 906, 282 }, kInactiveCaption },
    };
    // Panels are numbered from 1 and the table from 0: Panel1 takes panels[0], the reserves. Entry
    // 0 of m_panels stays null.
    for (int n = 1; n <= 3; ++n) {
        const auto &spec = panels[n - 1];
        auto *panel = new quindle::ui::Panel(QString::fromUtf8(spec.caption), this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(n));
        panel->setGeometry(spec.rect);
        if (spec.color)
            panel->setColor(*spec.color);
        m_panels[n] = panel;
    }

    auto button = [this](int number, const char *caption, int top) {
        auto *b = new QPushButton(QString::fromUtf8(caption), m_panels[2]);
        b->setObjectName(QStringLiteral("Button%1").arg(number));
        b->setGeometry(8, top, 117, 25);
        b->setAutoDefault(true); // Enter presses a focused button, as Space does
        return b;
    };
    Button1 = button(1, "ростер команды", 24);
    Button2 = button(2, "сохранить данные", 98);
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });

    // Its designed text, "Memo1", is cleared at once (FormCreate).
    Memo1 = new LogBox(m_panels[2]);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("журнал"));
    Memo1->setGeometry(218, 24, 327, 81);

    // The panels have to be there already, as createUnit() takes them as parents.
    for (const Unit &unit : sheetUnits())
        createUnit(unit);

    // Connected once all units are made, because both handlers go through all fifteen player lists
    // and the club list.
    connect(ComboBox(156), &WinComboBox::changed, this,
            [this] { guarded([this] { ComboBox156Change(); }); });
    for (WinComboBox *list : playerLists())
        connect(list, &WinComboBox::changed, this, &TForm1::updatePlayerMarks);
}

void TForm1::createButtonKeys()
{
    const struct
    {
        QPushButton *button;
        QKeySequence key;
    } keys[] = { { Button1, QKeySequence(Qt::CTRL | Qt::Key_R) },
                 { Button2, QKeySequence(Qt::CTRL | Qt::Key_S) } };
    for (const auto &[button, key] : keys) {
        // As a click does, but without moving the focus to the button.
        auto *shortcut = new QShortcut(key, this);
        // click() runs the same clicked() handler as the mouse does, guarded() included, and does
        // nothing while the button is disabled.
        connect(shortcut, &QShortcut::activated, button, [button] { button->click(); });
        button->setToolTip(
            QStringLiteral("%1 (%2)").arg(button->text(), key.toString(QKeySequence::NativeText)));
    }
}

void TForm1::createUnit(const Unit &unit)
{
    // A starter keeps the window itself as its parent; the other kinds go onto one of the three
    // panels. The geometry set below is relative to the parent chosen here.
    QWidget *container = this;
    switch (unit.kind) {
    case UnitKind::Reserve:
        container = m_panels[1];
        break;
    case UnitKind::Club:
    case UnitKind::Training:
        container = m_panels[2];
        break;
    case UnitKind::Block:
    case UnitKind::Timeouts:
        container = m_panels[3];
        break;
    case UnitKind::Starter:
        break;
    }
    // Number 0 means the unit has no group box, and its labels and fields then sit directly on the
    // panel or window.
    if (unit.groupBox) {
        auto *group = new QGroupBox(QString::fromStdString(unit.caption), container);
        group->setObjectName(QStringLiteral("GroupBox%1").arg(unit.groupBox));
        group->setGeometry(groupGeometry(unit));
        m_groupBoxes[unit.groupBox] = group;
        container = group;
    }
    for (const LabelSpec &spec : groupLabels(unit)) {
        auto *label = new QLabel(spec.text, container);
        // Labels are numbered in the order they are made, from 1, so reordering the units or their
        // labels renames them. m_labels has room for numbers up to 40, and the index is not
        // checked.
        label->setObjectName(QStringLiteral("Label%1").arg(++m_labelCount));
        label->move(spec.topLeft);
        sizeToText(label);
        m_labels[m_labelCount] = label;
    }
    for (const Field &field : unit.fields) {
        const QString name = fromUtf8(controlName(field.control));
        const QString designed = fromUtf8(field.designed);
        // Each kind sets this and also files the control under its number, where sheetValues() and
        // setTabOrder() look for it. A new kind needs a case here and in setTabOrder().
        QWidget *widget = nullptr;
        switch (field.control.kind) {
        case Kind::List: {
            auto *box = new WinComboBox(vocabularyItems(field.vocab), container);
            box->setText(designed);
            m_comboBoxes[field.control.number] = box;
            widget = box;
            break;
        }
        case Kind::Text: {
            auto *edit = new EditBox(designed, container);
            edit->setMaxLength(kFieldLengthLimit);
            edit->setAlignment(centredField(field) ? Qt::AlignCenter : Qt::AlignLeft);
            m_edits[field.control.number] = edit;
            widget = edit;
            break;
        }
        case Kind::Check: {
            auto *check = new QCheckBox(designed, container);
            check->setChecked(field.ticked);
            m_checkBoxes[field.control.number] = check;
            widget = check;
            break;
        }
        }
        widget->setObjectName(name);
        widget->setAccessibleName(fromUtf8(quindle::accessibleName(unit, field)));
        widget->setGeometry(fieldGeometry(unit, field));
    }
}

// Null entries are skipped: entry 0 is never filled, and the constructor sets the window's font
// before any label exists.
void TForm1::changeEvent(QEvent *event)
{
    // The window's children have the new font by the time the window hears of it.
    if (event->type() == QEvent::FontChange)
        for (QLabel *label : m_labels)
            if (label != nullptr)
                sizeToText(label);
    QWidget::changeEvent(event);
}

void TForm1::setTabOrder()
{
    std::vector<QWidget *> order;
    auto addUnit = [&](const Unit &unit) {
        for (const Field *field : tabOrder(unit)) {
            const ControlRef c = field->control;
            switch (c.kind) {
            case Kind::List:
                order.push_back(m_comboBoxes[c.number]);
                break;
            case Kind::Text:
                order.push_back(m_edits[c.number]);
                break;
            case Kind::Check:
                order.push_back(m_checkBoxes[c.number]);
                break;
            }
        }
    };
    // G1, the reserve panel, G2, F1, F2, C; then the control panel; then the tactics panel.
    for (const Unit *unit : starterAndReserveTabOrder())
        addUnit(*unit);
    order.insert(order.end(), { Button1, Memo1, m_comboBoxes[156], Button2, m_comboBoxes[157] });
    for (const Unit *unit : tacticsTabOrder())
        addUnit(*unit);
    // Links neighbours pairwise: for a, b, c the calls are (a, b) and (b, c). The qualified name
    // is needed because the member function without arguments hides QWidget's static one.
    for (std::size_t n = 1; n < order.size(); ++n)
        QWidget::setTabOrder(order[n - 1], order[n]);
}

void TForm1::appendLog(const QString &line)
{
    // One line, whatever names it quotes: none of them breaks it or forges another.
    Memo1->appendPlainText(visibleText(line));
}

// Control numbers index the values directly, so entry 0 of each array keeps its default value.
SheetValues TForm1::sheetValues() const
{
    SheetValues values;
    for (int n = 1; n <= kListFields; ++n)
        values.list[n] = m_comboBoxes[n]->text().toStdString();
    for (int n = 1; n <= kTextFields; ++n)
        values.text[n] = m_edits[n]->text().toStdString();
    for (int n = 1; n <= kCheckBoxes; ++n)
        values.check[n] = m_checkBoxes[n]->isChecked();
    return values;
}

// The sheet must have exactly fifteen fields with Role::Player: a further one would be written
// past the array, and a missing one would leave a null pointer that the callers dereference.
std::array<WinComboBox *, 15> TForm1::playerLists() const
{
    std::array<WinComboBox *, 15> lists {};
    std::size_t n = 0;
    for (const Unit &unit : sheetUnits())
        for (const Field &field : unit.fields)
            if (field.role == Role::Player)
                lists[n++] = m_comboBoxes[field.control.number];
    return lists;
}

void TForm1::FormCreate()
{
    Memo1->clear();
    appendLog(QStringLiteral("загрузка базы данных..."));
    // When this throws, the log keeps the "загрузка" line without a count after it, and the error
    // goes to the caller.
    const int loaded = loadPlayerTable();
    appendLog(QStringLiteral("данные по %1 игрокам загружены").arg(loaded));
}

void TForm1::moveToFolder(const QString &folder)
{
    // The result can be dropped: with the default Refuse the other overload returns true or
    // throws.
    moveToFolder(systemPath(folder));
}

bool TForm1::moveToFolder(const std::filesystem::path &folder, WithoutDatabase without)
{
    // The same folder is not loaded again, so changes made to its database meanwhile are not
    // picked up here.
    if (isWorkingFolder(folder))
        return true;
    const std::filesystem::path absolute = absolutePath(folder);
    const QString shown = shownPath(absolute);
    FolderTable fresh;
    // Loading aside comes before any change, so a failure here leaves the table, the folder, the
    // lists and the log as they were.
    try {
        fresh = loadFolderTable(absolute);
    } catch (const std::exception &error) {
        const bool missing = isMissingFolderOrFile(error);
        // Stay excuses only a database that is not there; one that exists but cannot be read is
        // still an error.
        if (missing && without == WithoutDatabase::Stay)
            return false;
        throw RuntimeError(
            (missing ? "The folder " + shown + " holds no player database " + kPlayerDatabase
                     : "The player database " + QString(kPlayerDatabase) + " in the folder " + shown
                     + " cannot be loaded")
                .toStdString()
            + ": " + errorText(error).toStdString());
    }
    const int loaded = fresh.loaded;
    // The last step that can refuse before the window changes; the log lines come after it, so
    // they report only a move that took place.
    if (!enterFolder(std::move(fresh)))
        throw RuntimeError("The folder " + shown.toStdString() + " cannot be entered");
    appendLog(QStringLiteral("папка игры: ") + shownPath(workingFolder()));
    appendLog(QStringLiteral("загрузка базы данных..."));
    appendLog(QStringLiteral("данные по %1 игрокам загружены").arg(loaded));
    // The club choice again, so the player lists offer the new table's players; what the
    // user picked stays as it is.
    const auto lists = playerLists();
    // The texts are kept aside because the club choice below clears all fifteen lists, and their
    // texts with them.
    std::array<QString, 15> picked;
    for (std::size_t slot = 0; slot < lists.size(); ++slot)
        picked[slot] = lists[slot]->text();
    ComboBox156Change();
    for (std::size_t slot = 0; slot < lists.size(); ++slot) {
        if (lists[slot]->text() != picked[slot])
            lists[slot]->setText(picked[slot]);
    }
    // The club choice has already marked the slots, but with their texts emptied; the marks have
    // to be worked out again for the texts put back.
    updatePlayerMarks();
    // Sent last, when the table, the lists and the marks agree with each other.
    emit playerTableReplaced();
    return true;
}

void TForm1::noteSaveFolder(FolderNote note)
{
    // The game folder by its name: the working folder may be one renamed aside, or gone.
    const bool gameFolder
        = gameFolderState() != GameFolderState::Gone && workingFolderHasDatabase();
    // The name is empty when no load succeeded, and the working folder is shown instead. A folder
    // whose name is gone counts as one without a database, even if the working folder still holds
    // one.
    const QString folder = shownPath(gameFolderName().empty() ? workingFolder() : gameFolderName());
    if (!gameFolder && note == FolderNote::Started)
        appendLog(QStringLiteral("нет базы в папке %1: укажите папку игры — Ctrl+G").arg(folder));
    else if (!gameFolder)
        appendLog(QStringLiteral("сохранение в папку без базы: ") + folder);
    else if (note == FolderNote::OpenedElsewhere)
        appendLog(QStringLiteral("сохранение в папку игры: ") + folder);
}

void TForm1::ComboBox156Change()
{
    // The lists are cleared whatever the club text is, so a club without players leaves them empty
    // rather than showing the previous club's.
    const auto lists = playerLists();
    for (WinComboBox *list : lists)
        list->clearList();
    // An empty club text lists nobody, not the table's free entries.
    const std::string club = ComboBox(156)->text().toStdString();
    if (!club.empty()) {
        QStringList items;
        QStringList ratings;
        // The two lists grow together: the rating tooltip at a position belongs to the player item
        // at the same position.
        for (const int i : clubEntries(playerTable(), club)) {
            items.append(fromUtf8(playerItem(playerTable(), i)));
            ratings.append(ratingsToolTip(playerTable(), i));
        }
        for (WinComboBox *list : lists)
            list->appendItems(items, ratings);
    }
    updatePlayerMarks();
}

// Position n here is list n of playerLists(). updatePlayerMarks() relies on this when it applies
// the result for a slot to the list of the same index.
PlayerSlotTexts TForm1::playerTexts() const
{
    const auto lists = playerLists();
    PlayerSlotTexts texts;
    for (std::size_t slot = 0; slot < lists.size(); ++slot)
        texts[slot] = lists[slot]->text().toStdString();
    return texts;
}

void TForm1::updatePlayerMarks()
{
    // Each slot is set in both directions, marked or unmarked, so marks from an earlier run need
    // no clearing first.
    const auto lists = playerLists();
    const PlayerMarks marks
        = findPlayerMarks(playerTexts(), playerTable(), ComboBox(156)->text().toStdString());
    for (std::size_t slot = 0; slot < lists.size(); ++slot) {
        WinComboBox *list = lists[slot];
        const auto &clashes = marks.clashes[slot];
        const auto &stale = marks.stale[slot];
        list->setMarked(!clashes.empty());
        list->setStale(stale.has_value());
        QStringList notes;
        if (!clashes.empty())
            notes.append(fromUtf8(clashNote(clashes)));
        if (stale)
            notes.append(fromUtf8(stale->note()));
        const QString note = notes.join(u'\n');
        // The tooltip and the description are set together here, so comparing one is enough. An
        // unchanged note is not set again, and an empty one clears both.
        if (list->toolTip() != note) {
            list->setToolTip(note);
            list->setAccessibleDescription(note);
        }
    }
    emit lineupPlayersChanged();
}

void TForm1::Button1Click()
{
    // Set before the signal, because directly connected slots run inside the emit and would
    // otherwise find the previous club.
    teamname2 = ComboBox(156)->text();
    emit rosterAsked();
}

void TForm1::Button2Click()
{
    // Comes before anything is read from the controls, as it may move the window to another folder
    // and rerun the club choice. When it throws, nothing is saved.
    followGameFolder(true);
    const QString club = ComboBox(156)->text();
    // For the club text ATL this gives ATLdov.dbm. It is set before the write, so it names the
    // file even when the save fails.
    teamname = club + QStringLiteral("dov.dbm");
    const SheetValues values = sheetValues();
    saveLineup(club.toStdString(), values);
    // Reached only when saveLineup() did not throw; after a failed save the sheet still counts as
    // changed. The very values written are kept, not a second reading of the controls.
    m_kept = values;
    // Typing after a save is a step of its own, so that an undo can stop at what was saved.
    m_typing.reset();
    appendLog(QStringLiteral("состав сохранен"));
    noteSaveFolder(FolderNote::Saved);
    // Stale picks do not stop a save: the warning follows once the file is written.
    appendStaleWarning();
}

void TForm1::appendStaleWarning()
{
    // The same texts, table and club that updatePlayerMarks() judges, so the log names the slots
    // that are marked stale. With none stale the warning is empty and no line is added.
    const std::string club = ComboBox(156)->text().toStdString();
    if (const std::string warning
        = staleWarning(findStalePicks(playerTexts(), playerTable(), club));
        !warning.empty())
        appendLog(fromUtf8(warning));
}
