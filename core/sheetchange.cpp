/*
 * Records the difference between two sheets as before and after texts, and writes either side of
 * it back into a sheet. Check boxes pass through as text, with valueOf and setValue converting
 * each way. A change holds a control at most once, since between visits each one a single time and
 * append merges into an existing entry, so redo and undo need no particular order of fields.
 */
#include "core/sheetchange.h"

#include <algorithm>

namespace quindle {

namespace {

constexpr const char *kTicked = "TRUE";
constexpr const char *kUnticked = "FALSE";

} // namespace

std::string valueOf(const SheetValues &values, ControlRef control)
{
    if (control.kind == Kind::Check)
        return values.check[control.number] ? kTicked : kUnticked;
    return values.textOf(control);
}

void setValue(SheetValues &values, ControlRef control, const std::string &value)
{
    switch (control.kind) {
    case Kind::List:
        values.list[control.number] = value;
        break;
    case Kind::Text:
        values.text[control.number] = value;
        break;
    case Kind::Check:
        // Only the exact text "TRUE" ticks the box; any other text, an empty one included, unticks
        // it.
        values.check[control.number] = value == kTicked;
        break;
    }
}

SheetChange SheetChange::between(const SheetValues &before, const SheetValues &after)
{
    SheetChange change;
    // Compared in place: the values are copied only for the few fields that differ, since this
    // runs at every key typed into the window.
    auto compare = [&](Kind kind, int count) {
        for (int n = 1; n <= count; ++n) {
            const ControlRef control { kind, n };
            const bool same = kind == Kind::Check ? before.check[n] == after.check[n]
                                                  : before.textOf(control) == after.textOf(control);
            if (!same)
                change.m_fields.push_back(
                    { control, valueOf(before, control), valueOf(after, control) });
        }
    };
    compare(Kind::List, kListFields);
    compare(Kind::Text, kTextFields);
    compare(Kind::Check, kCheckBoxes);
    return change;
}

bool SheetChange::changes(ControlRef control) const
{
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [&](const FieldChange &field) { return field.control == control; });
}

void SheetChange::redo(SheetValues &values) const
{
    for (const FieldChange &field : m_fields)
        setValue(values, field.control, field.after);
}

void SheetChange::undo(SheetValues &values) const
{
    for (const FieldChange &field : m_fields)
        setValue(values, field.control, field.before);
}

// `later` must start from the sheet this change ends in: for a field in both, its `before` is
// dropped without being compared.
void SheetChange::append(const SheetChange &later)
{
    for (const FieldChange &next : later.m_fields) {
        const auto same = std::find_if(m_fields.begin(), m_fields.end(), [&](const FieldChange &f) {
            return f.control == next.control;
        });
        if (same == m_fields.end())
            m_fields.push_back(next);
        else
            same->after = next.after;
    }
    // "A" to "B" followed by "B" to "A" has been merged into "A" to "A" by now, and goes here.
    std::erase_if(m_fields, [](const FieldChange &field) { return field.before == field.after; });
}

} // namespace quindle
