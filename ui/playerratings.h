#pragma once

#include "core/playertable.h"

#include <QString>

#include <array>

// The roster window's column headings: the name, the position, then the thirteen ratings in
// the order of kRatingFields.
inline constexpr std::array<const char *, 15> kRosterHeadings = {
    "игрок", "пзц", "пас", "дрб", "1х",  "2х",  "3х",  "отб",
    "блк",   "пдб", "скр", "внс", "мщн", "фрм", "мрл",
};
inline constexpr int kFirstRatingColumn = 2;

// The thirteen ratings of the player in `entry` under their roster headings, as one compact
// table of two rows for a tooltip, each rating centred under its heading: the same numbers as
// the roster window shows.
QString ratingsToolTip(const quindle::PlayerTable &table, int entry);
