/*
 * Builds the ordered list of derivations from an enclosure table and the fixed badge keys, and
 * compares treatments. The full list is built on first use from the known enclosures and then
 * shared.
 */
#include "Tessary/symbols/SymbolComponentDescriptor.h"

namespace Tessary {

bool operator==(const SymbolComponentDescriptor::Treatment &a, const SymbolComponentDescriptor::Treatment &b)
{
    using Case = SymbolComponentDescriptor::Treatment::Case;
    if (a.kind != b.kind)
        return false;
    // Badge and slash carry a default enclosure without meaning, so it is left out of their
    // comparison.
    return a.kind == Case::badge || a.kind == Case::slash || a.enclosure == b.enclosure;
}

const std::vector<std::string_view> &SymbolComponentDescriptor::badgeKeys()
{
    static const std::vector<std::string_view> keys = {
        "badge", "badge.plus", "badge.minus", "badge.checkmark", "badge.xmark", "badge.exclamationmark",
        "badge.questionmark", "badge.questionmark.ar", "badge.ellipsis", "badge.person.crop", "badge.clock",
        "trianglebadge.exclamationmark", "badge.play", "badge.pause", "badge.arrow.up", "badge.arrow.down",
        "badge.gearshape", "badge.wifi", "badge.eye", "badge.location", "badge.sparkles", "badge.sparkles.alt",
        "badge.waveform", "badge.microphone", "badge.magnifyingglass", "badge.record"};
    return keys;
}

std::vector<SymbolComponentDescriptor>
SymbolComponentDescriptor::descriptors(const std::vector<TessaryShared::Enclosure> &enclosures)
{
    std::vector<SymbolComponentDescriptor> list;
    for (const TessaryShared::Enclosure &enclosure : enclosures) {
        // Skipping an enclosure drops its filled form too.
        if (!enclosure.showsInTessaryApp())
            continue;
        list.push_back({enclosure.rawValue, Treatment::makeEnclosure(enclosure)});
        // An enclosure with the raw value "circle" and a filled version would give "circle" and
        // then "circle.fill".
        if (enclosure.hasFilledVersion())
            list.push_back({enclosure.rawValue + ".fill", Treatment::makeFilledEnclosure(enclosure)});
    }
    // The badges all have an equal treatment, so only the key tells them apart.
    for (std::string_view key : badgeKeys())
        list.push_back({std::string(key), Treatment::badge()});
    // Added whatever the table holds: an empty table still gives the 26 badges and the slash, 27
    // entries.
    list.push_back({"slash", Treatment::slash()});
    return list;
}

const std::vector<SymbolComponentDescriptor> &SymbolComponentDescriptor::allDescriptors()
{
    static const std::vector<SymbolComponentDescriptor> all = descriptors(TessaryShared::Enclosure::knownCases());
    return all;
}

} // namespace Tessary
