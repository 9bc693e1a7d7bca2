/*
 * Merges two diverged versions of a symbol package, field by field, against the version both
 * started from. Each package is first turned into a Form, a JSON object with the template's bytes
 * beside it, so that comparing and merging see the same normalized data. mergeRecords settles the
 * cases where one side changed nothing; otherwise a Merger walks the three JSON trees in step.
 * Where both sides changed the same thing, ours stands and a description in words goes into
 * bothChanged. The merged fields are decoded into a package again, and if that fails, ours is
 * returned whole.
 */
#include "Tessary/library/RecordMerge.h"

#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/LocalizedText.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <variant>

namespace Tessary {

namespace {

using Json = nlohmann::json;

// A package as the merge compares it: its record's fields (the template's
// bytes beside them), in the form a symbol saves them.
struct Form {
    CustomSymbolPackage saved;
    Json fields;

    // Drawn packages only.
    const std::string *templateData() const
    {
        const auto *drawn = saved.drawnContent();
        return drawn ? &drawn->svgTemplateData : nullptr;
    }
    bool operator==(const Form &other) const
    {
        // A null pointer means a derived package: two derived forms are decided by their fields
        // alone, and a drawn form never equals a derived one.
        const std::string *mine = templateData(), *theirs = other.templateData();
        return fields == other.fields && (mine ? theirs && *mine == *theirs : !theirs);
    }
};

Form formOf(const CustomSymbolPackage &package)
{
    Form form;
    if (const auto *drawn = package.drawnContent()) {
        // Each drawn package passes through the same savedPackage, so a difference that saving
        // evens out does not count as a change.
        form.saved = DrawnSymbol::savedPackage(*drawn);
        const DrawnSymbolInfo &info = form.saved.drawnContent()->info;
        const Json record = info.encode();
        // What a symbol is made of: the legacy sets and the version follow
        // from the tree and from the writing program.
        form.fields = Json::object();
        // A marker added for the merge, not taken from the record: mergeRecords tells drawn from
        // derived by it and erases it before decoding.
        form.fields["kind"] = "drawn";
        // A record key that is neither listed here nor the tree below stays out of the form, so a
        // difference in it is not seen as a change.
        for (const char *key : {"displayName", "template", "hasConcreteSource"})
            if (const auto found = record.find(key); found != record.end())
                form.fields[key] = *found;
        // The tree moves up to a top-level "layers" field. mergeRecords puts it back under
        // annotations and unifiedTree, so the two places must change together.
        if (const auto annotations = record.find("annotations"); annotations != record.end())
            if (const auto tree = annotations->find("unifiedTree"); tree != annotations->end())
                form.fields["layers"] = *tree;
    } else {
        form.saved = package;
        // A package without drawn content is taken to hold derived content; the pointer is not
        // checked.
        form.fields = package.derivedContent()->info.encode();
        form.fields["kind"] = "derived";
    }
    return form;
}

// One step into a record: a key or an offset.
using Step = std::variant<std::string, std::size_t>;

// The value must be a string, since get throws for another type; the callers test is_string first.
std::string quotedText(const Json &value)
{
    return "“" + value.get<std::string>() + "”";
}

// Keeps a pointer and references to the forms, which must outlive it. A null base form means that
// no common version is known, and then any difference counts as changed by both.
class Merger {
public:
    Merger(const Form *base, const Form &ours, const Form &theirs) : base_(base), ours_(ours), theirs_(theirs) {}

    // A null argument stands for a field that side does not have, and an empty result leaves the
    // field out of the merge, which is how a removal carries over. path is pushed and popped
    // around each recursion, so that it names the current place when a conflict is described.
    std::optional<Json> merge(const Json *base, const Json *ours, const Json *theirs, std::vector<Step> &path)
    {
        const auto same = [](const Json *a, const Json *b) { return a ? b && *a == *b : !b; };
        if (same(ours, theirs))
            return ours ? std::optional<Json>(*ours) : std::nullopt;
        // Base 1, ours 1, theirs 2 gives 2. The test of base_ matters: without a common version
        // base is null throughout, and a field missing from ours would pass for unchanged and give
        // way to theirs.
        if (base_ && same(base, ours))
            return theirs ? std::optional<Json>(*theirs) : std::nullopt;
        if (base_ && same(base, theirs))
            return ours ? std::optional<Json>(*ours) : std::nullopt;
        // Both changed it: what lies inside is merged where both keep its form.
        if (ours && theirs && ours->is_object() && theirs->is_object() && (!base || base->is_object())) {
            // The union of the keys, so that a field only one side added or removed is visited
            // too. With a common version that lacks the object, ours {a: 1} and theirs {b: 2}
            // merge to {a: 1, b: 2}.
            std::set<std::string> keys;
            for (const Json *side : {base, ours, theirs})
                if (side)
                    for (const auto &[key, value] : side->items())
                        keys.insert(key);
            Json merged = Json::object();
            for (const std::string &key : keys) {
                const auto member = [&key](const Json *side) -> const Json * {
                    if (!side)
                        return nullptr;
                    const auto found = side->find(key);
                    return found == side->end() ? nullptr : &*found;
                };
                path.emplace_back(key);
                if (std::optional<Json> value = merge(member(base), member(ours), member(theirs), path))
                    merged[key] = std::move(*value);
                path.pop_back();
            }
            return merged;
        }
        // Arrays are merged by position, which needs equal lengths and elements that are all
        // objects; otherwise the whole array counts as one value. The lambda reads ours->size(),
        // so the condition below tests ours for null before calling it.
        const auto nodes = [&](const Json *side) {
            if (!side || !side->is_array() || side->size() != ours->size())
                return false;
            for (const Json &element : *side)
                if (!element.is_object())
                    return false;
            return true;
        };
        if (ours && theirs && nodes(ours) && nodes(theirs) && (!base_ || nodes(base))) {
            Json merged = Json::array();
            for (std::size_t index = 0; index < ours->size(); ++index) {
                path.emplace_back(index);
                std::optional<Json> element = merge(base ? &(*base)[index] : nullptr, &(*ours)[index],
                                                    &(*theirs)[index], path);
                path.pop_back();
                merged.push_back(element ? std::move(*element) : Json::object());
            }
            return merged;
        }
        bothChanged.push_back(describe(path, theirs));
        // If ours removed a field that theirs changed, it stays removed, and the conflict is still
        // listed.
        return ours ? std::optional<Json>(*ours) : std::nullopt;
    }

    // The template's bytes, merged as one value.
    const std::string *mergeTemplate()
    {
        const std::string *base = base_ ? base_->templateData() : nullptr;
        const std::string *ours = ours_.templateData(), *theirs = theirs_.templateData();
        // All forms must be drawn here, as the pointers are read unchecked; mergeRecords sees to
        // that with its test of the kinds. The result points into one of the forms and lives only
        // as long as that form.
        if (*ours == *theirs || (base_ && *base == *theirs))
            return ours;
        if (base_ && *base == *ours)
            return theirs;
        bothChanged.push_back(localized("the template", "what both the user and another program changed"));
        return ours;
    }

    // Filled in the order the conflicts are met, the fields before the template, and moved out by
    // mergeRecords at the end.
    std::vector<std::string> bothChanged;

private:
    // The field at path in words, with the other program's value when it is
    // a short text.
    std::string describe(const std::vector<Step> &path, const Json *theirs) const
    {
        const auto withTheirs = [theirs](std::string what) {
            // The limit counts bytes, not characters, so text outside ASCII reaches it sooner.
            if (theirs && theirs->is_string() && theirs->get_ref<const std::string &>().size() <= 80)
                what = formatted(localized("%@ (the other program's: %@)",
                                           "a field both changed, then the other program's value of it"),
                                 {what, quotedText(*theirs)});
            return what;
        };
        // The first step alone picks the wording, except in the layers, so a conflict deep inside
        // a field is named by that field.
        const std::string *top = path.empty() ? nullptr : std::get_if<std::string>(&path.front());
        if (top && *top == "displayName")
            return withTheirs(localized("the name", "what both the user and another program changed"));
        if (top && *top == "layers")
            return describeLayers(path, withTheirs);
        if (top && *top == "adjustments")
            return localized("the placement of its component", "what both the user and another program changed");
        if (top && (*top == "baseSymbol" || *top == "treatment" || *top == "kind"))
            return localized("what it is made from", "what both the user and another program changed");
        return localized("the template", "what both the user and another program changed");
    }

    // In the layers: the node the path ends in (read from the window's
    // record, where it is there), or the settings of the whole symbol.
    template <class WithTheirs>
    std::string describeLayers(const std::vector<Step> &path, const WithTheirs &withTheirs) const
    {
        const Json *node = nullptr;
        const Json *group = nullptr; // the group holding the node
        const Json *at = &ours_.fields;
        std::string leaf;
        // Follows the path through ours. For layers, layerTree, 1, displayName it ends with node
        // at element 1 and leaf "displayName". Where ours lacks a step the walk stops, keeping the
        // last node found and the key that was missing.
        for (std::size_t index = 0; index < path.size() && at; ++index) {
            if (const auto *key = std::get_if<std::string>(&path[index])) {
                const auto found = at->is_object() ? at->find(*key) : at->end();
                at = at->is_object() && found != at->end() ? &*found : nullptr;
                leaf = *key;
            } else {
                const std::size_t offset = std::get<std::size_t>(path[index]);
                at = at->is_array() && offset < at->size() ? &(*at)[offset] : nullptr;
                if (at && at->is_object()) {
                    // The previous node becomes the group when it is one, so in nested groups the
                    // innermost group around the node is named.
                    if (node && isGroup(*node))
                        group = node;
                    node = at;
                }
                // Entering an element drops the key that led to it; leaf is then set again only by
                // a field inside the element.
                leaf.clear();
            }
        }
        const auto name = [](const Json &n) {
            const auto found = n.find("displayName");
            return found != n.end() && found->is_string() ? quotedText(*found) : std::string("“”");
        };
        // No element was entered, so the list as a whole is in conflict, for example because its
        // lengths differ.
        if (!node && leaf == "layerTree")
            return localized("its layers", "what both the user and another program changed");
        if (!node)
            return localized("the settings of its layers", "what both the user and another program changed");
        if (isGroup(*node)) {
            if (leaf == "displayName")
                return withTheirs(formatted(localized("the name of the group %@", "what both the user and another "
                                                                                  "program changed"),
                                            {name(*node)}));
            return formatted(localized("the group %@", "what both the user and another program changed"), {name(*node)});
        }
        if (group)
            return formatted(localized("a layer of the group %@", "what both the user and another program changed"),
                             {name(*group)});
        return localized("a layer", "what both the user and another program changed");
    }

    static bool isGroup(const Json &node)
    {
        // A node whose type is missing or not a string is treated as a layer.
        const auto type = node.find("type");
        return type != node.end() && type->is_string() && type->get_ref<const std::string &>() == "group";
    }

    const Form *base_;
    const Form &ours_;
    const Form &theirs_;
};

} // namespace

// Equal means equal in what the merge compares, so differences that formOf leaves out do not
// count.
bool sameRecords(const CustomSymbolPackage &a, const CustomSymbolPackage &b) { return formOf(a) == formOf(b); }

RecordMerge mergeRecords(const CustomSymbolPackage *base, const CustomSymbolPackage &ours,
                         const CustomSymbolPackage &theirs)
{
    const std::optional<Form> baseForm = base ? std::optional<Form>(formOf(*base)) : std::nullopt;
    const Form oursForm = formOf(ours), theirsForm = formOf(theirs);
    // When one side settles it, that package is returned as it was passed in, not in its saved
    // form.
    if (oursForm == theirsForm || (baseForm && *baseForm == theirsForm))
        return {ours, {}};
    if (baseForm && *baseForm == oursForm)
        return {theirs, {}};
    Merger merger(baseForm ? &*baseForm : nullptr, oursForm, theirsForm);
    // formOf sets the kind in both branches, and the const operator[] relies on that, because it
    // cannot add a missing key.
    const bool sameKind = oursForm.fields["kind"] == theirsForm.fields["kind"] &&
                          (!baseForm || baseForm->fields["kind"] == oursForm.fields["kind"]);
    // Drawn and derived records share no structure to merge, and mergeTemplate would meet a null
    // template.
    if (!sameKind)
        return {ours, {localized("the whole symbol", "what both the user and another program changed")}};
    std::vector<Step> path;
    // All roots are objects, so the merge yields a value here and *fields can be read below.
    const std::optional<Json> fields =
        merger.merge(baseForm ? &baseForm->fields : nullptr, &oursForm.fields, &theirsForm.fields, path);
    try {
        // The kinds are equal by now, so ours decides for both sides how the fields are decoded.
        if (const auto *drawn = ours.drawnContent()) {
            const std::string *templateData = merger.mergeTemplate();
            Json record = *fields;
            record.erase("kind");
            if (const auto layers = record.find("layers"); layers != record.end()) {
                record["annotations"] = Json{{"unifiedTree", *layers}};
                record.erase("layers");
            }
            DrawnSymbolInfo info = DrawnSymbolInfo::decode(record);
            // Kept in memory only: the window's.
            info.systemSource = drawn->info.systemSource;
            info.systemSourceVersion = drawn->info.systemSourceVersion;
            // In the form the window writes (the legacy sets beside the tree).
            return {DrawnSymbol::savedPackage(CustomSymbolPackage::Drawn{std::move(info), *templateData}),
                    std::move(merger.bothChanged)};
        }
        Json record = *fields;
        record.erase("kind");
        return {CustomSymbolPackage::derived(DerivedSymbolInfo::decode(record)), std::move(merger.bothChanged)};
    } catch (const std::exception &) {
        // The two changes do not make one record together: the window's stands.
        return {ours, {localized("the whole symbol", "what both the user and another program changed")}};
    }
}

} // namespace Tessary
