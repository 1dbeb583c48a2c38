#include "ui/appstate.h"

#include "core/lineupfile.h"
#include "core/port/env.h"
#include "ui/systempath.h"

using namespace quindle;

QString teamname2;

namespace {

// The player table and the loader's counters.
std::unique_ptr<PlayerTable> table = std::make_unique<PlayerTable>();
LoadCounters counters;

} // namespace

const PlayerTable &playerTable()
{
    return *table;
}

int loadPlayerTable()
{
    *table = PlayerTable();
    counters = LoadCounters();
    return loadPlayers(*table, kPlayerDatabase, counters);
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
    if (!quindle::port::enterFolder(ui::corePath(loaded.folder)))
        return false;
    table = std::move(loaded.table);
    counters = loaded.counters;
    return true;
}

bool saveWouldWrite(const QString &club, const std::filesystem::path &file)
{
    return port::sameFile(lineupFileName(club.toStdString()), ui::corePath(file));
}
