// The lineup window's open commands: Ctrl+O, the window's context menu and a dropped file open
// a lineup; Ctrl+G and the context menu choose the game's folder.

#include "ui/dov2017_2.h"

#include "core/lineupfile.h"
#include "core/lineupreader.h"
#include "ui/lineupsource.h"
#include "ui/systempath.h"
#include "ui/toolkit/editbox.h"
#include "ui/toolkit/errorbox.h"
#include "ui/toolkit/filedialog.h"
#include "ui/toolkit/wincombobox.h"

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>

using namespace quindle;
using namespace quindle::ui;

namespace {

// The one local file a drag carries, or an empty URL.
QUrl draggedFile(const QMimeData *data)
{
    const QList<QUrl> urls = data->urls();
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front() : QUrl();
}

} // namespace

void TForm1::createOpenCommand()
{
    OpenLineup = new QAction(QStringLiteral("открыть состав…"), this);
    OpenLineup->setObjectName(QStringLiteral("OpenLineup"));
    OpenLineup->setShortcut(QKeySequence::Open);
    connect(OpenLineup, &QAction::triggered, this,
            [this] { guardedCommand([this] { OpenLineupExecute(); }); });
    addAction(OpenLineup);
    // Edit fields keep their own menus; a right click anywhere else comes up to the window.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setAcceptDrops(true);
}

void TForm1::createFolderCommand()
{
    GameFolder = new QAction(QStringLiteral("папка игры…"), this);
    GameFolder->setObjectName(QStringLiteral("GameFolder"));
    GameFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(GameFolder, &QAction::triggered, this,
            [this] { guardedCommand([this] { GameFolderExecute(); }); });
    addAction(GameFolder);
}

void TForm1::GameFolderExecute()
{
    followGameFolder(false);
    FileDialog dialog(this, QStringLiteral("папка игры"), pathText(dialogFolder()));
    dialog.setObjectName(QStringLiteral("FolderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    moveToFolder(dialog.selectedFiles().front());
}

void TForm1::OpenLineupExecute()
{
    // Qt's own dialog, the same on every platform, with the file name field focused.
    FileDialog dialog(this, QStringLiteral("открыть состав"), pathText(dialogFolder()));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        { QStringLiteral("составы (*dov.dbm)"), QStringLiteral("все файлы (*)") });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    openLineup(dialog.selectedFiles().front(), true);
}

void TForm1::openLineup(const QString &path, bool askFirst)
{
    openLineup(systemPath(path), askFirst);
}

void TForm1::openLineup(const std::filesystem::path &path, bool askFirst)
{
    const QString name = pathText(path.filename()); // the log shows it visibly (appendLog)
    // Everything is read and checked before the first field changes, and the folder the file
    // lies in becomes the working folder when it is a game's, so that a save goes back where the
    // lineup came from. From anywhere else (a backup, a mail's attachment, a stick) the saves
    // keep going to the working folder.
    SheetValues values = readLineupFile(path);
    if (askFirst) {
        const SaveAnswer answer = askToSave(path);
        if (answer == SaveAnswer::Cancelled)
            return;
        // The window shows what is on disk once the question's save is done.
        if (answer == SaveAnswer::Saved)
            values = readLineupFile(path);
    }
    followGameFolder(false);
    const bool moved = moveToFolder(absolutePath(path).parent_path(), WithoutDatabase::Stay);
    // A name that is not text names no club: its club text would be saved under another name.
    const auto club
        = shownExactly(path.filename()) ? clubOfLineupFile(name.toStdString()) : std::nullopt;
    values.list[156] = club ? *club : ComboBox(156)->text().toStdString();
    // Whatever the window holds beyond the history, kept as a step before the open's own.
    recordStep();
    showSheet(values);
    recordStep();
    m_kept = sheetValues();
    appendLog(QStringLiteral("состав загружен: ") + name
              + (club ? QString()
                      : QStringLiteral(" (в имени нет команды, команда прежняя: %1)")
                            .arg(ComboBox(156)->text())));
    if (!moved)
        noteSaveFolder(FolderNote::OpenedElsewhere);
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (takePlayerDrag(event))
        return;
    if (!draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    if (takePlayerDrag(event))
        return;
    const QUrl url = draggedFile(event->mimeData());
    if (url.isEmpty())
        return;
    event->acceptProposedAction();
    // The error box must not open inside the drag source's drop: open once the drop is done.
    // Drops queued meanwhile run inside that box's event loop, and are ignored there.
    QMetaObject::invokeMethod(
        this, [this, url] { guardedCommand([this, url] { openLineup(systemPath(url), true); }); },
        Qt::QueuedConnection);
}
