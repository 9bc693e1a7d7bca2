// The state of the animation inspector: the chosen effect preset, the options
// of each preset, how fast, how often and whether to scrub, and the request
// every symbol view plays. A change that must replay the preview wraps a new
// animator in a fresh request; the code snippets for the chosen effect are
// built from the same state.
#pragma once

#include "TessaryShared/animation/ReplaceAnimator.h"
#include "TessaryShared/animation/SymbolAnimationDirection.h"
#include "TessaryShared/animation/SymbolAnimationLayerMode.h"
#include "TessaryShared/animation/SymbolAnimationRequest.h"
#include "TessaryShared/animation/VariableColorAnimator.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace TessaryShared {

struct AnimatingModel {
    enum class Preset { appear, drawOn, bounce, pulse, wiggle, rotate, replace, scale, variableColor, breathe, disappear, drawOff };
    static constexpr std::array<Preset, 12> allPresets{
        Preset::appear, Preset::drawOn,        Preset::bounce,  Preset::pulse,     Preset::wiggle,  Preset::rotate,
        Preset::replace, Preset::scale, Preset::variableColor, Preset::breathe, Preset::disappear, Preset::drawOff};
    static bool isDraw(Preset preset) { return preset == Preset::drawOn || preset == Preset::drawOff; }

    enum class RepeatSetting { once, repeat, continuous };

    // Which symbol the replace preset swaps in.
    struct ReplacementSymbolQuery {
        std::string name;
        bool preferComposite = true;
        friend bool operator==(const ReplacementSymbolQuery &, const ReplacementSymbolQuery &) = default;
    };
    using ReplacementSymbolGetter =
        std::function<std::optional<RenderableSymbolSnapshot>(const ReplacementSymbolQuery &)>;

    // The options of one preset.
    struct Settings {
        SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::byLayer;
        SymbolAnimationDirection direction = SymbolAnimationDirection::up;
        std::optional<WiggleDirection> wiggleDirection;
        double customWiggleAngle = 0; // degrees, for the custom wiggle direction
        WiggleDirectionCategory wiggleDirectionCategory = WiggleDirectionCategory::none; // for the views only
        std::optional<RotationDirection> rotationDirection;
        ReplaceAnimator::Direction replaceDirection = ReplaceAnimator::Direction::downUp;
        VariableColorAnimator::FillRule variableColorFillRule = VariableColorAnimator::FillRule::cumulative;
        VariableColorAnimator::InactiveEffect variableColorInactive = VariableColorAnimator::InactiveEffect::dim;
        bool variableColorAutoreverses = false;
        RepeatSetting repeatSetting = RepeatSetting::once;
        bool breathePulses = true;
        bool preferMorphalReplace = true;
        bool reverDrawOff = false;
        bool morphalReplaceReverseDrawOff = true;

        friend bool operator==(const Settings &, const Settings &) = default;
    };

    // The speed a preview never goes below (the speed slider's lowest value)
    // or above; speeds outside, or not numbers, are brought into this range.
    static constexpr double minimumSpeed = 0.1;
    static constexpr double maximumSpeed = 10;

    AnimatingModel() = default;

    static Settings defaultSettings(Preset preset);
    // The repeat setting of the preset's customized settings, else its default.
    RepeatSetting effectiveRepeatSetting(Preset preset) const;

    // The customized settings of the preset, else its defaults. Setting
    // stores them as customized (also when equal to the defaults) and commits.
    Settings currentSettings() const;
    void setCurrentSettings(Settings settings);
    template <class F>
    void modifyCurrentSettings(F &&change)
    {
        Settings settings = currentSettings();
        change(settings);
        setCurrentSettings(std::move(settings));
    }
    bool currentSettingsNeedReset() const { return customizedSettingsByPreset_.contains(preset_); }
    // Forgets the preset's customized settings, sets the repeat interval to 0
    // and commits.
    void resetCurrentSettings();

    RepeatSetting repeatSetting() const { return currentSettings().repeatSetting; }
    void setRepeatSetting(RepeatSetting setting);

    Preset preset() const { return preset_; }
    // Stops the preview with a fresh request; does not play.
    void setPreset(Preset preset);

    bool allowScrubbing() const { return allowScrubbing_; }
    // On: commits. Off: stops the preview (needsStop stays as it is).
    void setAllowScrubbing(bool allow);
    double scrub() const { return scrub_; }
    // Commits only while scrubbing is allowed.
    void setScrub(double seconds);
    double repeatInterval() const { return repeatInterval_; }
    // What the preview uses of the stored values: a speed within the
    // slider's range; an interval and a scrub time that are finite and not
    // below 0 (not a number gives 0, infinite the largest finite value).
    double effectiveSpeed() const;
    double effectiveRepeatInterval() const;
    double effectiveScrub() const;
    void setRepeatInterval(double seconds);
    const ReplacementSymbolQuery &replacementSymbolQuery() const { return replacementSymbolQuery_; }
    void setReplacementSymbolQuery(ReplacementSymbolQuery query);

    // Stored without side effects.
    double speed = 1;
    bool disableAnimationCreation = false;
    ReplacementSymbolGetter replacementSymbolGetter;
    const std::map<Preset, Settings> &customizedSettingsByPreset() const { return customizedSettingsByPreset_; }
    void setCustomizedSettingsByPreset(std::map<Preset, Settings> settings)
    {
        customizedSettingsByPreset_ = std::move(settings);
    }

    // What the symbol views play.
    const SymbolAnimationRequest &request() const { return request_; }
    // The last played animation does not end by itself: the next commit
    // stops it first.
    bool needsStop() const { return needsStop_; }

    // Plays the current preset: a stop first when needsStop, then a play
    // request; without an animator the request stays as it was.
    void commit();
    void stop();
    // The current preset's animator, speed, lead-in, end hold, repetition and
    // scrubbing applied to the time of its animations; none for the replace
    // preset without a symbol to swap in. Later changes to the model do not
    // reach it.
    std::optional<AnySymbolAnimator> makeAnimation() const;

    // MARK: Code snippets for the chosen effect

    // The declarative form: a view modifier applying the effect.
    std::string corsaCode() const;
    // The message form: a message to the image view.
    std::string vellocCode() const;
    std::string corsaSymbolEffectCode() const;
    std::string corsaOptionsCode() const;
    std::string vellocEffectCode() const;
    std::string vellocOptionsCode() const;

private:
    std::map<Preset, Settings> customizedSettingsByPreset_;
    double repeatInterval_ = 0;
    bool allowScrubbing_ = false;
    double scrub_ = 0;
    Preset preset_ = Preset::bounce;
    ReplacementSymbolQuery replacementSymbolQuery_{"square.and.arrow.up", true};
    SymbolAnimationRequest request_ = SymbolAnimationRequest::defaultValue();
    bool needsStop_ = false;

    void issueStop();
};

} // namespace TessaryShared
