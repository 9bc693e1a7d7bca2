// How a custom symbol's package that another program changed meets the
// window's unsaved edit of the same symbol: the two records are merged
// against the one both started from, field by field and, inside the layers,
// node by node (where both keep the tree's shape) and key by key. What only
// one side changed takes that side's value; where both changed the same
// field differently, the window's value is kept and the field is named for
// the user, with the other program's value where it is a short text.
//
// The records are compared in the form a symbol saves them (the layers in
// their tree form, the legacy per-mode sets made from it), so a record
// written by an older version, or with its keys in another order, differs
// only where its content does.
#pragma once

#include "Tessary/symbols/CustomSymbolRecords.h"

#include <string>
#include <vector>

namespace Tessary {

struct RecordMerge {
    // A merged drawn record is in the form a symbol saves it.
    CustomSymbolPackage merged;
    // What both changed, in words ("the name of the group “Wheels” (the other
    // program's: “Axles”)"), in the record's order; empty when nothing clashed.
    std::vector<std::string> bothChanged;
};

// base: what both sides started from; null when it is not known, and then
// every difference between the two counts as a change of both.
RecordMerge mergeRecords(const CustomSymbolPackage *base, const CustomSymbolPackage &ours,
                         const CustomSymbolPackage &theirs);

// Whether the two packages hold the same record and template, compared as a
// symbol saves them.
bool sameRecords(const CustomSymbolPackage &a, const CustomSymbolPackage &b);

} // namespace Tessary
