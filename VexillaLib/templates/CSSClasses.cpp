/*
 * Turns the values of layer, preview, component, anchor and defaults classes into style-sheet
 * text, and recognises layer class names when they are read back. On the writing side, a
 * declaration wraps the property list that the matching attributes call builds; percentages in
 * those lists go through fractionText. On the reading side, classType walks an ordered table of
 * patterns and asks matches about each one. The patterns are function-local statics shared by
 * both, and matches identifies them by address, so they must be passed as the references or
 * pointers given out here, not as copies.
 */
#include "VexillaLib/templates/CSSClasses.h"

#include "VexillaLib/layers/CSSText.h"
#include "platform/support/Numbers.h"
#include "platform/svg/SvgDocument.h"

namespace VexillaLib {

std::string fractionText(int percent)
{
    // Dividing by 100.0 keeps the fraction; integer division would turn 5 into 0.
    std::string text = Platform::formatDouble(static_cast<double>(percent) / 100.0);
    // Only a text with neither point nor exponent gets the suffix: "1" becomes "1.0", while
    // appending to an exponent form would spoil the number.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string attributes(const LayerClass &c)
{
    std::string out;
    // The separator goes in front of each property but the first, so the list has no trailing ";"
    // and a class with nothing to say gives an empty string.
    auto add = [&](std::string_view name, std::string_view value) {
        if (!out.empty())
            out += ';';
        out += name;
        out += ':';
        out += value;
    };
    auto joined = [](const auto &items, auto text, std::string_view separator) {
        std::string s;
        for (const auto &item : items) {
            if (!s.empty())
                s += separator;
            s += text(item);
        }
        return s;
    };

    if (c.fillColor)
        add("fill", *c.fillColor);
    // Written only for 0 to 99. Full opacity and values outside the range leave the property out,
    // whereas the preview list further down always carries one.
    if (c.opacity >= 0 && c.opacity <= 99)
        add("opacity", fractionText(c.opacity));
    if (c.clearBehind)
        add("-tessary-clear-behind", "true");
    // Unlike opacity, 100 is written here too, as "1.0": an absent property stands for a layer
    // without a usable threshold.
    if (c.variableThreshold && *c.variableThreshold >= 0 && *c.variableThreshold <= 100)
        add("-tessary-variable-threshold", fractionText(*c.variableThreshold));
    // A range that yields no text drops the property instead of writing an empty value.
    if (c.variableDrawRange)
        if (auto text = c.variableDrawRange->svgString())
            add("-tessary-variable-draw", *text);
    if (c.motionGroup)
        add("-tessary-motion-group", std::to_string(*c.motionGroup));
    if (c.fillAction)
        add("-tessary-fill-action", svgName(*c.fillAction));
    if (c.canPulse)
        add("-tessary-always-pulses", "true");
    if (c.canRotate)
        add("-tessary-always-rotates", "true");
    if (c.canBreathe)
        add("-tessary-always-breathes", "true");
    if (c.canWiggle)
        add("-tessary-always-wiggles", "true");
    if (c.canBounce)
        add("-tessary-always-bounces", "true");
    if (!c.subpaths.empty()) {
        add("-tessary-indices", joined(c.subpaths, [](const SubpathInfo &s) { return std::to_string(s.index); }, " "));
        // The clip-stroke list is written when at least one subpath has a non-zero index, and then
        // has an entry for each subpath, zeros included, so its positions line up with the indices
        // above. Clip strokes 0 and 3 give "0 3"; 0 and 0 give no property.
        bool anyClip = false;
        for (const SubpathInfo &s : c.subpaths)
            anyClip = anyClip || s.clipStrokeIndex != 0;
        if (anyClip)
            add("-tessary-clipstroke-indices",
                joined(c.subpaths, [](const SubpathInfo &s) { return std::to_string(s.clipStrokeIndex); }, " "));
    }
    if (!c.tags.empty())
        add("-tessary-layer-tags", joined(c.tags, [](const std::string &t) { return cssEscaped(t); }, " "));
    if (!c.clipStrokeAttachments.empty())
        add("-tessary-clipstroke-attachments",
            joined(c.clipStrokeAttachments, [](const ClipStrokeAttachment &a) { return a.svgString(); }, ","));
    if (c.gradientType != GradientType::automatic)
        add("-tessary-gradient-type", "none");
    if (c.gradientSizeToLayer)
        add("-tessary-gradient-size-to-layer", "true");
    return out;
}

// Takes the name from styleClassName, as CSSClassRepresentable::name does, so that the selector
// and the class attribute agree even when a colour name had to be reduced to its letters.
std::string declaration(const LayerClass &c) { return "." + styleClassName(c) + " {" + attributes(c) + "}"; }

std::string attributes(const LayerPreviewClass &c)
{
    std::string out = "fill:" + c.fillColor + ";opacity:";
    // A value outside 0 to 99 falls back to "1.0", since "opacity:" has already been written and
    // needs a value.
    out += (c.opacity >= 0 && c.opacity <= 99) ? fractionText(c.opacity) : std::string("1.0");
    for (const auto &[name, value] : c.miscAttributes) // a std::map iterates in name order
        out += ";" + name + ":" + value;
    return out;
}

std::string declaration(const LayerPreviewClass &c) { return "." + c.name() + " {" + attributes(c) + "}"; }

std::string ComponentClass::attributes() const
{
    std::string out = "-tessary-component-name:" + cssEscaped(componentName);
    // The three transforms are written together or not at all.
    if (transform) {
        out += ";-tessary-u-transform:" + Platform::svgTransformText(transform->ultralight);
        out += ";-tessary-r-transform:" + Platform::svgTransformText(transform->regular);
        out += ";-tessary-k-transform:" + Platform::svgTransformText(transform->black);
    }
    return out;
}

std::string AnchorClass::declaration() const
{
    return ".anchor {-tessary-anchor-name:" + cssEscaped(anchorName) + ";}";
}

std::string DefaultsClass::attributes() const
{
    std::string out;
    // Entries keep their stored order, and repeated keys are written as often as they occur.
    for (const DefaultsEntry &e : entries) {
        if (!out.empty())
            out += ';';
        out += e.key + ":" + e.value;
    }
    return out;
}

namespace CSSClassPatterns {

// Each pattern is built on the first call, which C++ makes thread-safe, and keeps one address
// until the program ends; matches and the table below depend on that address.
const std::regex &monochromeClassPattern() { static const std::regex r("^monochrome-[0-9]+$"); return r; }
const std::regex &templateClassPattern() { static const std::regex r("^template-[0-9]+$"); return r; }
const std::regex &multicolorClassPattern() { static const std::regex r("^multicolor-[0-9]+:[a-zA-Z]+$"); return r; }
const std::regex &hierarchicalClassPattern() { static const std::regex r("^hierarchical-[0-9]+:[a-zA-Z]+$"); return r; }
const std::regex &shapeGroupLayerClassPattern() { static const std::regex r("^shapeGroupLayer-[0-9]+$"); return r; }
const std::regex &groupClassPattern() { static const std::regex r("^group-[0-9]+$"); return r; }
const std::regex &clearBehindLayerClassPattern() { static const std::regex r("^clearBehindLayer$"); return r; }

// Template and clear-behind names have patterns but no row here, so classType gives none for
// "template-0".
const std::vector<std::pair<const std::regex *, CSSClassType>> &classNamePatterns()
{
    static const std::vector<std::pair<const std::regex *, CSSClassType>> patterns = {
        {&monochromeClassPattern(), CSSClassType::monochrome},
        {&multicolorClassPattern(), CSSClassType::multicolor},
        {&hierarchicalClassPattern(), CSSClassType::hierarchical},
        {&shapeGroupLayerClassPattern(), CSSClassType::shape},
        {&groupClassPattern(), CSSClassType::group},
    };
    return patterns;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Leading characters of one kind, one at least; what follows them.
template <class Kind>
std::optional<std::string_view> afterRun(std::string_view text, Kind kind)
{
    size_t n = 0;
    while (n < text.size() && kind(text[n]))
        ++n;
    if (n == 0)
        return std::nullopt;
    return text.substr(n);
}

// prefix digits, or with a name: prefix digits ":" letters; nothing else.
bool numberedClass(std::string_view name, std::string_view prefix, bool withName)
{
    // substr shortens the count for a name shorter than the prefix, so such a name simply compares
    // unequal.
    if (name.substr(0, prefix.size()) != prefix)
        return false;
    std::optional<std::string_view> rest = afterRun(name.substr(prefix.size()), isDigit);
    // Missing digits fail both forms; without a name, the digits must also end the text. The
    // digits are never converted, so a long number cannot overflow.
    if (!rest || !withName)
        return rest && rest->empty();
    if (rest->empty() || rest->front() != ':')
        return false;
    // For "multicolor-2:red" the rest is ":red" here; the colon is skipped, the letters are
    // consumed and the empty remainder means a match. "multicolor-2:" fails for want of a letter,
    // "multicolor-2:red1" because "1" is left over.
    rest = afterRun(rest->substr(1), isLetter);
    return rest && rest->empty();
}

} // namespace

// Each hand-written branch must accept the same names as its regex, so a change to one needs the
// same change in the other.
bool matches(const std::regex &pattern, std::string_view name)
{
    // Class names from files can be long; the patterns are linear, but keep regex work bounded.
    if (name.size() > 4096)
        return false;
    // The patterns of this file are matched by hand: every symbol read tries
    // them on every class name of every configuration.
    if (&pattern == &monochromeClassPattern())
        return numberedClass(name, "monochrome-", false);
    if (&pattern == &templateClassPattern())
        return numberedClass(name, "template-", false);
    if (&pattern == &multicolorClassPattern())
        return numberedClass(name, "multicolor-", true);
    if (&pattern == &hierarchicalClassPattern())
        return numberedClass(name, "hierarchical-", true);
    if (&pattern == &shapeGroupLayerClassPattern())
        return numberedClass(name, "shapeGroupLayer-", false);
    if (&pattern == &groupClassPattern())
        return numberedClass(name, "group-", false);
    if (&pattern == &clearBehindLayerClassPattern())
        return name == "clearBehindLayer";
    // Reached only by a pattern that is none of the objects above, including a copy of one. The
    // search accepts a match anywhere in the name unless the pattern anchors itself.
    return std::regex_search(name.begin(), name.end(), pattern);
}

std::optional<CSSClassType> classType(std::string_view name)
{
    for (const auto &[pattern, type] : classNamePatterns())
        if (matches(*pattern, name))
            return type;
    return std::nullopt;
}

} // namespace CSSClassPatterns

} // namespace VexillaLib
