#include "core/stalepicks.h"

#include "core/sheet.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace quindle {

namespace {

// The designed text of the first field of `role`: the player lists' and the club list's
// placeholders.
std::string_view designedText(Role role)
{
    for (const FieldRef &ref : sheetFields())
        if (ref.field->role == role)
            return ref.field->designed;
    return {};
}

// Whether `text` is entry k's item, compared piece by piece instead of built.
bool isItemOf(std::string_view text, const PlayerTable &table, int k)
{
    const std::string &name = table.player[k];
    const std::string &position = table.postn[k];
    return text.size() == name.size() + position.size() + 3 && text.starts_with(name)
        && text.substr(name.size(), 2) == " ("
        && text.substr(name.size() + 2, position.size()) == position && text.back() == ')';
}

// The name part of a slot text: what stands before its last " (" when it ends in ")", else all.
std::string_view nameOf(std::string_view text)
{
    if (!text.ends_with(')'))
        return text;
    const std::size_t open = text.rfind(" (");
    return open == std::string_view::npos ? text : text.substr(0, open);
}

// Where a player of the table is: "в BOS", or "без клуба" for an empty club field.
std::string whereIs(const std::string &club)
{
    return club.empty() ? "без клуба" : "в " + club;
}

// Why `text`, which is no item of the club, is stale. `clubChosen`: the club text is a choice.
StalePick explain(std::string_view text, const PlayerTable &table, const std::string &club,
                  bool clubChosen)
{
    StalePick pick;
    pick.reason = clubChosen ? "нет в клубе " + club : "клуб не выбран";
    std::vector<std::string> clubs;
    for (int k = 1; k <= kMaxPlayers; ++k) {
        // A free entry, with its empty name, is nobody.
        if (table.player[k].empty() || !isItemOf(text, table, k))
            continue;
        const std::string &other = table.plteam[k];
        if (std::find(clubs.begin(), clubs.end(), other) == clubs.end())
            clubs.push_back(other);
    }
    if (!clubs.empty()) {
        pick.knownPlayer = true;
        pick.hint = clubChosen ? "теперь " : "игрок ";
        for (std::size_t n = 0; n < clubs.size(); ++n)
            pick.hint += (n > 0 ? ", " : "")
                + (clubChosen || clubs[n].empty() ? whereIs(clubs[n]) : clubs[n]);
        return pick;
    }
    const std::string_view name = nameOf(text);
    // The same player still in the club, under another position than the slot's text says.
    if (clubChosen)
        for (int k = 1; k <= kMaxPlayers; ++k)
            if (table.player[k] == name && table.plteam[k] == club) {
                pick.reason = "позиция теперь " + table.postn[k];
                return pick;
            }
    pick.reason = "нет в базе";
    constexpr int kShown = 3;
    int found = 0;
    for (int k = 1; k <= kMaxPlayers; ++k) {
        if (table.player[k].empty() || table.player[k] != name)
            continue;
        if (++found <= kShown)
            pick.hint += (found > 1 ? ", " : "есть ") + playerItem(table, k) + " "
                + whereIs(table.plteam[k]);
    }
    if (found > kShown)
        pick.hint += " и еще " + std::to_string(found - kShown);
    return pick;
}

// The stale slots, `members` being the club's entries (clubEntries).
StalePicks stalePicksAmong(const PlayerSlotTexts &texts, const PlayerTable &table,
                           const std::string &club, const std::vector<int> &members)
{
    static const std::string_view placeholder = designedText(Role::Player);
    static const std::string_view noClub = designedText(Role::Club);
    const bool clubChosen = !club.empty() && club != noClub;
    StalePicks stale;
    for (std::size_t slot = 0; slot < texts.size(); ++slot) {
        const std::string &text = texts[slot];
        if (text.empty() || text == placeholder
            || std::any_of(members.begin(), members.end(),
                           [&](int k) { return isItemOf(text, table, k); }))
            continue;
        stale[slot] = explain(text, table, club, clubChosen);
    }
    return stale;
}

} // namespace

std::string StalePick::note() const
{
    return hint.empty() ? reason : reason + " — " + hint;
}

StalePicks findStalePicks(const PlayerSlotTexts &texts, const PlayerTable &table,
                          const std::string &club)
{
    return stalePicksAmong(texts, table, club, clubEntries(table, club));
}

PlayerMarks findPlayerMarks(const PlayerSlotTexts &texts, const PlayerTable &table,
                            const std::string &club)
{
    // The club's entries, once for the stale slots and the clashes.
    const std::vector<int> members = clubEntries(table, club);
    PlayerMarks marks;
    marks.stale = stalePicksAmong(texts, table, club, members);
    std::vector<std::string> players;
    for (const int k : members)
        players.push_back(playerItem(table, k));
    for (std::size_t slot = 0; slot < texts.size(); ++slot)
        if (marks.stale[slot] && marks.stale[slot]->knownPlayer)
            players.push_back(texts[slot]);
    marks.clashes = findPlayerClashes(texts, players);
    return marks;
}

std::string staleWarning(const StalePicks &stale)
{
    std::string line;
    for (std::size_t slot = 0; slot < stale.size(); ++slot) {
        if (!stale[slot])
            continue;
        line += line.empty() ? "внимание: " : ", ";
        line += playerSlotNames()[slot] + " — " + stale[slot]->reason;
    }
    return line;
}

} // namespace quindle
