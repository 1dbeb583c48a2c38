#pragma once

#include "core/playertable.h"

#include <QString>

#include <filesystem>
#include <memory>

// What the program's two windows share and neither owns: the player table, which the lineup
// window loads and both windows read; the club the roster window shows; and the working folder
// (core/port/env.h), which the player database is read from and lineup files are saved into.
// The windows include this and not each other; the program ties them together (ui/program.h).

// The player table: filled as the lineup window is created, replaced whole when the working
// folder changes (enterFolder()), and only read otherwise.
const quindle::PlayerTable &playerTable();

// Empties the player table and loads the working folder's player database into it, as
// loadPlayers() does: returns the number of players loaded, and an error, thrown, leaves in the
// table what loadPlayers() leaves.
int loadPlayerTable();

// A folder's player database, loaded aside from the player table in use.
struct FolderTable
{
    std::filesystem::path folder;
    std::unique_ptr<quindle::PlayerTable> table;
    quindle::LoadCounters counters;
    int loaded = 0; // players
};

// Loads the player database of `folder`, an absolute path, aside. Throws what loadPlayers()
// throws; the player table in use and the working folder are untouched either way.
FolderTable loadFolderTable(const std::filesystem::path &folder);

// Whether `folder` names the working folder, however spelled: the very folder entered, not
// another that has taken its name since.
bool isWorkingFolder(const std::filesystem::path &folder);
// Whether the working folder holds a player database (a file or anything else by its name).
bool workingFolderHasDatabase();
// Whether `error`, thrown by loadFolderTable() or a read, says that the file or its folder is
// not there, rather than that it could not be read.
bool isMissingFolderOrFile(const std::exception &error);

// Makes the folder of `loaded` the working folder and its table the player table. False, with
// nothing changed, when the folder cannot be entered.
bool enterFolder(FolderTable &&loaded);

// Whether saving the lineup of `club` would write `file`: the same file, however named (letter
// case where the system ignores it, links), as the working folder's lineup file of the club.
bool saveWouldWrite(const QString &club, const std::filesystem::path &file);

// The game folder by its name: the folder, absolute, as it was named when the player table was
// loaded from it (at start, or entered through enterFolder()). A game's update may rename the
// folder aside and make a new one under the name; the working folder, which the system keeps by
// identity, would then follow the renamed one, and saves would go where the game no longer
// looks. gameFolderState() tells, at the moment it is asked: Unknown when no table was loaded
// from a folder (the start found no database), Same while the name still names the working
// folder, Replaced when it names another (or something that is no folder), Gone when it names
// nothing.
enum class GameFolderState { Unknown, Same, Replaced, Gone };
GameFolderState gameFolderState();
const std::filesystem::path &gameFolderName();

// The folder the file dialogs start in: the game folder by its name, or where nothing is left
// under the name, the nearest folder above it that is still there (never the folder renamed
// aside, which the working folder may have followed); the working folder where no game folder
// was loaded.
std::filesystem::path dialogFolder();

// The club code the roster window shows: the club text as the team-roster button last handed
// it.
extern QString teamname2;

// What a roster row carries when dragged onto the lineup window: its player list item, as UTF-8.
inline constexpr char kPlayerMimeType[] = "application/x-quindle-player";
