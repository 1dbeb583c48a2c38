/*
 * Describes a sheet of numbered controls as fixed tables: the units that group the controls, the
 * texts each list offers, the designed values, and the lines a lineup is written from. The builder
 * functions fill one list of units, which sheetUnits makes on first use and then keeps unchanged.
 * sheetFields and lineupLines are made from that list in the same way, so the dependency runs one
 * way, from units to fields and lines. A control is known by its kind and number together: list 1,
 * text 1 and check 1 are three controls. The numbers must stay unique within a kind, because
 * SheetValues stores values by them.
 */
#include "core/sheet.h"

#include <algorithm>

namespace quindle {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kClubs[] = {
    "ATL", "BOS", "BKN", "CHA", "CHI", "CLE", "DAL", "DEN", "DET", "GSW",
    "HOU", "IND", "LAC", "LAL", "MEM", "MIA", "MIL", "MIN", "NOP", "NYK",
    "OKC", "ORL", "PHI", "PHX", "POR", "SAC", "SAS", "TOR", "UTA", "WAS",
};
constexpr std::string_view kTrainings[]
    = { "тренировка атаки", "тренировка защиты", "тренировка физики", "тренировка бросков",
        "восстановление" };
// The three role lists share their first five items.
constexpr std::string_view kGuardRoles[]
    = { "финишер", "шутер 2", "шутер 3", "шутер 2-3", "растягивающий", "плэймейкер" };
constexpr std::string_view kFrontRoles[]
    = { "финишер", "шутер 2", "шутер 3", "шутер 2-3", "растягивающий", "красочник" };
// Has both sixth items of the two lists above, as a reserve's position is itself a choice from
// kPositions and may be a guard's or a front one.
constexpr std::string_view kReserveRoles[]
    = { "финишер", "шутер 2", "шутер 3", "шутер 2-3", "растягивающий", "красочник", "плэймейкер" };
// Item for item in the order of kGuardRoles, so "Шс" stands at the place of "шутер 2-3". A role
// added to one list needs its place in the other.
constexpr std::string_view kGuardRoleAbbrevs[] = { "Ф", "Ш2", "Ш3", "Шс", "Р", "П" };
// Runs parallel to kFrontRoles in the same way; only the last item differs from the guards'
// abbreviations.
constexpr std::string_view kFrontRoleAbbrevs[] = { "Ф", "Ш2", "Ш3", "Шс", "Р", "К" };
constexpr std::string_view kDefenceModes[]
    = { "плотная опека", "держать дистанцию", "персональная опека" };
// In the order of kDefenceModes: "ДД" is "держать дистанцию".
constexpr std::string_view kDefenceAbbrevs[] = { "ПЛ", "ДД", "ПО" };
constexpr std::string_view kTempos[] = { "высокий темп", "средний темп", "низкий темп" };
constexpr std::string_view kSchemes[]
    = { "периметр", "краска", "зона", "прессинг 1/2", "прессинг вся" };
constexpr std::string_view kPositions[] = { "G1", "G2", "F1", "F2", "C" };
constexpr std::string_view kPbValues[] = { "1", "2", "3", "4", "5" };
constexpr std::string_view kMinValues[]
    = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11" };
constexpr std::string_view kFolValues[] = { "0", "1", "2", "3", "4", "5" };
constexpr std::string_view kEffValues[]
    = { "-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", "0",
        "1",   "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10" };

// The designed text of a list is a prompt such as "роль" or "-", and no list here has one that is
// also an item of its vocabulary. A list still at its designed text therefore holds no real
// choice.
Field list(int number, Role role, std::string_view name, std::string_view designed, Vocab vocab)
{
    return { { Kind::List, number }, role, name, designed, vocab };
}

Field text(int number, Role role, std::string_view name, std::string_view designed)
{
    return { { Kind::Text, number }, role, name, designed };
}

// The caption serves as name and designed text alike; the starting state of a check box is
// `ticked`, which is what SheetValues::designed reads.
Field check(int number, Role role, std::string_view caption, bool ticked)
{
    return { { Kind::Check, number }, role, caption, caption, Vocab::None, ticked };
}

// Slot s of the five starters: group box s, list fields 7s-6 to 7s, check boxes 2s-1 and 2s.
Unit starter(int s)
{
    static constexpr std::string_view captions[]
        = { "защитник (G1)", "защитник (G2)", "форвард (F1)", "форвард (F2)", "центровой" };
    const bool guard = s <= 2;
    // Seven lists a slot: F1 (s = 3) gets lists 15 to 21 and check boxes 5 and 6, and the centre
    // (s = 5) ends at list 35, just before the first reserve's 36.
    const int c = 7 * s - 6;
    return { UnitKind::Starter,
             s,
             std::string(kPositionCodes[s - 1]),
             std::string(captions[s - 1]),
             s,
             { list(c, Role::Player, "игрок", "игрок", Vocab::Players),
               list(c + 1, Role::SlotRole, "роль", "роль",
                    guard ? Vocab::GuardRoles : Vocab::FrontRoles),
               list(c + 2, Role::Defence, "защита", "защита", Vocab::DefenceModes),
               list(c + 3, Role::Pb, "ПБ", "ПБ", Vocab::PbValues),
               list(c + 4, Role::Minutes, "мин", "мин", Vocab::MinValues),
               list(c + 5, Role::Fouls, "фол", "фол", Vocab::FolValues),
               list(c + 6, Role::Eff, "эфф", "эфф", Vocab::EffValues),
               // Only the centre starts with both ticked, and F1 with штрбр.
               check(2 * s - 1, Role::Pdbat, "пдбат", s == 5),
               check(2 * s, Role::Shtrbr, "штрбр", s == 3 || s == 5) } };
}

// Reserve k: group box k+5, list fields 5k+31 to 5k+35, check boxes 2k+9 and 2k+10.
Unit reserve(int k)
{
    // Five lists a reserve: k = 1 gives 36 to 40 and k = 10 gives 81 to 85, so the blocks' lists
    // can begin at 86. The check boxes run on from the starters' 10 in the same way, from 11 to
    // 30.
    const int c = 5 * k + 31;
    return { UnitKind::Reserve,
             k,
             "резерв " + std::to_string(k),
             "резерв " + std::to_string(k),
             k + 5,
             { list(c, Role::Player, "игрок", "игрок", Vocab::Players),
               list(c + 1, Role::SlotRole, "роль", "роль", Vocab::ReserveRoles),
               list(c + 2, Role::Defence, "защита", "защита", Vocab::DefenceModes),
               list(c + 3, Role::Pb, "ПБ", "ПБ", Vocab::PbValues),
               list(c + 4, Role::Position, "позиция", "позиция", Vocab::Positions),
               check(2 * k + 9, Role::Pdbat, "пдбат", false),
               check(2 * k + 10, Role::Shtrbr, "штрбр", false) } };
}

// The control numbers of one block, kept as data because they follow no single formula across the
// five blocks.
struct BlockControls
{
    int groupBox;
    int bandFrom, bandTo; // Edit numbers
    std::string_view bandFromDefault, bandToDefault;
    int tempo, scheme; // ComboBox numbers
    // Role abbreviation, defence abbreviation and ПБ of the rows G1, G2, F1, F2, C.
    std::array<std::array<int, 3>, 5> rows;
};

// Blocks 3 to 5 number their row controls in tab order, not in row order.
constexpr std::array<std::array<int, 3>, 5> shuffledRows(int base)
{
    // For base 111, G1 gets 125, 121 and 116, while C gets 111, 117 and 112. The fifteen offsets 0
    // to 14 are each used once, so the bases lie 15 apart (111, 126, 141) and the last block ends
    // at 155, before the club's list 156.
    return { { { base + 14, base + 10, base + 5 },
               { base + 13, base + 9, base + 4 },
               { base + 12, base + 8, base + 3 },
               { base + 11, base + 7, base + 2 },
               { base, base + 6, base + 1 } } };
}

// Entry b - 1 is block b. The control numbers rise with the score instead: blocks 3, 2, 1, 4, 5
// take texts 1 to 10 in pairs, and their designed bands join without a gap from -100 to 100. Block
// 1 has no row controls, so its rows stay zero and must not be read.
constexpr BlockControls kBlocks[] = {
    { 18, 5, 6, "-10", "10", 90, 91, {} },
    { 17,
      3,
      4,
      "-20",
      "-11",
      88,
      89,
      { { { 96, 97, 98 },
          { 99, 100, 101 },
          { 102, 103, 104 },
          { 105, 106, 107 },
          { 108, 109, 110 } } } },
    { 16, 1, 2, "-100", "-21", 86, 87, shuffledRows(111) },
    { 19, 7, 8, "11", "20", 92, 93, shuffledRows(126) },
    { 20, 9, 10, "21", "100", 94, 95, shuffledRows(141) },
};

// `b` runs from 1 to 5.
Unit block(int b)
{
    const BlockControls &c = kBlocks[b - 1];
    Unit unit { UnitKind::Block,
                b,
                b == 1 ? "стартовая" : "тактика " + std::to_string(b),
                b == 1 ? "стартовая" : "тактика " + std::to_string(b),
                c.groupBox,
                { text(c.bandFrom, Role::BandFrom, "счет от", c.bandFromDefault),
                  text(c.bandTo, Role::BandTo, "счет до", c.bandToDefault),
                  list(c.tempo, Role::Tempo, "атака", "-", Vocab::Tempos),
                  list(c.scheme, Role::Scheme, "защита", "-", Vocab::Schemes) } };
    // Leaves before the row loop, which would otherwise make fifteen fields numbered 0 from the
    // empty rows.
    if (b == 1) {
        unit.fields.push_back(text(11, Role::Opponent, "опекать", "-"));
        return unit;
    }
    for (int row = 0; row < 5; ++row) {
        const bool guard = row < 2;
        // The names bind by place, so they must keep the order role, defence, ПБ in which `rows`
        // is written.
        const auto &[role, defence, pb] = c.rows[row];
        Field fields[] = {
            list(role, Role::RowRole, "роль", "роль",
                 guard ? Vocab::GuardRoleAbbrevs : Vocab::FrontRoleAbbrevs),
            list(defence, Role::RowDefence, "защита", "защита", Vocab::DefenceAbbrevs),
            list(pb, Role::RowPb, "ПБ", "ПБ", Vocab::PbValues),
        };
        // The row has to be set before the field is copied into the unit: it is all that tells the
        // five fields of one role apart when fieldOf searches for them.
        for (Field &field : fields) {
            field.row = row;
            unit.fields.push_back(field);
        }
    }
    return unit;
}

// Texts 12 to 15, following the opponent's 11. Their order in the unit is the order in which
// buildLines puts them on the timeout line.
Unit timeouts()
{
    static constexpr std::string_view quarters[]
        = { "1 четверть", "2 четверть", "3 четверть", "4 четверть" };
    static constexpr std::string_view defaults[] = { "0", "0", "0", "7" };
    Unit unit { UnitKind::Timeouts, 0, "тайм-ауты", "тайм-ауты (макс.)", 21, {} };
    for (int q = 0; q < 4; ++q)
        unit.fields.push_back(text(12 + q, Role::Quarter, quarters[q], defaults[q]));
    return unit;
}

// The order here is also the order of sheetFields. Units that exist once have index 0, the index
// unitOf is asked for.
std::vector<Unit> buildUnits()
{
    std::vector<Unit> units;
    units.push_back({ UnitKind::Club,
                      0,
                      "команда",
                      "",
                      0,
                      { list(156, Role::Club, "команда", "выбрать команду", Vocab::Clubs) } });
    units.push_back(
        { UnitKind::Training,
          0,
          "тренировка",
          "",
          0,
          { list(157, Role::Training, "тренировка", "выбрать тренировку", Vocab::Trainings) } });
    for (int s = 1; s <= 5; ++s)
        units.push_back(starter(s));
    for (int k = 1; k <= 10; ++k)
        units.push_back(reserve(k));
    for (int b = 1; b <= 5; ++b)
        units.push_back(block(b));
    units.push_back(timeouts());
    return units;
}

// The pair must exist, as the search result is used without a check. Not to be called from
// buildUnits: sheetUnits would then be entered again while its static is still being initialised,
// which C++ leaves undefined.
const Unit &unitOf(UnitKind kind, int index)
{
    const auto &units = sheetUnits();
    return *std::find_if(units.begin(), units.end(), [&](const Unit &unit) {
        return unit.kind == kind && unit.index == index;
    });
}

// With `row` left at -1 it finds a field of the unit as a whole; the row fields of blocks 2 to 5
// need their row, 0 to 4. As with unitOf, the field must exist.
const Field &fieldOf(const Unit &unit, Role role, int row = -1)
{
    return *std::find_if(unit.fields.begin(), unit.fields.end(), [&](const Field &field) {
        return field.role == role && field.row == row;
    });
}

LineSpec marker(std::string text)
{
    return { std::move(text), "", "", {} };
}

LineSpec single(const Field &field)
{
    return { "", "", "", { field.control } };
}

LineSpec scoreLine(const Unit &block)
{
    return { "",
             " счет ",
             "",
             { fieldOf(block, Role::BandFrom).control, fieldOf(block, Role::BandTo).control } };
}

// Makes 173 lines: 1 for the training, 5 x 10 for the starters, 10 x 8 for the reserves, 6 for the
// starting block and 4 x 9 for the others. The club's list appears in none of them. Since slots
// write their fields in unit order, reordering the fields in starter or reserve changes the lines
// too.
std::vector<LineSpec> buildLines()
{
    std::vector<LineSpec> lines;
    lines.push_back(single(unitOf(UnitKind::Training, 0).fields.front()));
    // Starter and reserve slots: a marker, then every field in order, one a line.
    for (int s = 1; s <= 5; ++s) {
        lines.push_back(marker("--" + std::string(kPositionCodes[s - 1]) + "--"));
        for (const Field &field : unitOf(UnitKind::Starter, s).fields)
            lines.push_back(single(field));
    }
    for (int k = 1; k <= 10; ++k) {
        lines.push_back(marker("--R" + std::to_string(k) + "--"));
        for (const Field &field : unitOf(UnitKind::Reserve, k).fields)
            lines.push_back(single(field));
    }
    // The starting block is written as tactic 1 and carries the timeout limits.
    const Unit &starting = unitOf(UnitKind::Block, 1);
    lines.push_back(marker("--тактика1--"));
    lines.push_back(scoreLine(starting));
    lines.push_back(single(fieldOf(starting, Role::Tempo)));
    lines.push_back(single(fieldOf(starting, Role::Scheme)));
    lines.push_back(
        { "", "", " персонально опекать", { fieldOf(starting, Role::Opponent).control } });
    LineSpec timeoutLine { "таймауты ", "-", "", {} };
    for (const Field &field : unitOf(UnitKind::Timeouts, 0).fields)
        timeoutLine.sources.push_back(field.control);
    lines.push_back(std::move(timeoutLine));
    // Blocks 2 to 5 in the order of their numbers; each row line is found by its position.
    for (int b = 2; b <= 5; ++b) {
        const Unit &unit = unitOf(UnitKind::Block, b);
        lines.push_back(marker("--тактика" + std::to_string(b) + "--"));
        lines.push_back(scoreLine(unit));
        lines.push_back(single(fieldOf(unit, Role::Tempo)));
        lines.push_back(single(fieldOf(unit, Role::Scheme)));
        for (int row = 0; row < 5; ++row) {
            lines.push_back({ std::string(kPositionCodes[row]) + "=",
                              "-",
                              "",
                              { fieldOf(unit, Role::RowRole, row).control,
                                fieldOf(unit, Role::RowDefence, row).control,
                                fieldOf(unit, Role::RowPb, row).control } });
        }
    }
    return lines;
}

} // namespace

// The prefixes are indexed by the value of Kind, so they must keep the order of its enumerators.
// List 156 gives "ComboBox156".
std::string controlName(ControlRef control)
{
    static constexpr std::string_view prefixes[] = { "ComboBox", "Edit", "CheckBox" };
    return std::string(prefixes[static_cast<int>(control.kind)]) + std::to_string(control.number);
}

// The spans point at the constant tables above and stay valid for the whole run. Players gives an
// empty span just as None does, so an empty result does not mean that the field is no list.
std::span<const std::string_view> vocabulary(Vocab vocab)
{
    switch (vocab) {
    case Vocab::None:
    case Vocab::Players:
        return {};
    case Vocab::Clubs:
        return kClubs;
    case Vocab::Trainings:
        return kTrainings;
    case Vocab::GuardRoles:
        return kGuardRoles;
    case Vocab::FrontRoles:
        return kFrontRoles;
    case Vocab::ReserveRoles:
        return kReserveRoles;
    case Vocab::GuardRoleAbbrevs:
        return kGuardRoleAbbrevs;
    case Vocab::FrontRoleAbbrevs:
        return kFrontRoleAbbrevs;
    case Vocab::DefenceModes:
        return kDefenceModes;
    case Vocab::DefenceAbbrevs:
        return kDefenceAbbrevs;
    case Vocab::Tempos:
        return kTempos;
    case Vocab::Schemes:
        return kSchemes;
    case Vocab::Positions:
        return kPositions;
    case Vocab::PbValues:
        return kPbValues;
    case Vocab::MinValues:
        return kMinValues;
    case Vocab::FolValues:
        return kFolValues;
    case Vocab::EffValues:
        return kEffValues;
    }
    // Reached only by a value that is no enumerator. The switch has no default, which lets a
    // compiler warn when a new Vocab is not handled.
    return {};
}

const std::vector<Unit> &sheetUnits()
{
    static const std::vector<Unit> units = buildUnits();
    return units;
}

// The entries point into the vector of sheetUnits, which is never changed once built, so they stay
// valid.
const std::vector<FieldRef> &sheetFields()
{
    static const std::vector<FieldRef> fields = [] {
        std::vector<FieldRef> all;
        // Both loops must go by reference: the addresses of copies would dangle after each turn.
        for (const Unit &unit : sheetUnits())
            for (const Field &field : unit.fields)
                all.push_back({ &unit, &field });
        return all;
    }();
    return fields;
}

std::string accessibleName(const Unit &unit, const Field &field)
{
    // These units hold one field of the same name, so the general form would say "команда:
    // команда".
    if (unit.kind == UnitKind::Club || unit.kind == UnitKind::Training)
        return std::string(field.name);
    std::string name = unit.name;
    // Without the position code, the five rows of a block would give equal names, and a row's
    // "защита" would read like the block's own. A field outside the rows gets the short form, as
    // in "резерв 3: игрок".
    if (field.row >= 0)
        name += ", " + std::string(kPositionCodes[field.row]);
    return name + ": " + std::string(field.name);
}

// Each value lands at its control's number in the store for its kind. Numbers start at 1, so index
// 0 is not set here.
SheetValues SheetValues::designed()
{
    SheetValues values;
    for (const FieldRef &ref : sheetFields()) {
        const Field &field = *ref.field;
        switch (field.control.kind) {
        case Kind::List:
            values.list[field.control.number] = field.designed;
            break;
        case Kind::Text:
            values.text[field.control.number] = field.designed;
            break;
        case Kind::Check:
            values.check[field.control.number] = field.ticked;
            break;
        }
    }
    return values;
}

// For lists and texts only: every kind but Text reads `list`, so a check box's number would fetch
// the text of an unrelated list. The reference points into this object and lives no longer than it
// does.
const std::string &SheetValues::textOf(ControlRef control) const
{
    return control.kind == Kind::Text ? text[control.number] : list[control.number];
}

// Built on the first call, which also builds the units if nothing has asked for them yet.
const std::vector<LineSpec> &lineupLines()
{
    static const std::vector<LineSpec> lines = buildLines();
    return lines;
}

} // namespace quindle
