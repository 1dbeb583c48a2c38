#pragma once

// Made-up player databases for the benchmarks, shaped like the real ones: Latin and Cyrillic
// names, a club code, a position and thirteen two-digit ratings per row, CR LF line ends.

#include "core/cp1251.h"

#include <array>
#include <string>
#include <string_view>

namespace quindle::bench {

inline constexpr std::array<std::string_view, 30> kClubs = {
    "ATL", "BOS", "BKN", "CHA", "CHI", "CLE", "DAL", "DEN", "DET", "GSW",
    "HOU", "IND", "LAC", "LAL", "MEM", "MIA", "MIL", "MIN", "NOP", "NYK",
    "OKC", "ORL", "PHI", "PHX", "POR", "SAC", "SAS", "TOR", "UTA", "WAS",
};

// `players` rows, cycling over the first `clubs` clubs in blocks of `perClub` rows, as
// Windows-1251 bytes.
inline std::string playerDatabase(int players, int clubs, int perClub)
{
    static constexpr std::array<std::string_view, 6> kFirst
        = { "Silas", "Xavier", "Сергей", "Terrell", "Дмитрий", "Rashad" };
    static constexpr std::array<std::string_view, 5> kLast
        = { "Whitcombe", "Лебедев", "Langridge", "Birchall", "Ковалёв" };
    static constexpr std::array<std::string_view, 5> kPositions = { "PG", "SG", "SF", "PF", "C" };
    std::string utf8;
    for (int n = 0; n < players; ++n) {
        utf8 += kFirst[n % kFirst.size()];
        utf8 += ' ';
        utf8 += kLast[(n / 3) % kLast.size()];
        utf8 += ' ';
        utf8 += std::to_string(n + 1);
        utf8 += '\t';
        utf8 += kClubs[(n / perClub) % clubs];
        utf8 += '\t';
        utf8 += kPositions[n % kPositions.size()];
        for (int r = 0; r < 13; ++r) {
            utf8 += '\t';
            utf8 += std::to_string(30 + (n * 7 + r * 13) % 70);
        }
        utf8 += "\r\n";
    }
    return toCp1251(utf8);
}

} // namespace quindle::bench
