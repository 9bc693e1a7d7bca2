/*
 * Reads a font pack's manifest and works out which families can be browsed and where the pack's
 * font files lie. The FontPackReader constructor reads the file and hands its text to
 * FontPackManifest::decode(), which passes each managed entry to decodeInstallable(). The JSON
 * helpers report a bad value by throwing through malformed(), so a manifest is decoded whole or
 * not at all. loadBrowsingState() later joins the decoded lists with what the caller's lookup says
 * is installed. Version texts are read leniently instead: VersionScanner's caller stops at the
 * first element that does not fit and keeps those before it.
 */
#include "TessaryShared/catalogue/FontPack.h"

#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "platform/support/JsonNesting.h"
#include "platform/support/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace TessaryShared {

namespace {

// --- HaldenFontVersion text -------------------------------------------------

struct VersionScanner {
    std::string_view text;
    std::size_t at = 0;

    void skipSpace()
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    }
    // Case has to match exactly. On a mismatch the spaces stay skipped but the word is not
    // consumed, so another word can be tried at the same place.
    bool literal(std::string_view word)
    {
        skipSpace();
        if (text.substr(at, word.size()) != word)
            return false;
        at += word.size();
        return true;
    }
    std::optional<std::int64_t> number()
    {
        skipSpace();
        std::int64_t value = 0;
        const char *first = text.data() + at;
        // from_chars accepts a minus sign, which is why it has to be refused by hand below. A
        // number too big for 64 bits is an error as well, and the position then stays put.
        const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
        // Digits only: a sign belongs to no version element.
        if (error != std::errc() || first == end || *first == '-' || *first == '+')
            return std::nullopt;
        at += static_cast<std::size_t>(end - first);
        return value;
    }
};

// --- Manifest JSON ----------------------------------------------------------

[[noreturn]] void malformed(const std::string &what)
{
    // Callers use the value they tested right after calling this, which holds because it does not
    // return. The text names the place, as in: managed[0].styles[2] has no "styleName".
    throw FontPackError(FontPackError::Case::malformedManifest, "The font pack manifest is malformed: " + what);
}

const nlohmann::json *member(const nlohmann::json &object, const char *key)
{
    // An explicit null counts as an absent key: required values refuse it and optional ones stay
    // unset.
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

std::string stringValue(const nlohmann::json &json, const std::string &where)
{
    if (!json.is_string())
        malformed(where + " is not a string");
    return json.get<std::string>();
}

std::string requiredString(const nlohmann::json &object, const char *key, const std::string &where)
{
    const nlohmann::json *value = member(object, key);
    if (!value)
        malformed(where + " has no \"" + key + "\"");
    return stringValue(*value, where + "." + key);
}

std::optional<std::string> optionalString(const nlohmann::json &object, const char *key, const std::string &where)
{
    const nlohmann::json *value = member(object, key);
    if (!value)
        return std::nullopt;
    return stringValue(*value, where + "." + key);
}

const nlohmann::json *optionalArray(const nlohmann::json &object, const char *key, const std::string &where)
{
    const nlohmann::json *value = member(object, key);
    if (value && !value->is_array())
        malformed(where + "." + key + " is not an array");
    // A null pointer means an absent key, while an empty array comes back as an array, so callers
    // can keep the two apart.
    return value;
}

void requireObject(const nlohmann::json &json, const std::string &where)
{
    if (!json.is_object())
        malformed(where + " is not an object");
}

InstallableFontManifest decodeInstallable(const nlohmann::json &json, const std::string &where)
{
    requireObject(json, where);
    InstallableFontManifest manifest;
    manifest.displayName = requiredString(json, "displayName", where);
    manifest.version = HaldenFontVersion(requiredString(json, "version", where));
    const nlohmann::json *styles = optionalArray(json, "styles", where);
    if (!styles)
        malformed(where + " has no \"styles\"");
    for (std::size_t i = 0; i < styles->size(); ++i) {
        const std::string at = where + ".styles[" + std::to_string(i) + "]";
        const nlohmann::json &style = (*styles)[i];
        requireObject(style, at);
        manifest.styles.push_back({requiredString(style, "displayName", at), requiredString(style, "styleName", at),
                                   requiredString(style, "postScriptName", at)});
    }
    // An absent condition stays unset, which loadBrowsingState() reads as always; an unknown word
    // is refused rather than taken as absent.
    if (auto condition = optionalString(json, "browsingCondition", where)) {
        if (*condition == "always")
            manifest.browsingCondition = InstallableFontManifest::BrowsingCondition::always;
        else if (*condition == "ifInstalled")
            manifest.browsingCondition = InstallableFontManifest::BrowsingCondition::ifInstalled;
        else if (*condition == "never")
            manifest.browsingCondition = InstallableFontManifest::BrowsingCondition::never;
        else
            malformed(where + ".browsingCondition \"" + *condition + "\" is unknown");
    }
    if (const nlohmann::json *paths = optionalArray(json, "embeddedPaths", where)) {
        std::vector<std::string> list;
        for (const nlohmann::json &path : *paths)
            list.push_back(stringValue(path, where + ".embeddedPaths"));
        manifest.embeddedPaths = std::move(list);
    }
    if (auto condition = optionalString(json, "versionCheckingCondition", where)) {
        if (*condition == "always")
            manifest.versionCheckingCondition = InstallableFontManifest::VersionCheckingCondition::always;
        else if (*condition == "ifInstalled")
            manifest.versionCheckingCondition = InstallableFontManifest::VersionCheckingCondition::ifInstalled;
        else
            malformed(where + ".versionCheckingCondition \"" + *condition + "\" is unknown");
    }
    if (const nlohmann::json *steps = optionalArray(json, "installations", where)) {
        std::vector<InstallableFontManifest::Installation> list;
        for (std::size_t i = 0; i < steps->size(); ++i) {
            const std::string at = where + ".installations[" + std::to_string(i) + "]";
            requireObject((*steps)[i], at);
            list.push_back({requiredString((*steps)[i], "instructions", at), optionalString((*steps)[i], "url", at)});
        }
        manifest.installations = std::move(list);
    }
    return manifest;
}

// Finds a family's weights by the style names of its installed faces. The set drops repeats and
// puts the weights in order. Faces whose style name is no known weight are ignored, so an empty
// result can also mean that the family is installed in other styles.
std::vector<HaldenWeight> installedWeights(const InstalledFacesLookup &installed, const std::string &family)
{
    std::set<HaldenWeight::Case> found;
    for (const InstalledFace &face : installed(family))
        if (auto weight = haldenWeight(face.styleName))
            found.insert(*weight);
    return {found.begin(), found.end()};
}

} // namespace

std::string haldenWeightRawValue(HaldenWeight weight) { return Platform::asciiLowercased(weight.vxlWeight().description()); }

std::optional<HaldenWeight> haldenWeight(std::string_view styleName)
{
    // Both sides are lowercased, so case does not matter, but the whole style name has to match
    // and not just a part of it.
    const std::string lower = Platform::asciiLowercased(styleName);
    for (HaldenWeight weight : HaldenWeight::allCases())
        if (haldenWeightRawValue(weight) == lower)
            return weight;
    return std::nullopt;
}

HaldenFontVersion::HaldenFontVersion(std::string_view text)
{
    VersionScanner scan{text};
    // The word may be missing, so the result is ignored. "Version 17.2d1e5internal" gives 17, 2,
    // 1, 5 and internal; "17.2" stops at the missing "d", and the later members keep their initial
    // values.
    scan.literal("Version");
    auto majorValue = scan.number();
    if (!majorValue)
        return;
    major = *majorValue;
    if (!scan.literal("."))
        return;
    auto minorValue = scan.number();
    if (!minorValue)
        return;
    minor = *minorValue;
    if (!scan.literal("d"))
        return;
    auto dValue = scan.number();
    if (!dValue)
        return;
    d = *dValue;
    if (!scan.literal("e"))
        return;
    auto eValue = scan.number();
    if (!eValue)
        return;
    e = *eValue;
    if (scan.literal("confidential"))
        accessLevel = AccessLevel::confidential;
    else if (scan.literal("internal"))
        accessLevel = AccessLevel::internal;
}

std::string HaldenFontVersion::description() const
{
    // Writes the form the constructor reads, without the leading word: 17, 2, 1 and 5 give
    // "17.2d1e5".
    std::string text = std::to_string(major) + "." + std::to_string(minor) + "d" + std::to_string(d) + "e" +
                       std::to_string(e);
    if (accessLevel == AccessLevel::internal)
        text += "internal";
    else if (accessLevel == AccessLevel::confidential)
        text += "confidential";
    return text;
}

FontPackManifest FontPackManifest::decode(std::string_view jsonText)
{
    nlohmann::json json;
    // Turns the parser's exceptions into the error used for bad structure, so callers have one
    // type to catch for both.
    try {
        json = Platform::parseJson(jsonText);
    } catch (const nlohmann::json::exception &error) {
        malformed(error.what());
    }
    requireObject(json, "the manifest");
    FontPackManifest manifest;
    manifest.browsingFontFile = optionalString(json, "browsingFontFile", "the manifest");
    if (const nlohmann::json *managed = optionalArray(json, "managed", "the manifest")) {
        std::vector<InstallableFontManifest> list;
        for (std::size_t i = 0; i < managed->size(); ++i)
            list.push_back(decodeInstallable((*managed)[i], "managed[" + std::to_string(i) + "]"));
        manifest.managed = std::move(list);
    }
    if (const nlohmann::json *detectable = optionalArray(json, "detectable", "the manifest")) {
        std::vector<std::string> list;
        for (const nlohmann::json &name : *detectable)
            list.push_back(stringValue(name, "detectable"));
        manifest.detectable = std::move(list);
    }
    return manifest;
}

std::vector<FontPackManifest::BrowsableFamily> FontPackManifest::loadBrowsingState(
    const InstalledFacesLookup &installed) const
{
    std::vector<BrowsableFamily> families;
    for (const InstallableFontManifest &family : managed.value_or(std::vector<InstallableFontManifest>{})) {
        const auto condition = family.browsingCondition.value_or(InstallableFontManifest::BrowsingCondition::always);
        if (condition == InstallableFontManifest::BrowsingCondition::never)
            continue;
        // At least one installed face must have a known weight as its style name. Testing for
        // never first spares such families the lookup.
        if (condition == InstallableFontManifest::BrowsingCondition::ifInstalled &&
            installedWeights(installed, family.displayName).empty())
            continue;
        // These are the weights the manifest lists, not the installed ones, since a managed family
        // can be shown without being installed. If no style names a known weight, the family is
        // still listed, with no weights.
        std::set<HaldenWeight::Case> weights;
        for (const InstallableFontManifest::Style &style : family.styles)
            if (auto weight = haldenWeight(style.styleName))
                weights.insert(*weight);
        families.push_back({family.displayName, {weights.begin(), weights.end()}});
    }
    // The manifest gives these families just a name, so their weights come from the installed
    // faces, and a family without any is left out.
    for (const std::string &name : detectable.value_or(std::vector<std::string>{})) {
        std::vector<HaldenWeight> weights = installedWeights(installed, name);
        if (!weights.empty())
            families.push_back({name, std::move(weights)});
    }
    return families;
}

FontPackReader::FontPackReader(std::filesystem::path manifestURL, std::optional<std::filesystem::path> metadataURL)
    : manifestURL_(std::move(manifestURL)), metadataURL_(std::move(metadataURL))
{
    // Reading and decoding both throw on failure, so a reader that exists holds a decoded
    // manifest.
    const std::optional<std::string> text = CatalogueFiles::read(manifestURL_);
    if (!text)
        throw FontPackError(FontPackError::Case::unreadableManifest,
                            "The font pack manifest could not be read: " + manifestURL_.string());
    manifest_ = FontPackManifest::decode(*text);
}

std::filesystem::path FontPackReader::fontFileURL(const std::string &relativeName) const
{
    const std::filesystem::path name(relativeName);
    // An absolute name would replace the folder when joined to it below: "/other/a.ttf" would give
    // just that path. A null character is refused because C file calls end the name there and
    // would open another file than the one named.
    bool inside = !relativeName.empty() && !name.has_root_path() && relativeName.find('\0') == std::string::npos;
    // Compares whole parts, so "a..b.ttf" passes, while "sub/../a.ttf" is refused even though it
    // leads back into the folder.
    for (const auto &part : name)
        if (part == "..")
            inside = false;
    if (!inside)
        throw FontPackError(FontPackError::Case::fontOutsideFontsFolder,
                            "The font pack names a font outside its folder: " + relativeName);
    return manifestURL_.parent_path() / name;
}

std::filesystem::path FontPackReader::bundledIndexFolder() const
{
    // The indexes are looked for beside the manifest, in the folder that font names are joined to.
    return manifestURL_.parent_path();
}

} // namespace TessaryShared
