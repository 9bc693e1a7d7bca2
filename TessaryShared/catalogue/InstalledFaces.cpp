// The installed faces of the system, which fontconfig lists: by family, by
// PostScript name, the preferred one of a style, and a symbol family's
// provider over them. Apart from the font pack's browsing font, so that a
// program drawing the bundle's font alone (the command-line tool's export)
// loads no fontconfig.
#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"

#include <fontconfig/fontconfig.h>

#include <map>

namespace TessaryShared {

namespace {

// The pattern holds one property and its value, so FcFontList returns just the faces that match
// it, in fontconfig's order. If fontconfig cannot start, the list is empty, the same as for no
// match.
std::vector<InstalledFace> fontconfigFaces(const char *object, const std::string &value)
{
    std::vector<InstalledFace> faces;
    if (!FcInit())
        return faces;
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, nullptr);
    FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8 *>(value.c_str()));
    if (FcFontSet *set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            InstalledFace face;
            FcChar8 *text = nullptr;
            // Value 0 is the first of a property's values. A face can have several family names,
            // so the name read here may differ from the one searched for. A property the face
            // lacks leaves its field empty, or the index 0.
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &text) == FcResultMatch)
                face.family = reinterpret_cast<const char *>(text);
            if (FcPatternGetString(set->fonts[i], FC_STYLE, 0, &text) == FcResultMatch)
                face.styleName = reinterpret_cast<const char *>(text);
            if (FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &text) == FcResultMatch)
                face.postScriptName = reinterpret_cast<const char *>(text);
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &text) == FcResultMatch)
                face.file = reinterpret_cast<const char *>(text);
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &face.index);
            faces.push_back(std::move(face));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return faces;
}

} // namespace

// The lower half is the face within the file: index 196609 (0x30001) gives face 1, named instance
// 3. preferred() packs the two back together, so both must keep the same layout.
VexillaLib::ZtFont::Descriptor InstalledFaceIndex::descriptor(const InstalledFace &face)
{
    // fontconfig packs the named instance into the upper half of the index.
    return {face.file, face.index & 0xFFFF, static_cast<unsigned>(face.index) >> 16, {}};
}

namespace {

// Returns a copy, so the result outlives the pattern; a missing property gives an empty string.
std::string patternString(FcPattern *pattern, const char *object)
{
    FcChar8 *text = nullptr;
    return FcPatternGetString(pattern, object, 0, &text) == FcResultMatch ? reinterpret_cast<const char *>(text) : "";
}

} // namespace

InstalledFaceIndex::InstalledFaceIndex()
{
    if (!FcInit())
        return;
    FcPattern *all = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, nullptr);
    // The instance names of each face of a variable font, read once.
    std::map<std::pair<std::string, long>, std::vector<std::string>> instanceNames;
    if (FcFontSet *set = FcFontList(nullptr, all, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            InstalledFace face{patternString(set->fonts[i], FC_FAMILY), patternString(set->fonts[i], FC_STYLE),
                               patternString(set->fonts[i], FC_POSTSCRIPT_NAME),
                               patternString(set->fonts[i], FC_FILE), 0};
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &face.index);
            const unsigned instance = static_cast<unsigned>(face.index) >> 16;
            if (instance != 0) {
                // Instances of one face share a key: indexes 0x10000 and 0x20000 in the same file
                // both give face 0, so the font's names are read once for the two.
                const std::pair<std::string, long> key{face.file, face.index & 0xFFFF};
                auto names = instanceNames.find(key);
                if (names == instanceNames.end()) {
                    std::vector<std::string> read;
                    // A font that cannot be read leaves an empty list, which is stored too: the
                    // file is not tried again for its other instances, and they keep the names the
                    // system gave them.
                    try {
                        read = VexillaLib::ZtFont::instancePostScriptNames(face.file, key.second, 0xFFFF);
                    } catch (const VexillaLib::FontError &) {
                    }
                    names = instanceNames.emplace(key, std::move(read)).first;
                }
                // The list is indexed by instance number; a number past its end keeps the system's
                // name.
                if (instance < names->second.size())
                    face.postScriptName = names->second[instance];
            }
            // Appending keeps the system's order within each name. Faces with no PostScript name
            // gather under the empty string.
            byName_[face.postScriptName].push_back(std::move(face));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
}

const std::vector<InstalledFace> &InstalledFaceIndex::faces(const std::string &postScriptName) const
{
    static const std::vector<InstalledFace> none;
    const auto found = byName_.find(postScriptName);
    return found == byName_.end() ? none : found->second;
}

// Two matches are tried in turn: by PostScript name, then by family and style, which can still
// find an instance whose font-given name the system does not match. With no face listed under the
// name, neither is tried.
std::optional<InstalledFace> InstalledFaceIndex::preferred(const InstallableFontManifest::Style &style) const
{
    const auto &candidates = faces(style.postScriptName);
    if (candidates.empty())
        return std::nullopt;
    auto listed = [&](const std::string &file, int index) -> std::optional<InstalledFace> {
        for (const InstalledFace &face : candidates)
            if (face.file == file && face.index == index)
                return face;
        return std::nullopt;
    };
    if (const auto matched = style.systemPreferredInstalledFontDescriptor()) {
        // Packs the index as fontconfig lists it, the reverse of descriptor(): face 1 and instance
        // 3 give 1 + 3 * 65536 = 196609.
        const int index = static_cast<int>(matched->faceIndex | (static_cast<long>(matched->namedInstance) << 16));
        if (auto face = listed(matched->path, index))
            return face;
        // The match has the right name but is not among the listed faces. It is still returned,
        // with its own file and index and the family, style and name of the first listed face.
        InstalledFace face = candidates.front();
        face.file = matched->path;
        face.index = index;
        return face;
    }
    if (!FcInit())
        return std::nullopt;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(candidates.front().family.c_str()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8 *>(candidates.front().styleName.c_str()));
    // FcFontMatch expects both substitutions to have run on the pattern: the configuration's
    // rules, then the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    std::optional<InstalledFace> picked;
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // FcFontMatch answers with its nearest font even when nothing fits, so a face not listed
        // under the style's name is dropped and the result is none.
        picked = listed(patternString(match, FC_FILE), index);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return picked;
}

std::optional<InstalledFaceIndex::Found> InstalledFaceIndex::installedFont(const InstallableFontManifest::Style &style,
                                                                            double size) const
{
    // With faces A, B, C listed and B picked, the order is B, A, C; the test below keeps B from
    // being tried twice.
    std::vector<InstalledFace> order;
    if (auto first = preferred(style))
        order.push_back(std::move(*first));
    for (const InstalledFace &face : faces(style.postScriptName))
        if (order.empty() || face.file != order.front().file || face.index != order.front().index)
            order.push_back(face);
    for (InstalledFace &face : order) {
        try {
            auto font = VexillaLib::ZtFont::create(descriptor(face), size);
            // The opened font's own name decides, since the name in the index may be the one the
            // system gave. A face that opens under another name is passed over like one that fails
            // with FontError.
            if (font->postScriptName() == style.postScriptName)
                return Found{std::move(face), std::move(font)};
        } catch (const VexillaLib::FontError &) {
        }
    }
    return std::nullopt;
}

std::vector<VexillaLib::ZtFont::Descriptor> InstallableFontManifest::Style::allInstalledFontDescriptors() const
{
    std::vector<VexillaLib::ZtFont::Descriptor> descriptors;
    for (const InstalledFace &face : InstalledFaceIndex().faces(postScriptName))
        descriptors.push_back(InstalledFaceIndex::descriptor(face));
    return descriptors;
}

std::optional<VexillaLib::ZtFont::Descriptor> InstallableFontManifest::Style::systemPreferredInstalledFontDescriptor() const
{
    if (postScriptName.empty() || !FcInit())
        return std::nullopt;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8 *>(postScriptName.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    std::optional<VexillaLib::ZtFont::Descriptor> descriptor;
    if (match) {
        int index = 0;
        // fontconfig always answers something; only the exact name counts.
        if (patternString(match, FC_POSTSCRIPT_NAME) == postScriptName) {
            // Without a file there is nothing to open, so the result stays none. An index the
            // match lacks stays 0.
            const std::string file = patternString(match, FC_FILE);
            if (!file.empty()) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                descriptor = InstalledFaceIndex::descriptor({"", "", postScriptName, file, index});
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return descriptor;
}

// Each call lists the system's faces anew to build an index; for many styles, one
// InstalledFaceIndex and its own installedFont() do that work once. Null when no face opens under
// the name.
std::shared_ptr<const VexillaLib::ZtFont> InstallableFontManifest::Style::installedFont(double size) const
{
    const auto found = InstalledFaceIndex().installedFont(*this, size);
    return found ? found->font : nullptr;
}

// Instances carry the system's names here, without the replacement that InstalledFaceIndex makes.
std::vector<InstalledFace> systemInstalledFaces(const std::string &family)
{
    return fontconfigFaces(FC_FAMILY, family);
}

namespace {

// Splits the packed index as InstalledFaceIndex::descriptor() does; the two must stay in step.
std::vector<InstalledSymbolFontProvider::Face> installedFaces(const std::string &family)
{
    std::vector<InstalledSymbolFontProvider::Face> faces;
    for (const InstalledFace &face : systemInstalledFaces(family))
        faces.push_back({face.styleName, VexillaLib::ZtFont::Descriptor{face.file, face.index & 0xFFFF,
                                                                         static_cast<unsigned>(face.index) >> 16, {}}});
    return faces;
}

} // namespace

InstalledSymbolFontProvider::InstalledSymbolFontProvider(const std::string &fontFamilyName)
    : InstalledSymbolFontProvider(installedFaces(fontFamilyName))
{
}

} // namespace TessaryShared
