/*
 * Turns the chosen preset and its settings into play and stop requests. Setters store a value and,
 * where it should show at once, call commit(), which builds an animator with makeAnimation() and
 * puts it into request_. Settings are kept per preset and fall back to presetTable, while the
 * repeat interval, scrub time and speed are shared by all presets. needsStop_ carries over from
 * one commit to the next that the last animation runs forever and must be stopped first.
 */
#include "TessaryShared/animation/AnimatingModel.h"

#include "TessaryShared/animation/AppearAnimator.h"
#include "TessaryShared/animation/BounceAnimator.h"
#include "TessaryShared/animation/BreatheAnimator.h"
#include "TessaryShared/animation/DisappearAnimator.h"
#include "TessaryShared/animation/DrawAnimator.h"
#include "TessaryShared/animation/PulseAnimator.h"
#include "TessaryShared/animation/RotateAnimator.h"
#include "TessaryShared/animation/ScaleAnimator.h"
#include "TessaryShared/animation/WiggleAnimator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TessaryShared {

namespace {

using Preset = AnimatingModel::Preset;
using RepeatSetting = AnimatingModel::RepeatSetting;
using Settings = AnimatingModel::Settings;
using Direction = SymbolAnimationDirection;

// What a preset starts with. The direction and repeat setting can be customized per preset; leadIn
// and endHold are always read from the table.
struct PresetDefaults {
    Direction direction;
    RepeatSetting repeatSetting;
    double leadIn;
    double endHold;
};

// By preset, in the order of the enumeration.
constexpr std::array<PresetDefaults, 12> presetTable{{
    {Direction::up, RepeatSetting::once, 0.5, 0},         // appear
    {Direction::up, RepeatSetting::once, 0.5, 0},         // drawOn
    {Direction::up, RepeatSetting::once, 0, 0},           // bounce
    {Direction::down, RepeatSetting::continuous, 0, 0},   // pulse
    {Direction::down, RepeatSetting::once, 0, 0},         // wiggle
    {Direction::down, RepeatSetting::once, 0, 0},         // rotate
    {Direction::down, RepeatSetting::once, 0, 0.5},       // replace
    {Direction::up, RepeatSetting::once, 0, 0},           // scale
    {Direction::down, RepeatSetting::continuous, 0, 0},   // variableColor
    {Direction::down, RepeatSetting::continuous, 0, 0},   // breathe
    {Direction::down, RepeatSetting::once, 0, 0.5},       // disappear
    {Direction::up, RepeatSetting::once, 0, 1.0},         // drawOff
}};

// The preset's number is the index and is not checked, so a new preset needs its row at the same
// position.
const PresetDefaults &defaultsOf(Preset preset) { return presetTable[static_cast<std::size_t>(preset)]; }

// Values from sliders and text fields: NaN and negatives become 0, an
// infinite one the largest finite number.
double cleanedDuration(double seconds)
{
    // NaN needs its own test: every comparison with it is false, so it would pass both the test
    // for negatives and std::min.
    if (std::isnan(seconds) || seconds < 0)
        return 0;
    return std::min(seconds, std::numeric_limits<double>::max());
}


// Draw on and draw off share one animator type and differ only in these flags.
DrawAnimator drawAnimator(bool drawOff, bool reverse, SymbolAnimationLayerMode layerMode)
{
    DrawAnimator animator;
    animator.drawOff = drawOff;
    animator.reverseDrawOff = reverse;
    animator.layerMode = layerMode;
    return animator;
}

} // namespace

double AnimatingModel::effectiveSpeed() const
{
    // std::clamp would let NaN through, as its comparisons are false, so NaN is replaced by the
    // minimum first.
    return std::isnan(speed) ? minimumSpeed : std::clamp(speed, minimumSpeed, maximumSpeed);
}

// The raw value stays stored and is cleaned at each reading: -2 is read as 0.
double AnimatingModel::effectiveRepeatInterval() const { return cleanedDuration(repeatInterval_); }
double AnimatingModel::effectiveScrub() const { return cleanedDuration(scrub_); }

Settings AnimatingModel::defaultSettings(Preset preset)
{
    Settings settings;
    // makeAnimation() reads this direction for appear, bounce, scale and disappear; wiggle, rotate
    // and replace use direction settings of their own.
    settings.direction = defaultsOf(preset).direction;
    settings.repeatSetting = defaultsOf(preset).repeatSetting;
    return settings;
}

AnimatingModel::RepeatSetting AnimatingModel::effectiveRepeatSetting(Preset preset) const
{
    const auto found = customizedSettingsByPreset_.find(preset);
    return found != customizedSettingsByPreset_.end() ? found->second.repeatSetting : defaultsOf(preset).repeatSetting;
}

Settings AnimatingModel::currentSettings() const
{
    const auto found = customizedSettingsByPreset_.find(preset_);
    return found != customizedSettingsByPreset_.end() ? found->second : defaultSettings(preset_);
}

void AnimatingModel::setCurrentSettings(Settings settings)
{
    // Stores the whole set for the current preset, which from then on hides the table's defaults,
    // even where the values are equal, until resetCurrentSettings().
    customizedSettingsByPreset_.insert_or_assign(preset_, std::move(settings));
    commit();
}

void AnimatingModel::resetCurrentSettings()
{
    customizedSettingsByPreset_.erase(preset_);
    // The interval belongs to no single preset, so resetting one preset clears it for all.
    repeatInterval_ = 0;
    commit();
}

void AnimatingModel::setRepeatSetting(RepeatSetting setting)
{
    modifyCurrentSettings([setting](Settings &settings) { settings.repeatSetting = setting; });
}

// Changing the preset stops playback and starts nothing; the next commit() plays the new one.
// Customized settings stay in the map, so going from bounce to pulse and back finds those of
// bounce again.
void AnimatingModel::setPreset(Preset preset)
{
    preset_ = preset;
    stop();
}

void AnimatingModel::setAllowScrubbing(bool allow)
{
    // Set before commit(), which reads it. Turning scrubbing off needs only issueStop(), because a
    // commit made while scrubbing leaves needsStop_ false.
    allowScrubbing_ = allow;
    if (allow)
        commit();
    else
        issueStop();
}

void AnimatingModel::setScrub(double seconds)
{
    // Kept even while scrubbing is off, so that turning it on starts at this time.
    scrub_ = seconds;
    if (allowScrubbing_)
        commit();
}

void AnimatingModel::setRepeatInterval(double seconds)
{
    // Only RepeatSetting::repeat uses the interval, but the commit plays the current animation
    // again under any setting.
    repeatInterval_ = seconds;
    commit();
}

void AnimatingModel::setReplacementSymbolQuery(ReplacementSymbolQuery query)
{
    replacementSymbolQuery_ = std::move(query);
    commit();
}

void AnimatingModel::issueStop()
{
    request_ = SymbolAnimationRequest(SymbolAnimationRequest::Action::stop());
}

void AnimatingModel::stop()
{
    needsStop_ = false;
    issueStop();
}

// Plays the current state from the start. After an endless animation request_ is assigned twice,
// first stop, then play: with pulse at its defaults the first commit plays and sets needsStop_,
// and the second stops and plays again. When no animator can be made, nothing new is played,
// though the stop may already have been issued.
void AnimatingModel::commit()
{
    if (needsStop_)
        stop();
    std::optional<AnySymbolAnimator> animator = makeAnimation();
    if (!animator)
        return;
    // A scrubbed animation is held at one time and a single run ends by itself, so neither has to
    // be stopped before the next.
    if (allowScrubbing_)
        needsStop_ = false;
    else if (effectiveRepeatSetting(preset_) != RepeatSetting::once)
        needsStop_ = true;
    request_ = SymbolAnimationRequest(SymbolAnimationRequest::Action::play(std::move(*animator)));
}

std::optional<AnySymbolAnimator> AnimatingModel::makeAnimation() const
{
    const Settings s = currentSettings();
    const bool continuous = s.repeatSetting == RepeatSetting::continuous;
    const PresetDefaults &defaults = defaultsOf(preset_);

    // Everything the time map reads, copied now.
    const bool scrubbing = allowScrubbing_;
    const double scrubTime = effectiveScrub();
    const double factor = effectiveSpeed();
    const double interval = effectiveRepeatInterval();
    const RepeatSetting repeat = effectiveRepeatSetting(preset_);
    const double leadIn = defaults.leadIn;
    const double endHold = defaults.endHold;
    // Names only locals, so it does not capture this and stays valid when the model changes or is
    // destroyed. Reading a member in here would break that.
    const auto timeMap = [=](const SymbolAnimationRuntime &runtime) -> SymbolAnimationRuntime {
        // Scrubbing shows an exact time, so speed, lead-in, end hold and repetition are all left
        // out.
        if (scrubbing)
            return runtime.scrubbed(scrubTime);
        // Speed comes first, so the hold and the lead-in are passed on unscaled: drawOn at speed 2
        // still gets delayed(0.5).
        const SymbolAnimationRuntime played = runtime.playbackSpeed(factor).paddedBy(endHold).delayed(leadIn);
        switch (repeat) {
        case RepeatSetting::once: return played;
        // The interval is added to the end hold inside the loop: drawOff with an interval of 2 is
        // padded by 1.0, then by 2, then repeated. The continuous case repeats without the
        // interval.
        case RepeatSetting::repeat: return played.paddedBy(interval).repeatingForever();
        case RepeatSetting::continuous: return played.repeatingForever();
        }
        return played;
    };

    switch (preset_) {
    case Preset::appear: {
        AppearAnimator animator;
        animator.direction = s.direction;
        animator.layerMode = s.layerMode;
        return animator.mapAnimationRuntime(timeMap);
    }
    case Preset::drawOn: return drawAnimator(false, false, s.layerMode).mapAnimationRuntime(timeMap);
    case Preset::drawOff: return drawAnimator(true, s.reverDrawOff, s.layerMode).mapAnimationRuntime(timeMap);
    case Preset::bounce: {
        BounceAnimator animator(s.direction);
        animator.layerMode = s.layerMode;
        // True for the continuous setting only; with repeat the animator makes single runs and the
        // time map does the repeating.
        animator.isContinuous = continuous;
        return animator.mapAnimationRuntime(timeMap);
    }
    case Preset::pulse: {
        PulseAnimator animator;
        animator.layerMode = s.layerMode;
        return animator.mapAnimationRuntime(timeMap);
    }
    case Preset::wiggle: {
        WiggleAnimator animator;
        animator.layerMode = s.layerMode;
        animator.wiggleDirection = s.wiggleDirection;
        animator.customWiggleAngle = s.customWiggleAngle;
        animator.isContinuous = continuous;
        return animator.mapAnimationRuntime(timeMap);
    }
    case Preset::rotate: {
        RotateAnimator animator;
        animator.layerMode = s.layerMode;
        animator.rotationDirection = s.rotationDirection;
        animator.willLoop = continuous;
        return animator.mapAnimationRuntime(timeMap);
    }
    case Preset::replace: {
        // Without a getter, or when it finds no symbol for the query, there is nothing to replace
        // with, and commit() issues no play.
        if (!replacementSymbolGetter)
            return std::nullopt;
        std::optional<RenderableSymbolSnapshot> symbol = replacementSymbolGetter(replacementSymbolQuery_);
        if (!symbol)
            return std::nullopt;
        ReplaceAnimator animator(std::move(symbol));
        animator.layerMode = s.layerMode;
        animator.direction = s.replaceDirection;
        animator.preferMorphalReplace = s.preferMorphalReplace;
        animator.reverseDrawOff = s.morphalReplaceReverseDrawOff;
        return animator.mapAnimationRuntime(timeMap);
    }
    case Preset::scale: {
        ScaleAnimator animator;
        animator.direction = s.direction;
        animator.layerMode = s.layerMode;
        return animator.mapAnimationRuntime(timeMap);
    }
    case Preset::variableColor:
        // The only preset whose animator is not given the layer mode.
        return VariableColorAnimator(s.variableColorFillRule, s.variableColorAutoreverses, s.variableColorInactive,
                                     continuous)
            .mapAnimationRuntime(timeMap);
    case Preset::breathe: {
        BreatheAnimator animator;
        animator.layerMode = s.layerMode;
        animator.pulses = s.breathePulses;
        return animator.mapAnimationRuntime(timeMap);
    }
    case Preset::disappear: {
        DisappearAnimator animator;
        animator.layerMode = s.layerMode;
        animator.direction = s.direction;
        return animator.mapAnimationRuntime(timeMap);
    }
    }
    // Reached only if preset_ holds a value that no case names, since each case returns.
    return std::nullopt;
}

} // namespace TessaryShared
