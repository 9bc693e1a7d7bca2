/*
 * Turns the records of drawn and derived symbols into JSON text and back. Reading goes from
 * parseRecord() to a decode() that checks the members one by one; writing builds a JSON object in
 * encode() and prints it with compact(). Both directions share the helpers at the top, which treat
 * a null member as a missing one and report a bad field by name through CustomSymbolRecordError.
 * The template's file name and the positioning numbers are checked both when read and when
 * written, so that a record is not written with values its own decoder would refuse.
 */
#include "Tessary/symbols/CustomSymbolRecords.h"

#include "TessaryShared/annotation/LayerTreeCoding.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "platform/support/JsonNesting.h"

#include <cmath>
#include <exception>

namespace Tessary {

using TessaryShared::RenderingInfoJson;
using Json = nlohmann::json;

namespace {

// Never returns, so callers can use a value right after testing it, without an else. A record
// without its template gives the message "template": missing, with the field in quotes.
[[noreturn]] void fail(std::string_view field, std::string_view problem)
{
    throw CustomSymbolRecordError("\"" + std::string(field) + "\": " + std::string(problem));
}

Json parseRecord(std::string_view text)
{
    try {
        return Platform::parseJson(text);
    } catch (const Json::exception &error) {
        throw CustomSymbolRecordError(std::string("not a JSON record: ") + error.what());
    }
}

void requireObject(const Json &json, std::string_view what)
{
    if (!json.is_object())
        fail(what, "not an object");
}

// The member, or null when it is missing or null.
const Json *member(const Json &object, std::string_view key)
{
    // The pointer returned leads into the object passed in, so it is good only while that object
    // lives and is not changed.
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

const Json &required(const Json &object, std::string_view key)
{
    const Json *value = member(object, key);
    if (!value)
        fail(key, "missing");
    return *value;
}

std::string requiredString(const Json &object, std::string_view key)
{
    const Json &value = required(object, key);
    if (!value.is_string())
        fail(key, "not a string");
    return value.get<std::string>();
}

std::optional<std::string> optionalString(const Json &object, std::string_view key)
{
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        fail(key, "not a string");
    return value->get<std::string>();
}

// Runs a decoder or encoder of the shared annotation code, naming the field
// in whatever it throws.
template <class Body>
auto naming(std::string_view field, Body &&body) -> decltype(body())
{
    // An error that names its field already passes through as it is. Without the first handler it
    // would be caught by the second and wrapped in another field name.
    try {
        return body();
    } catch (const CustomSymbolRecordError &) {
        throw;
    } catch (const std::exception &error) {
        fail(field, error.what());
    }
}

template <class Info>
std::optional<TessaryShared::LayerSet<Info>> optionalLayerSet(const Json &object, std::string_view key)
{
    // An absent set is a valid answer, but one that is present and does not decode is an error; it
    // does not fall back to none.
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    return naming(key, [&] { return TessaryShared::decodeLayerSet<Info>(RenderingInfoJson(*value)); });
}

template <class Info>
void putLayerSet(Json &object, std::string_view key, const std::optional<TessaryShared::LayerSet<Info>> &set)
{
    // An absent set writes no member at all, which optionalLayerSet() reads back as absent.
    if (set)
        object[std::string(key)] = naming(key, [&] { return Json(TessaryShared::encodeLayerSet(*set)); });
}

std::string compact(const Json &json)
{
    // Sorted keys (the object type's order), no white space; text that is
    // not UTF-8 cannot be stored.
    try {
        return json.dump();
    } catch (const Json::exception &error) {
        throw CustomSymbolRecordError(std::string("cannot be written: ") + error.what());
    }
}

} // namespace

// --- Template file name ------------------------------------------------------

bool isPlainTemplateFileName(std::string_view name)
{
    // The two record names are refused because the template lies in the same package folder and
    // would collide with a record; "." and ".." name folders, not files.
    if (name.empty() || name == "." || name == ".." || name == drawnSymbolRecordFileName ||
        name == derivedSymbolRecordFileName)
        return false;
    // The length 3 is given because the list ends in a NUL character: without it the view would
    // stop before the NUL, and a name containing one would pass. "a.b.svg" is accepted, "a/b.svg"
    // and "a\b.svg" are not, so a name cannot lead into another folder.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

void checkTemplateFileName(std::string_view name)
{
    if (!isPlainTemplateFileName(name))
        fail("template", "not a plain file name of the package");
}

// --- Drawn record --------------------------------------------------------------

DrawnSymbolInfo DrawnSymbolInfo::defaultInfo(std::string displayName)
{
    DrawnSymbolInfo info;
    info.version = std::string(currentVersion);
    info.template_ = "template.svg";
    info.displayName = std::move(displayName);
    return info;
}

Json DrawnSymbolInfo::encode() const
{
    // Checked before anything is built, so a bad name set in memory stops the write instead of
    // producing a record that decode() rejects.
    checkTemplateFileName(template_);
    Json annotationsObject = Json::object();
    putLayerSet(annotationsObject, "hierarchical", annotations.hierarchical);
    putLayerSet(annotationsObject, "multicolor", annotations.multicolor);
    putLayerSet(annotationsObject, "unified", annotations.unified);
    if (annotations.unifiedTree)
        annotationsObject["unifiedTree"] = naming("unifiedTree", [&] { return Json(annotations.unifiedTree->encode()); });

    Json json = Json::object();
    // Written even when it holds no set, as an empty object; decode() takes that and a missing
    // member alike.
    json["annotations"] = std::move(annotationsObject);
    json["displayName"] = displayName;
    json["hasConcreteSource"] = hasConcreteSource;
    json["template"] = template_;
    // A record read without a version is written without one; the current version is not filled in
    // here.
    if (version)
        json["version"] = *version;
    return json;
}

std::string DrawnSymbolInfo::encoded() const
{
    return compact(encode());
}

// Only template and displayName must be present. Members not named here are ignored and not kept,
// so encoding the result leaves them out. The version is read but not compared with the current
// one.
DrawnSymbolInfo DrawnSymbolInfo::decode(const Json &json)
{
    requireObject(json, "CustomSymbol.json");
    DrawnSymbolInfo info;
    info.version = optionalString(json, "version");
    info.template_ = requiredString(json, "template");
    checkTemplateFileName(info.template_);
    info.displayName = requiredString(json, "displayName");
    // Without this member the annotations stay as a new DrawnSymbolInfo has them. When it is
    // present, its sets are independent: a record may hold one, several or none.
    if (const Json *annotations = member(json, "annotations")) {
        requireObject(*annotations, "annotations");
        info.annotations.hierarchical =
            optionalLayerSet<TessaryShared::HierarchicalRenderingLayerInfo>(*annotations, "hierarchical");
        info.annotations.multicolor =
            optionalLayerSet<TessaryShared::MulticolorRenderingLayerInfo>(*annotations, "multicolor");
        info.annotations.unified = optionalLayerSet<TessaryShared::UnifiedLayerInfo>(*annotations, "unified");
        if (const Json *tree = member(*annotations, "unifiedTree"))
            info.annotations.unifiedTree = naming("unifiedTree", [&] {
                return TessaryShared::UnifiedSymbolAnnotation::decode(RenderingInfoJson(*tree));
            });
    }
    // A missing flag keeps the struct's initial value, while a number or a string such as "true"
    // is an error and is not converted.
    if (const Json *flag = member(json, "hasConcreteSource")) {
        if (!flag->is_boolean())
            fail("hasConcreteSource", "not a Boolean");
        info.hasConcreteSource = flag->get<bool>();
    }
    return info;
}

DrawnSymbolInfo DrawnSymbolInfo::decoded(std::string_view json)
{
    return decode(parseRecord(json));
}

// --- Derived record ------------------------------------------------------------

const DerivedSymbolAdjustments::Positioning &DerivedSymbolAdjustments::operator[](TessaryShared::MainWeight master) const
{
    // A master without a positioning of its own uses the regular one: with only blackPositioning
    // set, ultralight gives regularPositioning. The fallback takes the whole positioning, not
    // single fields. The reference leads into these adjustments, so it must not be kept after they
    // are changed or destroyed.
    switch (master) {
    case TessaryShared::MainWeight::ultralight:
        return ultralightPositioning ? *ultralightPositioning : regularPositioning;
    case TessaryShared::MainWeight::black:
        return blackPositioning ? *blackPositioning : regularPositioning;
    default:
        return regularPositioning;
    }
}

namespace {

// The one list that both encodePositioning() and decodePositioning() walk, so the two cannot
// differ in their keys. A key added here also needs its own branch in positioningField().
constexpr std::string_view positioningKeys[] = {"scale", "weightCompensationOffset", "xOffset", "yOffset"};

double *positioningField(DerivedSymbolAdjustments::Positioning &positioning, std::string_view key)
{
    if (key == "scale")
        return &positioning.scale;
    if (key == "weightCompensationOffset")
        return &positioning.weightCompensationOffset;
    if (key == "xOffset")
        return &positioning.xOffset;
    // Any key not matched above ends here, so a key without a branch would silently read and write
    // yOffset.
    return &positioning.yOffset;
}

// Takes its own copy because positioningField() hands out a pointer that can be written through;
// the caller's value is const.
Json encodePositioning(DerivedSymbolAdjustments::Positioning positioning, std::string_view name)
{
    Json object = Json::object();
    for (std::string_view key : positioningKeys) {
        const double value = *positioningField(positioning, key);
        // JSON has no form for NaN or infinity, and the library would print null, which
        // decodePositioning() would then report as a missing member. Failing here keeps such a
        // record from being written, and names the place, such as "regularPositioning.scale".
        if (!std::isfinite(value))
            fail(std::string(name) + "." + std::string(key), "not a finite number");
        object[std::string(key)] = value;
    }
    return object;
}

DerivedSymbolAdjustments::Positioning decodePositioning(const Json &json, std::string_view name)
{
    requireObject(json, name);
    DerivedSymbolAdjustments::Positioning positioning;
    // All the listed keys are required; a positioning with only a scale fails at the next key
    // rather than taking zero or the regular value for the rest.
    for (std::string_view key : positioningKeys) {
        const Json &value = required(json, key);
        // The type is tested first, since get<double>() throws the library's own error on a
        // string. An integer counts as a number, so 1 reads as 1.0.
        if (!value.is_number() || !std::isfinite(value.get<double>()))
            fail(std::string(name) + "." + std::string(key), "not a finite number");
        *positioningField(positioning, key) = value.get<double>();
    }
    return positioning;
}

std::optional<DerivedSymbolAdjustments::Positioning> optionalPositioning(const Json &object, std::string_view key)
{
    // Absent means that this master follows the regular positioning; see operator[]. A member that
    // is present must be complete.
    if (const Json *value = member(object, key))
        return decodePositioning(*value, key);
    return std::nullopt;
}

} // namespace

Json DerivedSymbolInfo::encode() const
{
    Json adjustmentsObject = Json::object();
    // An absent positioning is left out instead of being filled with the regular values, so after
    // reading it back the master still follows later changes of the regular one.
    if (adjustments.blackPositioning)
        adjustmentsObject["blackPositioning"] = encodePositioning(*adjustments.blackPositioning, "blackPositioning");
    adjustmentsObject["multicolorColor"] = adjustments.multicolorColor.rawValue;
    adjustmentsObject["regularPositioning"] = encodePositioning(adjustments.regularPositioning, "regularPositioning");
    if (adjustments.ultralightPositioning)
        adjustmentsObject["ultralightPositioning"] =
            encodePositioning(*adjustments.ultralightPositioning, "ultralightPositioning");

    Json json = Json::object();
    json["adjustments"] = std::move(adjustmentsObject);
    json["baseSymbol"] = baseSymbol.uuidString();
    json["treatment"] = treatment;
    return json;
}

std::string DerivedSymbolInfo::encoded() const
{
    return compact(encode());
}

// Here only the ultralight and black positionings may be missing; a record lacking any other
// member is refused with that member's name.
DerivedSymbolInfo DerivedSymbolInfo::decode(const Json &json)
{
    requireObject(json, "DerivedSymbol.json");
    DerivedSymbolInfo info;
    const Json &adjustmentsObject = required(json, "adjustments");
    requireObject(adjustmentsObject, "adjustments");
    info.adjustments.ultralightPositioning = optionalPositioning(adjustmentsObject, "ultralightPositioning");
    info.adjustments.regularPositioning = decodePositioning(required(adjustmentsObject, "regularPositioning"),
                                                            "regularPositioning");
    info.adjustments.blackPositioning = optionalPositioning(adjustmentsObject, "blackPositioning");
    info.adjustments.multicolorColor = TessaryShared::ColorName(requiredString(adjustmentsObject, "multicolorColor"));
    // A missing base or one that is not a string has already failed in requiredString(), so the
    // error below is about text that does not read as a UUID. Whether a symbol with that UUID
    // exists is not looked up.
    const auto base = Platform::Uuid::fromString(requiredString(json, "baseSymbol"));
    if (!base)
        fail("baseSymbol", "not a UUID");
    info.baseSymbol = *base;
    // Any string is taken, even an empty one; it is not compared with the table of treatments
    // here.
    info.treatment = requiredString(json, "treatment");
    return info;
}

DerivedSymbolInfo DerivedSymbolInfo::decoded(std::string_view json)
{
    return decode(parseRecord(json));
}

} // namespace Tessary
