/*
 * Turns the composition table into positional JSON and back. Encoding runs top down: the store
 * writes one object member per symbol, a symbol an array of its three masters, a master its
 * anchors, components and flag. Decoding takes the same path. The arrays carry no field names, so
 * element order is the format, and encode and decode of a type have to change together. Each
 * decode fills a local value and returns it last, so a thrown error leaves no partial result
 * behind.
 */
#include "VexillaLib/symbols/CompositionStore.h"

#include "platform/support/Fatal.h"

namespace VexillaLib {

using Coding::Json;

Json ComponentDescription::encode() const
{
    Json numbers = Json::array();
    const GkAffineTransform &t = transform;
    // The comparison is exact: a scale of 1.0000001 or a NaN is written out in full, while -0
    // equals 0 and still gives the empty list.
    if (!(t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0))
        for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty})
            numbers.push_back(Coding::number(v));
    return Json::array({name, std::move(numbers)});
}

ComponentDescription ComponentDescription::decode(const Json &json)
{
    Coding::requireArray(json, 2, "ComponentDescription");
    ComponentDescription component;
    component.name = Coding::readString(json[0], "ComponentDescription name");
    const Json &numbers = Coding::requireArray(json[1], "ComponentDescription transform");
    std::vector<double> values;
    for (const Json &n : numbers)
        values.push_back(Coding::readDouble(n, "ComponentDescription transform"));
    // An empty list keeps the identity from the member initialiser, matching the short form encode
    // writes; a list of five or seven is rejected.
    if (values.size() == 6)
        component.transform = GkAffineTransformMake(values[0], values[1], values[2], values[3], values[4], values[5]);
    else if (!values.empty())
        throw SymbolDecodingError::dataCorrupted("Unexpected number of floats when decoding GkAffineTransform");
    return component;
}

Json GlyphCompositionEntry::encode() const
{
    Json list = Json::array();
    for (const ComponentDescription &c : components)
        list.push_back(c.encode());
    return Json::array({anchors.encode(), std::move(list), isCompound});
}

GlyphCompositionEntry GlyphCompositionEntry::decode(const Json &json)
{
    Coding::requireArray(json, 3, "GlyphCompositionEntry");
    GlyphCompositionEntry entry;
    entry.anchors = CompositionAnchorStore::decode(json[0]);
    for (const Json &c : Coding::requireArray(json[1], "GlyphCompositionEntry components"))
        entry.components.push_back(ComponentDescription::decode(c));
    entry.isCompound = Coding::readBool(json[2], "GlyphCompositionEntry isCompound");
    return entry;
}

Json SymbolCompositionEntry::encode() const
{
    return Json::array({ultralight.encode(), regular.encode(), black.encode()});
}

SymbolCompositionEntry SymbolCompositionEntry::decode(const Json &json)
{
    Coding::requireArray(json, 3, "SymbolCompositionEntry");
    // Braces evaluate left to right, so the masters are decoded in array order.
    return SymbolCompositionEntry{GlyphCompositionEntry::decode(json[0]), GlyphCompositionEntry::decode(json[1]),
                                  GlyphCompositionEntry::decode(json[2])};
}

CompositionStore::CompositionStore(std::initializer_list<std::pair<std::string, SymbolCompositionEntry>> pairs)
{
    // emplace keeps the first entry and returns false for a repeated name, where operator[] would
    // silently overwrite it.
    for (const auto &[name, entry] : pairs)
        if (!entries.emplace(name, entry).second)
            TESSARY_FATAL("Dictionary literal contains duplicate keys");
}

Json CompositionStore::encode() const
{
    Json j = Json::object();
    for (const auto &[name, entry] : entries)
        j[name] = entry.encode();
    return j;
}

CompositionStore CompositionStore::decode(const Json &json)
{
    Coding::requireObject(json, "CompositionStore");
    CompositionStore store;
    for (auto it = json.begin(); it != json.end(); ++it)
        store.entries[it.key()] = SymbolCompositionEntry::decode(it.value());
    return store;
}

} // namespace VexillaLib
