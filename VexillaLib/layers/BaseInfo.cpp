/*
 * Converts a layer's animation record between the struct, the members of a JSON object and the
 * style declarations of a template node. Reading JSON is strict, so a malformed attachment or
 * gradient word throws, whereas reading declarations falls back to the defaults. encodeInto and
 * fromContainer depend on each other: a default that is left out when writing is put back when
 * reading.
 */
#include "VexillaLib/layers/BaseInfo.h"

#include "VexillaLib/layers/LayerStyleText.h"
#include "VexillaLib/paths/CompactDecimal.h"

#include <limits>

namespace VexillaLib {

using namespace LayerJSON;

std::optional<std::string> VariableDrawRange::svgString() const
{
    // Each value is checked by itself and not their sum, so an offset of 80 with a length of 50
    // passes.
    if (offset < 0 || offset > 100 || length < 0 || length > 100)
        return std::nullopt;
    // The conversion to double comes before the division; in integers 25 / 100 would be 0 and not
    // 0.25.
    return compactDecimalString(double(offset) / 100) + " " + compactDecimalString(double(length) / 100);
}

VariableDrawRange VariableDrawRange::fromJSON(const LayerJson &json)
{
    requireArray(json, "variable draw range");
    // Must come before the indexing below, since the const operator[] of the JSON library does not
    // check the index. Elements after the second are ignored.
    if (json.size() < 2)
        fail(LayerDecodingError::Kind::valueNotFound, "Unkeyed container is at end", {"variableDraw"});
    return {asInt(json[0], "variableDraw"), asInt(json[1], "variableDraw")};
}

const BaseInfo &BaseInfo::defaultValue()
{
    static const BaseInfo value;
    return value;
}

void BaseInfo::encodeInto(LayerJson &object) const
{
    // Written even when it is 0, because fromContainer requires it.
    object["motionGroup"] = motionGroup;
    // A threshold of 0 is written too; only an unset one is left out.
    if (variableThreshold)
        object["variable"] = *variableThreshold;
    // The flags are written only when true, and a missing flag reads back as false.
    if (canPulse)
        object["canPulse"] = true;
    if (canRotate)
        object["canRotate"] = true;
    if (canBreathe)
        object["canBreathe"] = true;
    if (canWiggle)
        object["canWiggle"] = true;
    if (canBounce)
        object["canBounce"] = true;
    if (variableDrawRange)
        object["variableDraw"] = variableDrawRange->toJSON();
    if (!drawAttachments.empty()) {
        LayerJson list = LayerJson::array();
        // Each attachment is stored as text, which fromContainer parses again with
        // LayerStyleText::clipStrokeAttachment.
        for (const ClipStrokeAttachment &attachment : drawAttachments)
            list.push_back(attachment.svgString());
        object["drawAttachments"] = std::move(list);
    }
    if (gradientType != GradientType::automatic)
        object["gradientType"] = rawValue(gradientType);
    if (gradientSizeToLayer)
        object["gradientSizeToLayer"] = true;
}

BaseInfo BaseInfo::fromContainer(const LayerJson &object)
{
    requireObject(object, "layer info");
    BaseInfo info;
    info.motionGroup = requireInt(object, "motionGroup");
    info.variableThreshold = optionalInt(object, "variable");
    info.canPulse = optionalBool(object, "canPulse").value_or(false);
    info.canRotate = optionalBool(object, "canRotate").value_or(false);
    info.canBreathe = optionalBool(object, "canBreathe").value_or(false);
    info.canWiggle = optionalBool(object, "canWiggle").value_or(false);
    info.canBounce = optionalBool(object, "canBounce").value_or(false);
    if (!isAbsent(object, "variableDraw"))
        info.variableDrawRange = VariableDrawRange::fromJSON(*object.find("variableDraw"));
    if (!isAbsent(object, "drawAttachments")) {
        const LayerJson &list = *object.find("drawAttachments");
        requireArray(list, "drawAttachments");
        for (const LayerJson &element : list) {
            // One unreadable attachment rejects the whole record, so the list is not silently
            // shortened.
            auto attachment = LayerStyleText::clipStrokeAttachment(asString(element, "drawAttachments"));
            if (!attachment)
                fail(LayerDecodingError::Kind::dataCorrupted, "Invalid ClipStrokeAttachment string",
                     {"drawAttachments"});
            info.drawAttachments.push_back(std::move(*attachment));
        }
    }
    if (auto text = optionalString(object, "gradientType")) {
        // An unknown word is an error here, while fromAttributes turns it into automatic.
        auto type = gradientTypeFromRawValue(*text);
        if (!type)
            fail(LayerDecodingError::Kind::dataCorrupted,
                 "Cannot initialize GradientType from invalid String value " + *text, {"gradientType"});
        info.gradientType = *type;
    }
    info.gradientSizeToLayer = optionalBool(object, "gradientSizeToLayer").value_or(false);
    return info;
}

BaseInfo BaseInfo::fromAttributes(const StyleDeclarations *attributes)
{
    BaseInfo info;
    if (!attributes)
        return info;
    using namespace LayerStyleText;
    // False both when the property is absent and when isTrue does not accept its text.
    auto flag = [&](const char *name) {
        auto text = attributes->text(name);
        return text && isTrue(*text);
    };
    if (auto text = attributes->text("-tessary-motion-group")) {
        auto group = integer(*text);
        // A number that does not fit an int leaves motionGroup at 0: 3000000000 is dropped, where
        // a bare cast would yield some other group.
        if (group && *group >= std::numeric_limits<int>::min() && *group <= std::numeric_limits<int>::max())
            info.motionGroup = static_cast<int>(*group);
    }
    // The namespace is spelled out although there is a using directive: inside this member
    // function the plain name would find the field variableThreshold first. The same holds for
    // variableDrawRange and gradientType below.
    if (auto text = attributes->text("-tessary-variable-threshold"))
        info.variableThreshold = LayerStyleText::variableThreshold(*text);
    // The declarations say "always" where the fields and the JSON say "can"; they set the same
    // flags.
    info.canPulse = flag("-tessary-always-pulses");
    info.canRotate = flag("-tessary-always-rotates");
    info.canBreathe = flag("-tessary-always-breathes");
    info.canWiggle = flag("-tessary-always-wiggles");
    info.canBounce = flag("-tessary-always-bounces");
    if (auto text = attributes->text("-tessary-variable-draw"))
        info.variableDrawRange = LayerStyleText::variableDrawRange(*text);
    if (auto text = attributes->text("-tessary-clipstroke-attachments"))
        info.drawAttachments = clipStrokeAttachments(*text);
    if (auto text = attributes->text("-tessary-gradient-type"))
        info.gradientType = LayerStyleText::gradientType(*text).value_or(GradientType::automatic);
    info.gradientSizeToLayer = flag("-tessary-gradient-size-to-layer");
    return info;
}

} // namespace VexillaLib
