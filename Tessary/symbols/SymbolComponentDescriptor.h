// The ways of deriving a symbol that the application offers: every enclosure
// it shows (with its filled form directly after it), the badges, and the
// slash, each named by the key its treatment is registered under.
#pragma once

#include "Tessary/symbols/CustomSymbolRecords.h"
#include "TessaryShared/generators/Enclosure.h"

#include <string_view>
#include <variant>
#include <vector>

namespace Tessary {

struct SymbolComponentDescriptor {
    struct Treatment {
        enum class Case { enclosure, filledEnclosure, badge, slash };

        Case kind = Case::slash;
        // For the two enclosure cases.
        TessaryShared::Enclosure enclosure;

        static Treatment makeEnclosure(TessaryShared::Enclosure e) { return {Case::enclosure, std::move(e)}; }
        static Treatment makeFilledEnclosure(TessaryShared::Enclosure e) { return {Case::filledEnclosure, std::move(e)}; }
        static Treatment badge() { return {Case::badge, {}}; }
        static Treatment slash() { return {Case::slash, {}}; }

        // Same case and, for the enclosure cases, the same enclosure.
        friend bool operator==(const Treatment &a, const Treatment &b);
    };

    DerivedSymbolTreatmentKey key;
    Treatment treatment;

    // The badge keys, in the order they are offered.
    static const std::vector<std::string_view> &badgeKeys();
    // Enclosures, badges, slash; built once, safely from any thread.
    static const std::vector<SymbolComponentDescriptor> &allDescriptors();
    // The list for an enclosure table (what allDescriptors() is built from).
    static std::vector<SymbolComponentDescriptor> descriptors(const std::vector<TessaryShared::Enclosure> &enclosures);

    friend bool operator==(const SymbolComponentDescriptor &, const SymbolComponentDescriptor &) = default;
};

} // namespace Tessary
