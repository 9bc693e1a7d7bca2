// The chosen effect as source code for an application project, in the two
// application languages: Corsa (declarative, view modifiers) and Velloc
// (message-based, bracketed message expressions). Every text is built afresh
// from the model; options appear only once the preset's settings were changed.
#include "TessaryShared/animation/AnimatingModel.h"

#include "platform/support/Numbers.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace TessaryShared {

namespace {

using Preset = AnimatingModel::Preset;
using RepeatSetting = AnimatingModel::RepeatSetting;
using Settings = AnimatingModel::Settings;
using LayerMode = SymbolAnimationLayerMode;
using FillRule = VariableColorAnimator::FillRule;
using Inactive = VariableColorAnimator::InactiveEffect;

// Marks a spot the reader fills in by hand. Only the message form uses it, for the receiver and,
// with the replace preset, also for the new image.
constexpr const char *placeholder = "<#code#>";

// A Double as code: "0.5", "30.0"; a value that is not a finite number, as 0.
std::string decimal(double value)
{
    // Infinity and not-a-number have no literal that could be pasted into code, so they are
    // written as zero.
    std::string text = Platform::formatDouble(std::isfinite(value) ? value : 0);
    // Whole numbers get a fraction so that they read as floating-point literals: 30 becomes 30.0.
    // Text that already has a point or an exponent is left alone, because a suffix after an
    // exponent would not be a number.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string join(const std::vector<std::string> &parts, const std::string &separator)
{
    std::string text;
    // The separator goes before every part but the first, so a single part comes back unchanged
    // and an empty list gives empty text.
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? separator : "") + parts[i];
    return text;
}

// Names of the effects: Corsa's member of the effect type, Velloc's class.
const char *effectName(Preset preset)
{
    // These spellings end up in the generated code. The declarative form uses them as they are and
    // vellocClass derives class names from them, so changing one changes both languages.
    switch (preset) {
    case Preset::appear: return "appear";
    case Preset::drawOn: return "drawOn";
    case Preset::bounce: return "bounce";
    case Preset::pulse: return "pulse";
    case Preset::wiggle: return "wiggle";
    case Preset::rotate: return "rotate";
    case Preset::replace: return "replace";
    case Preset::scale: return "scale";
    case Preset::variableColor: return "variableColor";
    case Preset::breathe: return "breathe";
    case Preset::disappear: return "disappear";
    case Preset::drawOff: return "drawOff";
    }
    return "";
}

std::string capitalized(std::string word)
{
    // Only the first letter changes, so drawOn becomes DrawOn and the inner capital survives. The
    // cast to unsigned char is needed because toupper is undefined for negative char values.
    word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

std::string vellocClass(Preset preset)
{
    // For example, drawOff gives DrawOffMarkEffect.
    return capitalized(effectName(preset)) + "MarkEffect";
}

// The words both languages share, as lower-camel names.
const char *layerModeName(LayerMode mode)
{
    switch (mode) {
    case LayerMode::byLayer: return "byLayer";
    case LayerMode::wholeSymbol: return "wholeSymbol";
    case LayerMode::individually: return "individually";
    }
    return "byLayer";
}

const char *replaceDirectionName(ReplaceAnimator::Direction direction)
{
    switch (direction) {
    case ReplaceAnimator::Direction::downUp: return "downUp";
    case ReplaceAnimator::Direction::upUp: return "upUp";
    case ReplaceAnimator::Direction::offUp: return "offUp";
    }
    return "downUp";
}

const char *wiggleName(WiggleDirection direction)
{
    // The generated word counterClockwise has an inner capital that the enumerator lacks. Both
    // effect builders handle custom before calling this, since that direction also needs its
    // angle.
    switch (direction) {
    case WiggleDirection::up: return "up";
    case WiggleDirection::down: return "down";
    case WiggleDirection::left: return "left";
    case WiggleDirection::right: return "right";
    case WiggleDirection::clockwise: return "clockwise";
    case WiggleDirection::counterclockwise: return "counterClockwise";
    case WiggleDirection::forward: return "forward";
    case WiggleDirection::backward: return "backward";
    case WiggleDirection::custom: return "custom";
    }
    return "up";
}

const char *rotationName(RotationDirection direction)
{
    return direction == RotationDirection::clockwise ? "clockwise" : "counterClockwise";
}

bool isUpDown(Preset preset)
{
    // The presets whose Velloc constructor ends in Up or Down. They are the same four that share
    // the first case group in corsaSymbolEffectCode, so a change to one list belongs in the other
    // too.
    return preset == Preset::appear || preset == Preset::bounce || preset == Preset::scale
        || preset == Preset::disappear;
}

// The draw-off, variable-colour modifiers in order; shared by both languages.
std::vector<std::string> styleModifiers(Preset preset, const Settings &s)
{
    // The layer mode is not included; the callers append it for draw-off and leave it out for
    // variable colour.
    if (preset == Preset::drawOff)
        return {s.reverDrawOff ? "reversed" : "nonReversed"};
    // Each of the three choices is always spelled out, so default settings that were stored as
    // customized give cumulative, dimInactive, nonReversing.
    if (preset == Preset::variableColor)
        return {s.variableColorFillRule == FillRule::iterative ? "iterative" : "cumulative",
                s.variableColorInactive == Inactive::hide ? "hideInactive" : "dimInactive",
                s.variableColorAutoreverses ? "reversing" : "nonReversing"};
    // The other presets have no style modifiers, which lets vellocEffectCode call this for
    // whichever preset is chosen.
    return {};
}

// The Velloc message that creates the plain replace transition of a direction.
std::string vellocReplace(ReplaceAnimator::Direction direction)
{
    return "ReplaceMarkChange make" + capitalized(replaceDirectionName(direction));
}

// Brackets around the base and each message, the first message innermost.
std::string vellocMessages(const std::string &base, const std::vector<std::string> &messages)
{
    // One opening bracket for the base and one per message. Parentheses matter here: with braces
    // the string would hold the count as a character instead of repeating the bracket.
    std::string text(messages.size() + 1, '[');
    text += base;
    // Each message first closes the expression before it. Base "BounceMarkEffect makeUp" with the
    // message byLayer gives [[BounceMarkEffect makeUp] byLayer]; with no messages only the base is
    // bracketed.
    for (const std::string &message : messages)
        text += "] " + message;
    return text + "]";
}

} // namespace

// Collects the effect name and its modifiers as parts and joins them with dots behind a leading
// dot. A preset without customized settings yields the bare name, such as .bounce. A custom wiggle
// of 30 degrees by layer yields .wiggle.custom(angle: 30.0).byLayer.
std::string AnimatingModel::corsaSymbolEffectCode() const
{
    std::vector<std::string> parts{effectName(preset_)};
    // The test is whether settings are stored, not whether they differ from the defaults, so
    // settings changed back by hand are still written out.
    if (currentSettingsNeedReset()) {
        const Settings s = currentSettings();
        const std::string layer = layerModeName(s.layerMode);
        switch (preset_) {
        case Preset::appear:
        case Preset::bounce:
        case Preset::scale:
        case Preset::disappear:
            parts.push_back(s.direction == SymbolAnimationDirection::up ? "up" : "down");
            parts.push_back(layer);
            break;
        case Preset::drawOn:
        case Preset::pulse: parts.push_back(layer); break;
        case Preset::drawOff:
        case Preset::variableColor:
            for (std::string &modifier : styleModifiers(preset_, s))
                parts.push_back(std::move(modifier));
            // Draw-off shares this case with variable colour but also takes a layer mode, which
            // follows the reversal modifier.
            if (preset_ == Preset::drawOff)
                parts.push_back(layer);
            break;
        case Preset::wiggle:
            // An unset direction compares unequal to custom and also fails the next test, so no
            // direction is written and only the layer mode follows.
            if (s.wiggleDirection == WiggleDirection::custom)
                parts.push_back("custom(angle: " + decimal(s.customWiggleAngle) + ")");
            else if (s.wiggleDirection)
                parts.push_back(wiggleName(*s.wiggleDirection));
            parts.push_back(layer);
            break;
        case Preset::rotate:
            if (s.rotationDirection)
                parts.push_back(rotationName(*s.rotationDirection));
            parts.push_back(layer);
            break;
        case Preset::breathe:
            parts.push_back(s.breathePulses ? "pulse" : "plain");
            parts.push_back(layer);
            break;
        case Preset::replace:
            // The morphal form carries the direction and layer mode inside its fallback, as in
            // .replace.morphal(fallback: .replace.downUp.byLayer), so they are not added again as
            // modifiers of their own.
            if (s.preferMorphalReplace) {
                parts.push_back(std::string("morphal(fallback: .replace.") + replaceDirectionName(s.replaceDirection)
                                + "." + layer + ")");
            } else {
                parts.push_back(replaceDirectionName(s.replaceDirection));
                parts.push_back(layer);
            }
            break;
        }
    }
    return "." + join(parts, ".");
}

// Works for presets without customized settings too, then describing the default repetition;
// corsaCode leaves the options out in that case.
std::string AnimatingModel::corsaOptionsCode() const
{
    switch (effectiveRepeatSetting(preset_)) {
    case RepeatSetting::once: return ".playOnce";
    case RepeatSetting::continuous: return ".loopContinuously";
    // Uses the effective interval, the one the preview uses, so a stored negative pause is written
    // as 0.0.
    case RepeatSetting::repeat: return ".loopPeriodically(pause: " + decimal(effectiveRepeatInterval()) + ")";
    }
    return ".playOnce";
}

std::string AnimatingModel::corsaCode() const
{
    std::string call = ".markEffect(" + corsaSymbolEffectCode();
    if (currentSettingsNeedReset())
        call += ", options: " + corsaOptionsCode();
    call += ")";
    // Replace changes the content rather than adding an effect to it, so the finished call,
    // options included, is wrapped once more: .contentChange(.markEffect(.replace)).
    if (preset_ == Preset::replace)
        return ".contentChange(" + call + ")";
    return call;
}

// Builds the creating message first, with the direction as part of its name, then wraps the
// modifiers around it as further messages. An uncustomized bounce gives [BounceMarkEffect make],
// and a customized draw-off gives [[[DrawOffMarkEffect make] nonReversed] byLayer].
std::string AnimatingModel::vellocEffectCode() const
{
    const bool customized = currentSettingsNeedReset();
    const Settings s = currentSettings();
    std::string base = vellocClass(preset_) + " make";
    // Replace uses a change class instead of an effect class, so the base prepared above is
    // discarded.
    if (preset_ == Preset::replace) {
        const ReplaceAnimator::Direction direction =
            customized ? s.replaceDirection : ReplaceAnimator::Direction::downUp;
        // The layer mode belongs to the fallback, so the outer expression gets no messages:
        // [MorphalMarkChange makeWithFallback:[[ReplaceMarkChange makeDownUp] byLayer]]. Returning
        // here keeps the layer mode from being added a second time below.
        if (customized && s.preferMorphalReplace)
            return vellocMessages("MorphalMarkChange makeWithFallback:"
                                      + vellocMessages(vellocReplace(direction), {layerModeName(s.layerMode)}),
                                  {});
        base = vellocReplace(direction);
    } else if (customized) {
        // The suffix completes the word make. Presets without a matching branch, and a wiggle or
        // rotation with no direction set, keep the plain make.
        if (isUpDown(preset_))
            base += s.direction == SymbolAnimationDirection::up ? "Up" : "Down";
        else if (preset_ == Preset::wiggle && s.wiggleDirection == WiggleDirection::custom)
            base += "WithCustomAngle:" + decimal(s.customWiggleAngle);
        else if (preset_ == Preset::wiggle && s.wiggleDirection)
            base += capitalized(wiggleName(*s.wiggleDirection));
        else if (preset_ == Preset::rotate && s.rotationDirection)
            base += capitalized(rotationName(*s.rotationDirection));
        else if (preset_ == Preset::breathe)
            base += s.breathePulses ? "Pulse" : "Plain";
    }
    std::vector<std::string> messages;
    if (customized) {
        // Style modifiers come before the layer mode, the same order as in the Corsa form. A
        // customized plain replace also passes here and gets just its layer mode.
        messages = styleModifiers(preset_, s);
        if (preset_ != Preset::variableColor)
            messages.push_back(layerModeName(s.layerMode));
    }
    return vellocMessages(base, messages);
}

std::string AnimatingModel::vellocOptionsCode() const
{
    switch (effectiveRepeatSetting(preset_)) {
    case RepeatSetting::once: return "[MarkEffectOptions playOnce]";
    case RepeatSetting::continuous: return "[MarkEffectOptions optionsWithLoop:[MarkLoop continuous]]";
    case RepeatSetting::repeat:
        // The two closing brackets end the loop expression and then the options expression around
        // it.
        return "[MarkEffectOptions optionsWithLoop:[MarkLoop periodicWithPause:"
             + decimal(effectiveRepeatInterval()) + "]]";
    }
    return "[MarkEffectOptions playOnce]";
}

std::string AnimatingModel::vellocCode() const
{
    // Replace is sent as a message that sets a new image, so it needs a second spot to fill in;
    // the other presets add an effect to the image already shown.
    std::string message = preset_ == Preset::replace
                            ? std::string("[") + placeholder + " setMarkImage:" + placeholder + " withContentChange:"
                            : std::string("[") + placeholder + " addMarkEffect:";
    message += vellocEffectCode();
    if (currentSettingsNeedReset())
        message += " options:" + vellocOptionsCode();
    // Closes the bracket opened with the receiver and ends the statement.
    return message + "];";
}

} // namespace TessaryShared
