#pragma once

#include "core/playerclash.h"
#include "core/sheet.h"
#include "core/sheetchange.h"
#include "ui/appstate.h"

#include <QString>
#include <QWidget>

#include <array>
#include <filesystem>
#include <optional>

class QAction;
class QCheckBox;
class QUndoStack;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quindle::ui {
class EditBox;
class LogBox;
class Panel;
class WinComboBox;
} // namespace quindle::ui

// The lineup window: the whole lineup sheet, the court with the five starters, the reserve
// panel, the control panel with the status log, and the tactics panel. Its controls are the
// only storage of the sheet. Every control carries its name (ComboBox1, Edit3, Label12, ...)
// as its object name.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // Builds every control with its designed value, then runs FormCreate. An error there is
    // shown in the error box and the window is still created.
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    quindle::ui::WinComboBox *ComboBox(int number) const { return m_comboBoxes.at(number); }
    // The edit box of an Edit field, made if it has not been (see ui/toolkit/editbox.h).
    QLineEdit *Edit(int number) const;
    quindle::ui::EditBox *editBox(int number) const { return m_edits.at(number); }
    QCheckBox *CheckBox(int number) const { return m_checkBoxes.at(number); }
    QGroupBox *GroupBox(int number) const { return m_groupBoxes.at(number); }
    QLabel *Label(int number) const { return m_labels.at(number); }
    quindle::ui::Panel *Panel(int number) const { return m_panels.at(number); }

    QPushButton *Button1 = nullptr; // team roster
    QPushButton *Button2 = nullptr; // save
    quindle::ui::LogBox *Memo1 = nullptr; // status log
    QLabel *Image1 = nullptr; // court picture

    // The current values of all 202 fields.
    quindle::SheetValues sheetValues() const;

    // The fifteen player lists, in the order the club choice clears and fills them.
    std::array<quindle::ui::WinComboBox *, 15> playerLists() const;
    // Their texts.
    quindle::PlayerSlotTexts playerTexts() const;

    // Marks the player lists that hold the same player as another (see core/playerclash.h) and
    // those whose player the club's list no longer offers (stale, see core/stalepicks.h), each
    // with a tooltip and accessible description telling why (the other slots; "нет в клубе ATL
    // — теперь в BOS"; both, on two lines), and unmarks the rest; then lineupPlayersChanged()
    // is emitted. Runs after every change of a player text by the user and after the club
    // choice; whatever sets player texts otherwise calls it afterwards. Writes nothing to the
    // log.
    void updatePlayerMarks();

    // A player picked in the roster window: `item`, its player list item, goes into `slot`, or
    // into the player slot that last had the focus (G1 when none did), as if chosen from the
    // slot's drop-down (the marks follow); the window comes to the front with that slot focused.
    // A roster row dragged onto a player slot picks the same way.
    void pickPlayer(const QString &item, quindle::ui::WinComboBox *slot = nullptr);

    // Whether the sheet differs from what was last saved or opened, or before any save or open
    // from the designed values.
    bool hasUnsavedChanges() const;
    // Before unsaved changes would be lost (closing the window, opening another lineup): asks
    // whether to save the club's lineup first ("Сохранить", "Не сохранять", "Отмена"), and saves
    // when told to. True when the caller may go on: nothing unsaved, saved, or not to be saved;
    // false when cancelled or when the save failed (its error shown).
    bool askToSaveChanges();
    // The desktop session is ending (logout, shutdown). With unsaved changes and `mayAsk`, asks
    // as closing does; false when the user cancelled, so that the session is asked to wait.
    // Without `mayAsk` nothing is saved unasked, and the answer is true. Once answered, closing
    // the window asks no more until the sheet changes again.
    bool sessionEnding(bool mayAsk);

    // The undo history of the sheet (ui/sheethistory.cpp). Each change the user makes is one
    // step: a pick from a drop-down, from the roster or by stepping through a list; a check box;
    // the typing into one field until the focus leaves it (keys into the same field merge); a
    // club choice with the fifteen player texts it empties; an open, the whole sheet. An undo
    // puts back exactly the values before the step, and a redo those after it; the club choice's
    // emptying does not run again over them. A save and a folder move are no steps. The history
    // keeps the last kHistoryLimit steps and lasts until the program ends.
    // Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo; while the focused box can still undo (redo)
    // its own typing of the last step, the keys go to the box first, as in a Windows edit box.
    static constexpr int kHistoryLimit = 1000;
    QUndoStack *history() const { return m_history; }
    QAction *Undo = nullptr; // "Отменить"
    QAction *Redo = nullptr; // "Вернуть"

    void FormCreate();
    void ComboBox156Change();
    // Hands the club text to the roster window (teamname2) and emits rosterAsked().
    void Button1Click();
    void Button2Click();

    // Opens a lineup file into the window. Reading is all or nothing: a file that is not a lineup
    // is refused with an error naming the file, the line and what the line should hold, and
    // nothing in the window changes. Otherwise, when the file is named <club>dov.dbm (the ending
    // in any case) the club list takes that club and the club choice runs once, filling the
    // player lists; then every other field takes the file's value, player texts as written even
    // when the club's list lacks them, the player lists are marked (updatePlayerMarks()), and the
    // status log says "состав загружен: " and the file's name, and when the name gives no club,
    // that the club stayed. The file is only read. A lineup from another folder moves the
    // working folder there (see moveToFolder) when that folder holds a player database; one from
    // a folder without a database leaves the working folder where it is, and the log says where
    // its saves will go. With `askFirst` (the user's commands), once the file has been read and
    // checked, unsaved changes are asked about (askToSaveChanges()) before anything changes;
    // cancelled, nothing changes.
    // When the save the question would make writes the very file being opened, the question is
    // another: open without saving ("Открыть", the default) or cancel; what the sheet held is then
    // one undo away. After a save the question made, the file is read again, so the window shows
    // what is on disk. The open is one step of the undo history.
    void openLineup(const QString &path, bool askFirst = false);
    void openLineup(const std::filesystem::path &path, bool askFirst = false);
    // Ctrl+O and the window's context menu: asks for a lineup file in the working folder and
    // opens it. Cancelling changes nothing.
    void OpenLineupExecute();
    QAction *OpenLineup = nullptr;

    // The working folder is the game's folder: the player database is read from it, lineup files
    // are saved into it, and the open dialog starts in it. Opening a lineup from another folder
    // moves there first, and so does this: the folder's player database is loaded in full into
    // a new table, and only when that succeeds does the working folder change, the table take
    // its place, the log say "папка игры: ", the folder and the two lines of a load, and the
    // club choice run again for the club text as it stands, and playerTableReplaced() be
    // emitted. Otherwise nothing changes and the error names the folder and the database's own
    // error. The same folder, however spelled, changes nothing. The folder is the one the system
    // names (see ui/systempath.h), whatever its name's bytes.
    void moveToFolder(const QString &folder);
    // The same; with WithoutDatabase::Stay a folder that holds no database is no error: nothing
    // changes, and the result is false.
    enum class WithoutDatabase { Refuse, Stay };
    bool moveToFolder(const std::filesystem::path &folder,
                      WithoutDatabase without = WithoutDatabase::Refuse);
    // The window's context menu and Ctrl+G: asks for the game's folder and moves there.
    void GameFolderExecute();
    // Before a save, an open and the folder dialog: the game folder is the folder its name
    // names (see gameFolderState() in ui/appstate.h). Where another folder has taken the name,
    // the window moves to it as moveToFolder() does, before anything else. For a save
    // (`saving`), a new folder whose database cannot be loaded, or a name that names nothing,
    // is a RuntimeError naming the folder, and nothing is saved anywhere; before an open or the
    // dialog, the window then stays as it is and the next save says so.
    void followGameFolder(bool saving);
    QAction *GameFolder = nullptr;

signals:
    // What the roster window follows (ui/program.cpp ties the two windows): the team-roster
    // button asked for the roster of teamname2; the player table was replaced; the players in
    // the player slots, or their marks, changed.
    void rosterAsked();
    void playerTableReplaced();
    void lineupPlayersChanged();

protected:
    // A lineup file dropped onto the window opens it; a roster row dropped onto a player slot
    // picks that player.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // With unsaved changes, asks first (askToSaveChanges()).
    void closeEvent(QCloseEvent *event) override;
    // The labels are sized to their text: a font that changes once they are made sizes them
    // again.
    void changeEvent(QEvent *event) override;
    // Ctrl+Z and the redo keys in a field go to the sheet's history where the field has no
    // typing of its own to undo or redo.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createOpenCommand();
    void createFolderCommand();
    // Ctrl+S and Ctrl+R, the keys of the two buttons.
    void createButtonKeys();
    void createHistory();
    // Records what changed since the last step as a step; `typedInto` names the field typed
    // into, whose next keys merge with it, or is none.
    void recordStep(std::optional<quindle::ControlRef> typedInto = std::nullopt);
    // Undoes or redoes a step: shows the sheet the change leads to from the recorded one.
    friend class SheetStep;
    void applyStep(const quindle::SheetChange &change, bool undo);
    // Shows `values` in the controls: the club first, with the club choice when it changes, then
    // every other field that differs; the marks follow. Nothing is recorded.
    void showSheet(const quindle::SheetValues &values);
    // What a question before losing changes was answered.
    enum class SaveAnswer { NothingToAsk, Saved, NotSaved, Cancelled };
    // The question itself; `opening` is the file an open is about to read, if any.
    SaveAnswer askToSave(const std::filesystem::path &opening = {});
    // The field a widget of the window belongs to (the control, its editor or drop-down), if any.
    std::optional<quindle::ControlRef> fieldOf(const QWidget *widget) const;
    // The run of typing the step before the history's present belongs to, or -1.
    int lastTypingRun() const;
    // Whether the focused `widget` takes an undo (or redo) key itself, as told at history().
    bool fieldTakesKey(const QWidget *widget, bool undo) const;
    void createControls();
    void createUnit(const quindle::Unit &unit);
    void setTabOrder();
    void appendLog(const QString &line);
    // The log's word on the folder saves go to, wherever the user could miss it: after a start
    // in a folder without a player database, "нет базы в папке <folder>: укажите папку игры —
    // Ctrl+G"; after a save into such a folder, "сохранение в папку без базы: <folder>"; after
    // opening a lineup that lies elsewhere than where it will be saved, that line again, or
    // "сохранение в папку игры: <folder>" where the working folder holds the database. Nothing
    // at a start or a save in a game's folder.
    enum class FolderNote { Started, Saved, OpenedElsewhere };
    void noteSaveFolder(FolderNote note);
    // After "состав сохранен": names the stale slots of the lineup just saved, if any.
    void appendStaleWarning();
    // Keeps m_lastPlayerList up to date, until the window's destructor drops the connection
    // (the focus still moves while the base class deletes the controls).
    void followPlayerFocus();
    // The player list under `pos`, in the window's coordinates, or none.
    quindle::ui::WinComboBox *playerListAt(QPoint pos) const;
    // A roster row dragged over the window: true when the event is one, and answers it.
    bool takePlayerDrag(QDropEvent *event);
    // Frames the player slot a dragged row would go into ("DropTarget"), or hides the frame.
    void showDropTarget(quindle::ui::WinComboBox *slot);

    std::array<quindle::ui::WinComboBox *, quindle::kListFields + 1> m_comboBoxes {};
    std::array<quindle::ui::EditBox *, quindle::kTextFields + 1> m_edits {};
    std::array<QCheckBox *, quindle::kCheckBoxes + 1> m_checkBoxes {};
    std::array<QGroupBox *, 22> m_groupBoxes {};
    std::array<QLabel *, 41> m_labels {};
    std::array<quindle::ui::Panel *, 4> m_panels {};
    int m_labelCount = 0;
    // The player list that last had the focus.
    quindle::ui::WinComboBox *m_lastPlayerList = nullptr;
    QWidget *m_dropTarget = nullptr;
    QMetaObject::Connection m_playerFocus;
    // The sheet as last saved or opened.
    quindle::SheetValues m_kept = quindle::SheetValues::designed();
    // The sheet as the history last recorded it; the field of the last step when that step was
    // typing that the next keys into the field continue, and the number of that run of typing.
    QUndoStack *m_history = nullptr;
    quindle::SheetValues m_recorded = quindle::SheetValues::designed();
    std::optional<quindle::ControlRef> m_typing;
    int m_typingRun = 0;
    QMetaObject::Connection m_historyFocus;
    // A session end was answered: closing asks no more until the next step.
    bool m_sessionAnswered = false;
};

extern TForm1 *Form1;
