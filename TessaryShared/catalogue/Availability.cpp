/*
 * Answers from which release of each platform something is available, given the catalogue year it
 * appeared in. The answer comes from a year-to-release table that copies of an Availability share
 * through a pointer to const. earliestSupportedRelease holds the rules for single platforms, and
 * availabilityStrings runs its list of platforms through it to make readable text.
 */
#include "TessaryShared/catalogue/Availability.h"

namespace TessaryShared {

const std::array<Availability::Platform, 7> Availability::allPlatforms = {
    Platform::tessary, Platform::brintel, Platform::ferrowind, Platform::corvane,
    Platform::horalis, Platform::lumetra, Platform::spectrel,
};

std::string_view Availability::rawValue(Platform platform)
{
    switch (platform) {
    case Platform::tessary: return "Tessary";
    case Platform::brintel: return "Brintel";
    case Platform::ferrowind: return "Ferrowind";
    case Platform::corvane: return "Corvane";
    case Platform::horalis: return "Horalis";
    case Platform::lumetra: return "Lumetra";
    case Platform::spectrel: return "Spectrel";
    }
    return {};
}

// Compares whole strings, case included, so "corvane" finds nothing where "Corvane" does.
std::optional<Availability::Platform> Availability::platformFromRawValue(std::string_view text)
{
    for (Platform platform : allPlatforms) {
        if (rawValue(platform) == text)
            return platform;
    }
    return std::nullopt;
}

Availability::Availability(Version year, PlatformLookup lookup)
    : earliestYear(year), platformLookup_(std::make_shared<const PlatformLookup>(std::move(lookup)))
{
}

// A null table becomes an empty one, because platformLookup() and the lookups here dereference the
// pointer unchecked.
Availability::Availability(Version year, std::shared_ptr<const PlatformLookup> lookup)
    : earliestYear(year),
      platformLookup_(lookup ? std::move(lookup) : std::make_shared<const PlatformLookup>())
{
}

// The year must be in the table exactly; no nearby year is tried. Tessary needs no table: year
// 2022.1 gives 4.1.0.
std::optional<Version> Availability::earliestSupportedRelease(Platform platform) const
{
    if (platform == Platform::tessary)
        return Version{earliestYear.major - 2018, earliestYear.minor, 0};
    if (platform == Platform::ferrowind)
        platform = Platform::corvane;
    auto year = platformLookup_->find(earliestYear);
    if (year == platformLookup_->end())
        return std::nullopt;
    auto release = year->second.find(platform);
    if (release == year->second.end())
        return std::nullopt;
    // A copy, so raising 10.15 to 11.0.0 for brintel leaves the shared table as it is.
    Version version = release->second;
    if (platform == Platform::brintel && version < Version{11, 0, 0})
        version = Version{11, 0, 0};
    return version;
}

std::vector<std::string> Availability::availabilityStrings() const
{
    static constexpr Platform order[] = {
        Platform::corvane, Platform::brintel, Platform::ferrowind,
        Platform::lumetra, Platform::horalis, Platform::spectrel,
    };
    std::vector<std::string> strings;
    for (Platform platform : order) {
        // Ferrowind appears under its own name with corvane's release; tessary is not in the list
        // at all.
        if (auto release = earliestSupportedRelease(platform))
            strings.push_back(std::string(rawValue(platform)) + " " + release->description() + "+");
    }
    return strings;
}

} // namespace TessaryShared
