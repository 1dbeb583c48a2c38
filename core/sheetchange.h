#pragma once

#include "core/sheet.h"

#include <string>
#include <vector>

namespace quindle {

// One change of the lineup sheet as the undo history keeps it: the fields that changed, each
// with its value before and after, and nothing of the fields that kept theirs, so that a long
// history costs what its changes cost and not 202 values a step. A check box's value is "TRUE"
// or "FALSE", as the lineup file writes it.
struct FieldChange
{
    ControlRef control;
    std::string before;
    std::string after;
    friend bool operator==(const FieldChange &, const FieldChange &) = default;
};

class SheetChange
{
public:
    SheetChange() = default;
    // The fields that differ between `before` and `after`, in control order (lists, texts,
    // check boxes).
    static SheetChange between(const SheetValues &before, const SheetValues &after);

    bool isEmpty() const { return m_fields.empty(); }
    const std::vector<FieldChange> &fields() const { return m_fields; }
    bool changes(ControlRef control) const;

    // Sets the changed fields of `values` to their values after the change (redo) or before it
    // (undo); the other fields are left as they are.
    void redo(SheetValues &values) const;
    void undo(SheetValues &values) const;

    // This change followed by `later`, as one: a field changed by both goes from this change's
    // value before to `later`'s after, and a field that ends where it started drops out, so
    // that typing a letter and taking it back leaves an empty change.
    void append(const SheetChange &later);

private:
    std::vector<FieldChange> m_fields;
};

// A field's value as text ("TRUE" or "FALSE" for a check box), and setting it from that text.
std::string valueOf(const SheetValues &values, ControlRef control);
void setValue(SheetValues &values, ControlRef control, const std::string &value);

} // namespace quindle
