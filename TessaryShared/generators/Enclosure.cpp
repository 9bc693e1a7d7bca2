/*
 * Answers questions about an enclosure from one fixed table and turns symbol names into
 * enclosures. The table keeps its rows twice: as a vector for listing and scanning in order, and
 * as a hash map for looking up the facts of one name. The fact queries share a lookup that yields
 * null for a name outside the table, and each turns that null into its negative answer. Name
 * parsing scans the vector first and falls back to trimming the suffix, so an enclosure comes back
 * even for a name the table lacks.
 */
#include "TessaryShared/generators/Enclosure.h"

#include "platform/support/Text.h"

#include <unordered_map>

namespace TessaryShared {

namespace {

constexpr std::string_view fillSuffix = ".fill";

struct Info {
    bool hasFilledVersion;
    bool showsInTessaryApp;
    std::optional<RotationDirection> rotationDirection;
    bool isStacklike;
};

struct Table {
    std::vector<Enclosure> cases;
    std::unordered_map<Enclosure, Info> infos;
};

// Built together, once, on first use of either.
const Table &table()
{
    // A function-local static is initialised once, even with several threads, and is const from
    // then on, so pointers and references into it stay valid until static destruction. The build
    // reads only literals and does not depend on Enclosure::circle or Enclosure::square being
    // initialised first.
    static const Table built = [] {
        constexpr auto cw = RotationDirection::clockwise;
        constexpr auto ccw = RotationDirection::counterclockwise;
        // The facts are given by position, in the field order of Info. Swapping two bool fields
        // there would still compile and silently change every row's meaning.
        const std::vector<std::pair<const char *, Info>> rows{
            {"circle", {true, true, std::nullopt, false}},
            {"square", {true, true, std::nullopt, false}},
            {"square.stack", {true, true, std::nullopt, true}},
            {"rectangle", {true, true, std::nullopt, false}},
            {"rectangle.stack", {true, true, std::nullopt, true}},
            {"rectangle.portrait", {true, true, std::nullopt, false}},
            {"capsule", {true, true, std::nullopt, false}},
            {"capsule.portrait", {true, true, std::nullopt, false}},
            {"triangle", {true, true, std::nullopt, false}},
            {"pentagon", {true, true, std::nullopt, false}},
            {"hexagon", {true, true, std::nullopt, false}},
            {"seal", {true, true, std::nullopt, false}},
            {"shield", {true, true, std::nullopt, false}},
            {"bubble.left", {true, true, std::nullopt, false}},
            {"bubble.right", {true, true, std::nullopt, false}},
            {"viewfinder", {false, true, std::nullopt, false}},
            {"circle.dotted", {false, true, std::nullopt, false}},
            {"arrow.trianglehead.clockwise", {false, true, cw, false}},
            {"arrow.trianglehead.counterclockwise", {false, true, ccw, false}},
            {"arrow.trianglehead.clockwise.rotate.90", {false, true, cw, false}},
            {"arrow.trianglehead.2.clockwise.rotate.90", {false, true, cw, false}},
            {"arrow.trianglehead.counterclockwise.rotate.90", {false, true, ccw, false}},
            {"diamond", {true, false, std::nullopt, false}},
            {"nimbra", {true, false, std::nullopt, false}},
            {"app", {true, false, std::nullopt, false}},
            {"bubble", {true, false, std::nullopt, false}},
            {"video", {true, false, std::nullopt, false}},
            {"ring", {false, false, std::nullopt, false}},
            {"square.on.square", {true, false, std::nullopt, false}},
            {"rectangle.on.rectangle", {true, false, std::nullopt, false}},
        };
        Table t;
        for (const auto &[name, info] : rows) {
            // Row names must be unique: a repeated name would be listed twice in the vector, while
            // the map would keep only the first row's facts.
            t.cases.emplace_back(name);
            t.infos.emplace(t.cases.back(), info);
        }
        return t;
    }();
    return built;
}

const Info *info(const Enclosure &enclosure)
{
    const auto &infos = table().infos;
    auto it = infos.find(enclosure);
    return it == infos.end() ? nullptr : &it->second;
}

} // namespace

const Enclosure Enclosure::circle{"circle"};
const Enclosure Enclosure::square{"square"};

const std::vector<Enclosure> &Enclosure::knownCases() { return table().cases; }

bool Enclosure::hasFilledVersion() const
{
    const Info *i = info(*this);
    return i && i->hasFilledVersion;
}

bool Enclosure::showsInTessaryApp() const
{
    const Info *i = info(*this);
    return i && i->showsInTessaryApp;
}

std::optional<RotationDirection> Enclosure::rotationDirection() const
{
    const Info *i = info(*this);
    return i ? i->rotationDirection : std::nullopt;
}

bool Enclosure::isStacklike() const
{
    const Info *i = info(*this);
    return i && i->isStacklike;
}

std::vector<std::string> Enclosure::nameSuffixComponents() const { return Platform::splitAt(rawValue, '.'); }

std::optional<Enclosure> Enclosure::known(std::string_view named)
{
    for (const Enclosure &e : knownCases()) {
        if (named == e.rawValue)
            return e;
        // The exact length keeps a shorter name from claiming a longer one. "circle.dotted.fill"
        // starts with "circle" and ends with ".fill", but has 18 characters where "circle" needs 6
        // + 5 = 11, so it is not the filled circle.
        if (e.hasFilledVersion() && named.size() == e.rawValue.size() + fillSuffix.size()
            && named.starts_with(e.rawValue) && named.ends_with(fillSuffix))
            return e;
    }
    return std::nullopt;
}

Enclosure Enclosure::fromName(std::string_view name)
{
    if (auto found = known(name))
        return *found;
    // Reached also by names whose base is in the table without a filled version: "viewfinder.fill"
    // is not known, yet becomes "viewfinder" here and then answers with that row's facts. The name
    // ".fill" alone leaves an empty raw value.
    if (name.ends_with(fillSuffix))
        return Enclosure(std::string(name.substr(0, name.size() - fillSuffix.size())));
    return Enclosure(std::string(name));
}

std::vector<std::string> Enclosure::tags(bool filled) const
{
    return {rawValue, std::string(filled ? fillMarkerTag : strokeMarkerTag)};
}

} // namespace TessaryShared
