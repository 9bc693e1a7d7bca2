// The per-layer rendering properties common to every rendering mode.
#pragma once

#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/renderinginfo/GradientInfo.h"
#include "TessaryShared/renderinginfo/Percentage.h"
#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace TessaryShared {

// Whether the variable value of a rendering acts on colour, on drawing, or as
// the symbol's default.
enum class VariableMode : int { default_ = 0, color = 1, draw = 2 };

inline constexpr std::array<VariableMode, 3> allVariableModes{
    VariableMode::default_, VariableMode::color, VariableMode::draw};

// "Default", "Color", "Draw" (fixed picker text).
std::string_view label(VariableMode mode);
std::optional<VariableMode> variableModeFromRawValue(std::int64_t rawValue);
constexpr int rawValue(VariableMode mode) { return static_cast<int>(mode); }
// color and draw stand; default becomes the given mode, or color.
VariableMode modeWith(VariableMode mode, std::optional<VariableMode> defaultMode);

struct SharedRenderingInfo {
    Percentage opacity = Percentage::oneHundred;
    std::optional<Percentage> variableThreshold;
    bool clearBehind = false;
    std::int64_t motionGroup = 0;
    bool canPulse = false;
    bool canRotate = false;
    std::set<std::string> tags;
    RailRoadTieStore drawRailRoadTies;
    bool enableVariableDraw = false;
    std::optional<GradientInfo> gradientInfo;

    static SharedRenderingInfo defaulting(Percentage opacity, std::optional<Percentage> variableThreshold,
                                          bool clearBehind, std::int64_t motionGroup, bool canPulse,
                                          bool canRotate, std::set<std::string> tags,
                                          RailRoadTieStore drawRailroadTies, bool enableVariableDraw,
                                          std::optional<GradientInfo> gradientInfo);

    // Opacity 100 %, no threshold, no clear-behind, group 0, no pulse; tags,
    // ties, rotation, variable draw and gradients do not count.
    bool isEmpty() const;
    bool isInverted() const { return clearBehind && opacity == Percentage::zero; }

    static SharedRenderingInfo decode(const RenderingInfoDecoder &decoder);
    void encode(RenderingInfoEncoder &encoder) const;

    friend bool operator==(const SharedRenderingInfo &, const SharedRenderingInfo &) = default;
};

// Gives a type holding `sharedRenderingInfo` accessors for its fields.
template <class Derived>
struct SharedRenderingInfoProvider {
    Percentage opacity() const { return info().opacity; }
    void setOpacity(Percentage v) { info().opacity = v; }
    std::optional<Percentage> variableThreshold() const { return info().variableThreshold; }
    void setVariableThreshold(std::optional<Percentage> v) { info().variableThreshold = v; }
    bool clearBehind() const { return info().clearBehind; }
    void setClearBehind(bool v) { info().clearBehind = v; }
    std::int64_t motionGroup() const { return info().motionGroup; }
    void setMotionGroup(std::int64_t v) { info().motionGroup = v; }
    bool canPulse() const { return info().canPulse; }
    void setCanPulse(bool v) { info().canPulse = v; }
    bool canRotate() const { return info().canRotate; }
    void setCanRotate(bool v) { info().canRotate = v; }
    const RailRoadTieStore &drawRailRoadTies() const { return info().drawRailRoadTies; }
    void setDrawRailRoadTies(RailRoadTieStore v) { info().drawRailRoadTies = std::move(v); }
    const std::optional<GradientInfo> &gradientInfo() const { return info().gradientInfo; }
    void setGradientInfo(std::optional<GradientInfo> v) { info().gradientInfo = v; }
    bool isInverted() const { return info().isInverted(); }

    // The provider adds no state; the owner's own fields decide equality.
    friend bool operator==(const SharedRenderingInfoProvider &, const SharedRenderingInfoProvider &) = default;

private:
    const SharedRenderingInfo &info() const { return static_cast<const Derived &>(*this).sharedRenderingInfo; }
    SharedRenderingInfo &info() { return static_cast<Derived &>(*this).sharedRenderingInfo; }
};

} // namespace TessaryShared
