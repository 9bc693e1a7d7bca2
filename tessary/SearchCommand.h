// The "search" command: arguments to a catalogue query, the results as a
// plain table or as JSON records.
#pragma once

#include "TessaryShared/catalogue/Availability.h"
#include "TessaryShared/catalogue/SymbolMetadata.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessary::SearchCommand {

using TessaryShared::Availability;
using TessaryShared::PlatformRequirement;
using TessaryShared::SymbolMetadata;

// The output platforms when no requirement is given.
extern const std::array<Availability::Platform, 6> defaultAvailabilityPlatforms;

void run(const std::vector<std::string> &arguments);
void printHelp(std::FILE *to);

// "corvane", "brintel", "ferro"/"ferrowind", "lumetra", "horalis",
// "spectrel", ignoring case; none for any other word.
std::optional<Availability::Platform> parsePlatformName(std::string_view word);
// "Corvane16", "corvane 16.4"; fails the command on a bad value.
PlatformRequirement parsePlatformSpec(std::string_view value);

struct Row {
    SymbolMetadata meta;
    std::string name;
    std::optional<Availability> availability;
};

struct SymbolRecord {
    std::string name;
    // Rendering mode -> platform name -> version.
    std::optional<std::map<std::string, std::map<std::string, std::string>>> availability;
    std::optional<std::string> codepoint;
    std::optional<std::string> glyph;
    std::optional<std::string> modernName;

    // Absent and empty fields are left out; keys sort by code point.
    nlohmann::json encode() const;
};

struct TableOptions {
    bool showGlyph = false;
    bool showCodepoint = false;
    bool showAvailability = false;
};

// "monochrome" (the name's), "hierarchical", "palette" (the hierarchical one
// again) and "multicolor", in this order; modes without availability are left out.
std::vector<std::pair<std::string, Availability>> renderingModeAvailabilities(const SymbolMetadata &meta);

// Without `availabilityShown` and requirements the row's availability is
// left out: a table that shows none need not read the catalogue's table of it.
Row makeRow(const SymbolMetadata &meta, const std::vector<PlatformRequirement> &requirements,
            bool availabilityShown = true);
SymbolRecord makeRecord(const SymbolMetadata &meta, const std::vector<PlatformRequirement> &requirements,
                        const std::vector<Availability::Platform> &platforms, bool includeGlyph);

// The texts, without writing them.
std::string tableText(const std::vector<Row> &rows, const std::vector<Availability::Platform> &platforms,
                      TableOptions options);
std::string jsonText(const std::vector<SymbolMetadata> &results, const std::vector<PlatformRequirement> &requirements,
                     const std::vector<Availability::Platform> &platforms, bool includeGlyph);

void printTable(const std::vector<Row> &rows, const std::vector<Availability::Platform> &platforms,
                TableOptions options);
void printJSON(const std::vector<SymbolMetadata> &results, const std::vector<PlatformRequirement> &requirements,
               const std::vector<Availability::Platform> &platforms, bool includeGlyph);

// The number of user-perceived characters.
size_t perceivedLength(std::string_view text);

} // namespace tessary::SearchCommand
