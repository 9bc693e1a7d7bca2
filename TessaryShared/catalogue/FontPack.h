// The font pack: a JSON manifest beside the symbol fonts, naming the variable
// font used for browsing and the installable families with their versions,
// styles and installation steps.
#pragma once
#include "TessaryShared/geometry/SharedError.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "VexillaLib/symbols/Symbol.h"

#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TessaryShared {

// A weight's raw value is its lower-cased name ("ultralight").
std::string haldenWeightRawValue(HaldenWeight weight);
// The weight whose raw value is the lower-cased text; none for other text.
std::optional<HaldenWeight> haldenWeight(std::string_view styleName);

// A font version "1.0d0e1", optionally followed by "internal" or "confidential".
struct HaldenFontVersion {
    enum class AccessLevel { public_, internal, confidential };
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t d = 0;
    std::int64_t e = 0;
    AccessLevel accessLevel = AccessLevel::public_;

    HaldenFontVersion() = default;
    HaldenFontVersion(std::int64_t major, std::int64_t minor, std::int64_t d, std::int64_t e,
                      AccessLevel level = AccessLevel::public_)
        : major(major), minor(minor), d(d), e(e), accessLevel(level)
    {
    }
    // A font's version name ("Version 1.0d0e1"): elements are read in order
    // until one is missing; numbers not read are 0. Never fails.
    explicit HaldenFontVersion(std::string_view text);
    std::string description() const;

    friend bool operator==(const HaldenFontVersion &, const HaldenFontVersion &) = default;
    friend auto operator<=>(const HaldenFontVersion &, const HaldenFontVersion &) = default;
};

// The version of a font from its version name; none when it has none.
std::optional<HaldenFontVersion> fontVersion(const VexillaLib::ZtFont &font);

struct InstallableFontManifest {
    enum class BrowsingCondition { always, ifInstalled, never };
    enum class VersionCheckingCondition { always, ifInstalled };
    struct Style {
        std::string displayName;
        std::string styleName;
        std::string postScriptName;

        // Every installed face with exactly this PostScript name, in the system's
        // order (named instances by the names their font gives them).
        std::vector<VexillaLib::ZtFont::Descriptor> allInstalledFontDescriptors() const;
        // The face the system matches for the PostScript name; none unless its
        // name is exactly that.
        std::optional<VexillaLib::ZtFont::Descriptor> systemPreferredInstalledFontDescriptor() const;
        // The installed face with exactly this PostScript name, at the size
        // (see InstalledFaceIndex::installedFont).
        std::shared_ptr<const VexillaLib::ZtFont> installedFont(double size) const;
    };
    struct Installation {
        std::string instructions;
        std::optional<std::string> url;
    };

    std::string displayName;
    HaldenFontVersion version;
    std::vector<Style> styles;
    std::optional<BrowsingCondition> browsingCondition;
    // Relative to the Fonts folder.
    std::optional<std::vector<std::string>> embeddedPaths;
    std::optional<VersionCheckingCondition> versionCheckingCondition;
    std::optional<std::vector<Installation>> installations;
};

// An installed face as the system lists it.
struct InstalledFace {
    std::string family;
    std::string styleName;
    std::string postScriptName;
    std::string file;
    int index = 0;
};
// The installed faces of a family name, in the system's order.
using InstalledFacesLookup = std::function<std::vector<InstalledFace>(const std::string &family)>;
// The system's installed faces (fontconfig).
std::vector<InstalledFace> systemInstalledFaces(const std::string &family);

// The system's installed faces by PostScript name, listed once: each face
// under the name the system gives it, except a named instance of a variable
// font, which goes by the name its font gives it (the system's listing makes
// one up from the axis values, "..._700wght"). The one lookup of a managed
// style's installed face, for the installed-font check and for the copies.
class InstalledFaceIndex {
public:
    InstalledFaceIndex();

    // Every face listed under the name, in the system's order.
    const std::vector<InstalledFace> &faces(const std::string &postScriptName) const;
    // The face the system picks for the style: its match for the name, else,
    // for a named instance, its match for the instance's family and style
    // when that is one of the style's faces.
    std::optional<InstalledFace> preferred(const InstallableFontManifest::Style &style) const;

    struct Found {
        InstalledFace face;
        std::shared_ptr<const VexillaLib::ZtFont> font;
    };
    // The style's installed face at the size: the system's pick first, then
    // the others in the system's order; the first that opens under the
    // style's PostScript name. Files that cannot be read are passed over.
    std::optional<Found> installedFont(const InstallableFontManifest::Style &style, double size) const;

    static VexillaLib::ZtFont::Descriptor descriptor(const InstalledFace &face);

private:
    std::map<std::string, std::vector<InstalledFace>> byName_;
};

struct FontPackManifest {
    struct BrowsableFamily {
        std::string familyDisplayName;
        std::vector<HaldenWeight> weights;
        friend bool operator==(const BrowsableFamily &, const BrowsableFamily &) = default;
    };

    std::optional<std::string> browsingFontFile;
    std::optional<std::vector<InstallableFontManifest>> managed;
    std::optional<std::vector<std::string>> detectable;

    // Throws FontPackError (malformedManifest) when the text is not a manifest.
    static FontPackManifest decode(std::string_view jsonText);

    // The families to offer for browsing: the managed ones that their
    // condition admits, then the detectable ones with installed weights.
    std::vector<BrowsableFamily> loadBrowsingState(const InstalledFacesLookup &installed = systemInstalledFaces) const;
};

class FontPackError : public TessaryShared::Error {
public:
    enum class Case { unreadableManifest, malformedManifest, fontOutsideFontsFolder };
    FontPackError(Case c, const std::string &message) : TessaryShared::Error(message), case_(c) {}
    Case errorCase() const { return case_; }

private:
    Case case_;
};

class FontPackReader {
public:
    // Reads and decodes the manifest; an unreadable or malformed file throws
    // FontPackError saying so.
    FontPackReader(std::filesystem::path manifestURL, std::optional<std::filesystem::path> metadataURL = std::nullopt);

    const std::filesystem::path &manifestURL() const { return manifestURL_; }
    const std::optional<std::filesystem::path> &metadataURL() const { return metadataURL_; }
    const FontPackManifest &manifest() const { return manifest_; }

    // A file named by the manifest, inside the manifest's folder. Throws
    // FontPackError (fontOutsideFontsFolder) for an absolute name or one that
    // leaves the folder.
    std::filesystem::path fontFileURL(const std::string &relativeName) const;

    // The folder where the build writes the indexes of the browsing font's
    // catalogue: the manifest's.
    std::filesystem::path bundledIndexFolder() const;

    // None when the manifest names no browsing font; otherwise a reader of it
    // with scales, reading the bundle's indexes unless the options name another folder.
    // Errors opening the font are thrown.
    std::optional<SymbolFontReader> makeBrowsingFontReader(SymbolFontReader::MetadataReadingOptions options) const;

    // A family's embedded font whose version differs from the manifest's, or
    // that cannot be read or is refused.
    struct VersionMismatch {
        std::string familyDisplayName;
        std::string path;
        HaldenFontVersion declared;
        std::optional<HaldenFontVersion> found; // none: unreadable or refused
    };
    std::vector<VersionMismatch> versionMismatches() const;

private:
    std::filesystem::path manifestURL_;
    std::optional<std::filesystem::path> metadataURL_;
    FontPackManifest manifest_;
};

} // namespace TessaryShared
