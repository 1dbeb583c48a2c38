/*
 * Holds the player table in use, its load counters and the name of the folder it was loaded from,
 * and answers questions about that folder. A load either refills the table in place
 * (loadPlayerTable()) or goes aside into a FolderTable, which enterFolder() then puts in its
 * place. The folder name stays empty until a load has succeeded, and the functions at the end take
 * that as "no game folder".
 */
#include "ui/appstate.h"

#include "core/errors.h"
#include "core/lineupfile.h"
#include "core/port/env.h"
#include "ui/systempath.h"

using namespace quindle;

QString teamname2;

namespace {

// The player table and the loader's counters.
std::unique_ptr<PlayerTable> table = std::make_unique<PlayerTable>();
LoadCounters counters;
std::filesystem::path gameFolder; // see gameFolderName()

} // namespace

const PlayerTable &playerTable()
{
    return *table;
}

int loadPlayerTable()
{
    // The folder the program starts in is entered as any game folder is, so that on Windows the
    // system lets go of it (core/port/env.h).
    port::Env::system().enterFolder(port::Env::system().workingFolder());
    *table = PlayerTable();
    counters = LoadCounters();
    // Cleared before the load, so that a throw from loadPlayers() leaves the state Unknown rather
    // than the name of an earlier folder.
    gameFolder.clear();
    const int loaded = loadPlayers(*table, kPlayerDatabase, counters);
    gameFolder = ui::workingFolder();
    return loaded;
}

FolderTable loadFolderTable(const std::filesystem::path &folder)
{
    FolderTable loaded { folder, std::make_unique<PlayerTable>(), {}, 0 };
    loaded.loaded
        = loadPlayers(*loaded.table, ui::corePath(folder / kPlayerDatabase), loaded.counters);
    return loaded;
}

bool enterFolder(FolderTable &&loaded)
{
    // The step that can refuse comes first: on false the table, counters and name are still the
    // old ones.
    if (!quindle::port::Env::system().enterFolder(ui::corePath(loaded.folder)))
        return false;
    // This destroys the old table, so a reference kept from playerTable() does not outlive the
    // call.
    table = std::move(loaded.table);
    counters = loaded.counters;
    gameFolder = loaded.folder;
    return true;
}

bool isWorkingFolder(const std::filesystem::path &folder)
{
    return port::Env::system().isWorkingFolder(ui::corePath(folder));
}

bool workingFolderHasDatabase()
{
    return port::Env::system().exists(kPlayerDatabase);
}

bool isMissingFolderOrFile(const std::exception &error)
{
    const auto *io = dynamic_cast<const InOutError *>(&error);
    return io != nullptr && io->kind() == port::FailureKind::NotFound;
}

bool saveWouldWrite(const QString &club, const std::filesystem::path &file)
{
    return port::Env::system().sameFile(lineupFileName(club.toStdString()), ui::corePath(file));
}

GameFolderState gameFolderState()
{
    if (gameFolder.empty())
        return GameFolderState::Unknown;
    if (isWorkingFolder(gameFolder))
        return GameFolderState::Same;
    return port::Env::system().exists(ui::corePath(gameFolder)) ? GameFolderState::Replaced
                                                                : GameFolderState::Gone;
}

const std::filesystem::path &gameFolderName()
{
    return gameFolder;
}

std::filesystem::path dialogFolder()
{
    if (gameFolder.empty())
        return ui::workingFolder();
    std::filesystem::path folder = gameFolder;
    // With /games/hoop gone and /games there, this gives /games. A bare root has no relative path,
    // which ends the loop: its parent is itself.
    while (folder.has_relative_path() && !port::Env::system().exists(ui::corePath(folder)))
        folder = folder.parent_path();
    return folder;
}
