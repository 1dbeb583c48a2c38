/*
 * Computes where the groups, fields and labels of the sheet stand, in fixed pixels, and the order
 * in which they are visited. Tables give each field's rectangle by its role, inside its group;
 * groupGeometry() places the group itself, so moving a group carries its fields and labels along.
 * fieldGeometry() and groupLabels() read the same row tables and make the same shift for tactic
 * block 3, which keeps the captions beside their fields. Unit indexes count from 1 for starters,
 * reserves and blocks, while a field's row counts from 0 and is negative outside the position
 * rows.
 */
#include "ui/sheetlayout.h"

#include <algorithm>
#include <span>

namespace quindle::ui {

namespace {

struct Placed
{
    Role role;
    QRect rect;
};

// Fields inside every starter group.
const Placed kStarterFields[] = {
    { Role::Player, { 16, 16, 136, 21 } }, { Role::SlotRole, { 16, 43, 65, 21 } },
    { Role::Defence, { 87, 43, 65, 21 } }, { Role::Pb, { 16, 70, 49, 21 } },
    { Role::Minutes, { 87, 70, 49, 21 } }, { Role::Fouls, { 16, 97, 49, 21 } },
    { Role::Eff, { 87, 97, 49, 21 } },     { Role::Pdbat, { 16, 124, 49, 17 } },
    { Role::Shtrbr, { 87, 124, 49, 17 } },
};

// Fields inside every reserve group.
const Placed kReserveFields[] = {
    { Role::Player, { 16, 16, 136, 21 } },  { Role::SlotRole, { 16, 43, 65, 21 } },
    { Role::Defence, { 87, 43, 65, 21 } },  { Role::Pb, { 16, 70, 65, 21 } },
    { Role::Position, { 87, 70, 65, 21 } }, { Role::Pdbat, { 16, 95, 49, 17 } },
    { Role::Shtrbr, { 87, 95, 49, 17 } },
};

// The head of every tactic block; the opponent to mark is in the starting block only.
const Placed kBlockFields[] = {
    { Role::BandFrom, { 27, 16, 41, 21 } },  { Role::BandTo, { 107, 16, 41, 21 } },
    { Role::Tempo, { 56, 43, 109, 21 } },    { Role::Scheme, { 56, 70, 109, 21 } },
    { Role::Opponent, { 56, 97, 109, 21 } },
};

// The position rows of tactic blocks 2 to 5.
constexpr int kRowTops[] = { 113, 140, 167, 194, 221 };
// Tops are 0 here because fieldGeometry() moves the rectangle down by the row's entry in kRowTops.
const Placed kRowFields[] = {
    { Role::RowRole, { 32, 0, 42, 21 } },
    { Role::RowDefence, { 80, 0, 42, 21 } },
    { Role::RowPb, { 127, 0, 37, 21 } },
};
constexpr int kRowLabelLeft = 11;
// Labels sit this far below the top of their row's fields: the first row's fields start at 113,
// its label at 118.
constexpr int kRowLabelDrop = 5;

constexpr int kQuarterTops[] = { 16, 43, 70, 97 };

// Ordered by starter number, which groupGeometry() uses less one as the index.
const QRect kStarterGroups[] = {
    { 92, 8, 165, 153 },    { 308, 8, 165, 153 },   { 28, 200, 165, 153 },
    { 372, 200, 165, 153 }, { 201, 256, 165, 153 },
};

// Tactic blocks by number (1: starting block), on the tactics panel.
const QRect kBlockGroups[] = {
    { 364, 16, 172, 129 }, { 186, 16, 172, 257 }, { 8, 16, 172, 257 },
    { 542, 16, 172, 257 }, { 720, 16, 172, 257 },
};

// A role the table lacks gives a null rectangle.
QRect find(std::span<const Placed> table, Role role)
{
    auto it
        = std::find_if(table.begin(), table.end(), [&](const Placed &p) { return p.role == role; });
    return it == table.end() ? QRect() : it->rect;
}

} // namespace

QRect groupGeometry(const Unit &unit)
{
    switch (unit.kind) {
    case UnitKind::Starter:
        return kStarterGroups[unit.index - 1];
    case UnitKind::Reserve: {
        // Two columns, filled row by row; rows 118 apart so neighbours overlap by a pixel.
        const int column = (unit.index - 1) % 2;
        // Reserve 4 has column 1 and row 1, so its group is at 179, 128.
        const int row = (unit.index - 1) / 2;
        return { column == 0 ? 8 : 179, 10 + 118 * row, 165, 119 };
    }
    case UnitKind::Block:
        return kBlockGroups[unit.index - 1];
    case UnitKind::Timeouts:
        // Fills the space under the short starting block: it ends at 151 + 122 = 273, level with
        // the taller blocks' 16 + 257.
        return { 364, 151, 173, 122 };
    case UnitKind::Club:
    case UnitKind::Training:
        break;
    }
    // Club and training units have no group, so they get a null rectangle; fieldGeometry() still
    // places their fields.
    return {};
}

QRect fieldGeometry(const Unit &unit, const Field &field)
{
    switch (unit.kind) {
    case UnitKind::Club:
        return { 8, 55, 204, 21 };
    case UnitKind::Training:
        return { 8, 129, 204, 21 };
    case UnitKind::Starter:
        return find(kStarterFields, field.role);
    case UnitKind::Reserve:
        return find(kReserveFields, field.role);
    case UnitKind::Timeouts:
        // The four quarter fields must carry control numbers 12 to 15, which become indexes 0 to
        // 3.
        return { 97, kQuarterTops[field.control.number - 12], 41, 21 };
    case UnitKind::Block:
        break;
    }
    if (field.row < 0)
        return find(kBlockFields, field.role);
    // In block 2, the RowDefence field of row 2 lands at 80, 167; in block 3 the shift below makes
    // that 75, 167.
    QRect rect = find(kRowFields, field.role).translated(0, kRowTops[field.row]);
    if (unit.index == 3) // tactic block 3 stands five pixels further left
        rect.translate(-5, 0);
    if (unit.index == 2 && field.row == 0 && field.role == Role::RowPb)
        rect.translate(1, 0);
    return rect;
}

bool centredField(const Field &field)
{
    return field.role == Role::BandFrom || field.role == Role::BandTo
        || field.role == Role::Quarter;
}

// Label positions are inside the group, as field positions are. Starter, reserve, club and
// training units get an empty list.
std::vector<LabelSpec> groupLabels(const Unit &unit)
{
    std::vector<LabelSpec> labels;
    if (unit.kind == UnitKind::Timeouts) {
        for (const Field &field : unit.fields)
            labels.push_back(
                { QString::fromUtf8(field.name), { 34, kQuarterTops[field.control.number - 12] } });
        return labels;
    }
    if (unit.kind != UnitKind::Block)
        return labels;
    labels = { { QStringLiteral("счет"), { 78, 16 } },
               { QStringLiteral("атака"), { 3, 43 } },
               { QStringLiteral("защита"), { 3, 70 } } };
    if (unit.index == 1) {
        labels.push_back({ QStringLiteral("опекать"), { 3, 102 } });
        return labels;
    }
    // Must match the shift fieldGeometry() gives block 3: its labels start at 6 instead of 11.
    const int left = kRowLabelLeft - (unit.index == 3 ? 5 : 0);
    for (int row = 0; row < 5; ++row)
        labels.push_back(
            { QString::fromUtf8(kPositionCodes[row]), { left, kRowTops[row] + kRowLabelDrop } });
    return labels;
}

// The result points at the unit's own fields, not at copies. It starts from their listed order,
// which starter groups and blocks 1 and 2 keep unchanged.
std::vector<const Field *> tabOrder(const Unit &unit)
{
    std::vector<const Field *> order;
    for (const Field &field : unit.fields)
        order.push_back(&field);
    if (unit.kind == UnitKind::Reserve) {
        // The position field comes last although it stands beside ПБ.
        std::stable_partition(order.begin(), order.end(),
                              [](const Field *f) { return f->role != Role::Position; });
    } else if (unit.kind == UnitKind::Block && unit.index >= 3) {
        // Blocks 3 to 5 visit their rows in the order of their control numbers.
        auto rows = std::stable_partition(order.begin(), order.end(),
                                          [](const Field *f) { return f->row < 0; });
        // Sorting starts at the first position-row field, so the block's head fields stay in front
        // in their listed order.
        std::sort(rows, order.end(), [](const Field *a, const Field *b) {
            return a->control.number < b->control.number;
        });
    }
    return order;
}

namespace {

// Returns null when no unit has both this kind and this index; the callers put the result in their
// lists unchecked.
const Unit *unitOf(UnitKind kind, int index)
{
    for (const Unit &unit : sheetUnits())
        if (unit.kind == kind && unit.index == index)
            return &unit;
    return nullptr;
}

} // namespace

std::vector<const Unit *> starterAndReserveTabOrder()
{
    std::vector<const Unit *> order { unitOf(UnitKind::Starter, 1) };
    for (int k = 1; k <= 10; ++k)
        order.push_back(unitOf(UnitKind::Reserve, k));
    for (int s = 2; s <= 5; ++s)
        order.push_back(unitOf(UnitKind::Starter, s));
    return order;
}

std::vector<const Unit *> tacticsTabOrder()
{
    std::vector<const Unit *> order;
    // This is left to right on the panel: the blocks' left edges in kBlockGroups run 8, 186, 364,
    // 542, 720.
    for (int b : { 3, 2, 1, 4, 5 })
        order.push_back(unitOf(UnitKind::Block, b));
    // The lookup compares the index too, so the timeouts unit has to carry index 0 to be found.
    order.push_back(unitOf(UnitKind::Timeouts, 0));
    return order;
}

} // namespace quindle::ui
