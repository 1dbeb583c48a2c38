#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quindle {

// The lineup sheet: the 202 values the lineup window holds (157 list fields, 15 text fields,
// 30 check boxes). This file describes every field once — its control, its place in a slot or
// block, its designed value and its choices — and the lineup file's 173 lines in terms of
// those fields. The window is built from the same description.

enum class Kind : std::uint8_t { List, Text, Check };

// A control of the lineup window by kind and number: ComboBox12, Edit3, CheckBox6.
struct ControlRef
{
    Kind kind;
    int number;
    friend bool operator==(ControlRef, ControlRef) = default;
};

std::string controlName(ControlRef control);

inline constexpr int kListFields = 157;
inline constexpr int kTextFields = 15;
inline constexpr int kCheckBoxes = 30;

// The fixed lists of choices. Players has no items until a club is chosen.
enum class Vocab : std::uint8_t {
    None,
    Players,
    Clubs,
    Trainings,
    GuardRoles,
    FrontRoles,
    ReserveRoles,
    GuardRoleAbbrevs,
    FrontRoleAbbrevs,
    DefenceModes,
    DefenceAbbrevs,
    Tempos,
    Schemes,
    Positions,
    PbValues,
    MinValues,
    FolValues,
    EffValues,
};

std::span<const std::string_view> vocabulary(Vocab vocab);

// What a field is within its slot or block.
enum class Role : std::uint8_t {
    Club,
    Training,
    Player,
    SlotRole,
    Defence,
    Pb,
    Minutes,
    Fouls,
    Eff,
    Pdbat,
    Shtrbr,
    Position,
    BandFrom,
    BandTo,
    Tempo,
    Scheme,
    Opponent,
    RowRole,
    RowDefence,
    RowPb,
    Quarter,
};

struct Field
{
    ControlRef control;
    Role role;
    std::string_view name; // how the window names the field: "роль", "пдбат", "1 четверть"
    std::string_view designed; // placeholder or default text; a check box's caption
    Vocab vocab = Vocab::None;
    bool ticked = false; // check boxes only
    int row = -1; // position row 0..4 (G1..C) of tactic blocks 2 to 5
};

enum class UnitKind : std::uint8_t { Club, Training, Starter, Reserve, Block, Timeouts };

// A slot, a block or a single field of the control panel, with its fields in file order.
struct Unit
{
    UnitKind kind;
    int index; // starter 1..5 (G1..C), reserve 1..10, block 1..5 (1: starting)
    std::string name; // "G1", "резерв 3", "тактика 3", "стартовая", "тайм-ауты"
    std::string caption; // the group box's caption, empty when the unit has none
    int groupBox = 0; // GroupBox number, 0 when none
    std::vector<Field> fields;
};

// The position codes of the five starter slots and of the rows of tactic blocks.
inline constexpr std::array<std::string_view, 5> kPositionCodes = { "G1", "G2", "F1", "F2", "C" };

// All units: club, training, starters G1..C, reserves 1..10, blocks 1..5, timeouts.
const std::vector<Unit> &sheetUnits();

// Every field of the sheet, 202 of them, with the unit each belongs to.
struct FieldRef
{
    const Unit *unit;
    const Field *field;
};
const std::vector<FieldRef> &sheetFields();

// The name a screen reader speaks: "G1: роль", "тактика 3, F2: защита", "тайм-ауты: 1 четверть".
std::string accessibleName(const Unit &unit, const Field &field);

// The values of the sheet, indexed by control number (index 0 unused).
struct SheetValues
{
    std::array<std::string, kListFields + 1> list;
    std::array<std::string, kTextFields + 1> text;
    std::array<bool, kCheckBoxes + 1> check {};

    // The values the window starts with.
    static SheetValues designed();
    const std::string &textOf(ControlRef control) const;
    friend bool operator==(const SheetValues &, const SheetValues &) = default;
};

// One line of the lineup file: prefix, the sources' values joined by separator, suffix. A check
// box source gives "TRUE" or "FALSE"; a line without sources is a section marker.
struct LineSpec
{
    std::string prefix;
    std::string separator;
    std::string suffix;
    std::vector<ControlRef> sources;
};

inline constexpr int kLineupLines = 173;

// The most characters a list's or edit box's text can hold, as a Windows edit field: what is
// typed stops there, and a lineup file with a longer value is refused.
inline constexpr int kFieldLengthLimit = 32767;

// The 173 lines of the lineup file, in file order.
const std::vector<LineSpec> &lineupLines();

} // namespace quindle
