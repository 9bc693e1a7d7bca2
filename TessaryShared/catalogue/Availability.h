// Since when a symbol name or feature exists: the catalogue release
// (`earliestYear`) plus the table of what each platform's release of a given
// catalogue year is.
#pragma once

#include "TessaryShared/catalogue/Version.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TessaryShared {

class Availability {
public:
    enum class Platform { tessary, brintel, ferrowind, corvane, horalis, lumetra, spectrel };
    static const std::array<Platform, 7> allPlatforms;
    // "Tessary", "Brintel", "Ferrowind", "Corvane", "Horalis", "Lumetra", "Spectrel".
    static std::string_view rawValue(Platform platform);
    static std::optional<Platform> platformFromRawValue(std::string_view text);

    // Catalogue year -> platform -> that platform's release of the year.
    using PlatformLookup = std::map<Version, std::map<Platform, Version>>;

    Availability() : Availability(Version{}, PlatformLookup{}) {}
    Availability(Version earliestYear, PlatformLookup platformLookup);
    // Shares one lookup table among the availabilities of a catalogue.
    Availability(Version earliestYear, std::shared_ptr<const PlatformLookup> platformLookup);

    Version earliestYear;
    const PlatformLookup &platformLookup() const { return *platformLookup_; }

    // tessary: (earliestYear.major - 2018, earliestYear.minor, 0); ferrowind
    // answers as corvane; any other platform: its release in the year of
    // earliestYear, where a brintel release below 11.0 becomes 11.0.
    std::optional<Version> earliestSupportedRelease(Platform platform) const;

    // "Corvane 16.0+" and so on, in the order Corvane, Brintel, Ferrowind,
    // Lumetra, Horalis, Spectrel; platforms without a known release are left out.
    std::vector<std::string> availabilityStrings() const;

    // Availabilities are ordered by earliestYear alone.
    friend bool operator<(const Availability &a, const Availability &b) { return a.earliestYear < b.earliestYear; }
    friend bool operator==(const Availability &a, const Availability &b)
    {
        return a.earliestYear == b.earliestYear && a.platformLookup() == b.platformLookup();
    }

private:
    std::shared_ptr<const PlatformLookup> platformLookup_;
};

// One "--min-platform" style condition: a platform at a version.
using PlatformRequirement = std::pair<Availability::Platform, Version>;

// An older name of a symbol with its own availability.
struct Alias {
    std::string name;
    std::optional<Availability> availability;
    friend bool operator==(const Alias &, const Alias &) = default;
};

struct NameHistoryEntry {
    std::string name;
    std::optional<Availability> availability;
    friend bool operator==(const NameHistoryEntry &, const NameHistoryEntry &) = default;
};

} // namespace TessaryShared
