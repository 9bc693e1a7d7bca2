// Structured symbol names: a root, the branches added to it in order
// (enclosure, badge, slash) and the leaf (filled, locale, inverse).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace TessaryShared {

// A script or language variant of a name ("ar").
struct Locale {
    std::string nameComponent;
    friend bool operator==(const Locale &, const Locale &) = default;
};

class RepertoireBranch {
public:
    struct Enclosure {
        std::string name;
        friend bool operator==(const Enclosure &, const Enclosure &) = default;
    };
    // The badge's key by its raw value ("badge.plus"), so that the catalogue
    // does not depend on the badge tables.
    struct Badge {
        std::string keyRawValue;
        friend bool operator==(const Badge &, const Badge &) = default;
    };
    struct Slash {
        friend bool operator==(const Slash &, const Slash &) = default;
    };

    static RepertoireBranch enclosure(std::string name) { return RepertoireBranch(Enclosure{std::move(name)}); }
    static RepertoireBranch badge(std::string keyRawValue) { return RepertoireBranch(Badge{std::move(keyRawValue)}); }
    static RepertoireBranch slash() { return RepertoireBranch(Slash{}); }

    const std::variant<Enclosure, Badge, Slash> &value() const { return value_; }

    friend bool operator==(const RepertoireBranch &, const RepertoireBranch &) = default;

private:
    template <class T>
    explicit RepertoireBranch(T value) : value_(std::move(value))
    {
    }
    std::variant<Enclosure, Badge, Slash> value_;
};

struct RepertoireLeaf {
    bool isFilled = false;
    std::optional<Locale> locale;
    bool isInverse = false;
    friend bool operator==(const RepertoireLeaf &, const RepertoireLeaf &) = default;
};

template <class Root>
struct RepertoirePath {
    Root root;
    std::vector<RepertoireBranch> branches;
    RepertoireLeaf leaf;
    friend bool operator==(const RepertoirePath &, const RepertoirePath &) = default;
};

} // namespace TessaryShared

template <class Root>
struct std::hash<TessaryShared::RepertoirePath<Root>> {
    std::size_t operator()(const TessaryShared::RepertoirePath<Root> &path) const noexcept
    {
        std::size_t h = std::hash<Root>()(path.root);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
        for (const auto &branch : path.branches) {
            mix(branch.value().index());
            if (auto *e = std::get_if<TessaryShared::RepertoireBranch::Enclosure>(&branch.value()))
                mix(std::hash<std::string>()(e->name));
            else if (auto *b = std::get_if<TessaryShared::RepertoireBranch::Badge>(&branch.value()))
                mix(std::hash<std::string>()(b->keyRawValue));
        }
        mix(path.leaf.isFilled);
        mix(path.leaf.isInverse);
        mix(path.leaf.locale ? std::hash<std::string>()(path.leaf.locale->nameComponent) : 0);
        return h;
    }
};
