// Badges: small symbols drawn on a platter and placed on a base symbol (a plus
// on a green platter, an exclamation mark on a red one). The fixed table of
// known badges, their lookup by name, the annotation subtree of a badge and
// the structured-name branch a badge adds.
#pragma once

#include "TessaryShared/catalogue/RepertoirePath.h"
#include "TessaryShared/generators/AnnotationComponent.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/renderinginfo/ColorName.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TessaryShared {

// The subpaths of one badge inside a badged symbol.
struct BadgeSubpathIndices {
    SubpathIndexSet content; // the glyph drawn on the platter
    SubpathIndexSet platter;
    SubpathIndexSet eraser;  // the margin cut out around the platter

    friend bool operator==(const BadgeSubpathIndices &, const BadgeSubpathIndices &) = default;
};

struct Badge {
    // A badge's identity: the catalogue name of the badge symbol.
    struct Key {
        std::string rawValue;

        Key() = default;
        Key(std::string rawValue) : rawValue(std::move(rawValue)) {}
        Key(const char *rawValue) : rawValue(rawValue) {}

        // Appends this badge's branch to a structured name. Two keys name
        // another badge's branch: "badge.questionmark.ar" adds
        // "badge.questionmark" and makes the leaf's locale "ar";
        // "badge.sparkles.alt" adds "badge.sparkles".
        template <class Root>
        void modifyGeneratedPath(RepertoirePath<Root> &path) const
        {
            auto [branch, locale] = generatedBranch();
            path.branches.push_back(RepertoireBranch::badge(std::move(branch)));
            if (locale)
                path.leaf.locale = Locale{std::move(*locale)};
        }

        // The raw value without its leading "badge." component ("arrow.down");
        // a key without that prefix ("badge", "trianglebadge.exclamationmark")
        // whole.
        std::string nameComponent() const;

        friend bool operator==(const Key &, const Key &) = default;

    private:
        // The branch's key and the locale the leaf takes, if any.
        std::pair<std::string, std::optional<std::string>> generatedBranch() const;
    };

    Key key;
    // How many subpaths (the largest after the eraser) form the platter;
    // none: the whole badge is platter and it has no separate content.
    std::optional<std::int64_t> platterSubpathIndexCount;
    ColorName platterColorName;
    // Further names under which known(named:) finds the badge.
    std::set<std::string> aliases;
    // Private-use scalars of the stand-alone badge symbol and of the form
    // found inside badged symbols.
    std::optional<char32_t> nonCompositePUA;
    std::optional<char32_t> compositePUA;

    // The 36 known badges; the order matters (lookups take the first match).
    static const std::vector<Badge> &knownCases();
    static const Badge &plus();

    // The first badge whose key, name component or an alias is the name
    // (exact comparison); none when no badge has it.
    static std::optional<Badge> known(std::string_view named);

    // The key's name component.
    std::string nameComponent() const { return key.nameComponent(); }
    // The key split at every ".", the first component included.
    std::vector<std::string> nameSuffixComponents() const;

    // The badge's layers, each a fresh id, tagged "_badge" and the name
    // component: the eraser, the platter and, when there is content, the
    // content.
    AnnotationComponents layerComponents(const BadgeSubpathIndices &indices) const;
    // Those layers in a group named by the key that animates together.
    AnnotationComponent makeComponent(const BadgeSubpathIndices &with) const;

    friend bool operator==(const Badge &, const Badge &) = default;
};

// Badge keys are coded as a single string.
template <typename BasicJson>
void to_json(BasicJson &json, const Badge::Key &key)
{
    json = key.rawValue;
}

template <typename BasicJson>
void from_json(const BasicJson &json, Badge::Key &key)
{
    key.rawValue = json.template get<std::string>();
}

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::Badge::Key> {
    std::size_t operator()(const TessaryShared::Badge::Key &k) const noexcept { return std::hash<std::string>{}(k.rawValue); }
};

template <>
struct std::hash<TessaryShared::Badge> {
    std::size_t operator()(const TessaryShared::Badge &b) const noexcept;
};
