// What a renderer hands on: the symbol's outline, its layers in drawing order
// with one paint operation each, and how to place and back them.
#pragma once

#include "TessaryShared/animationvalues/PropertyAnimationRecipe.h"
#include "TessaryShared/annotation/ConstructedShape.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/rendering/ColorDescriptor.h"
#include "TessaryShared/renderinginfo/GradientInfo.h"
#include "TessaryShared/renderinginfo/Percentage.h"
#include "TessaryShared/renderinginfo/SharedRenderingInfo.h"
#include "platform/geometry/GkPath.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>

namespace TessaryShared {

class SymbolRenderingInfo {
public:
    struct Operation {
        // Paint the layer's shape with a colour, or remove what lies beneath
        // it (fully at amount 1).
        class DrawMode {
        public:
            struct Fill {
                ColorDescriptor color;
                friend bool operator==(const Fill &, const Fill &) = default;
            };
            struct Erase {
                double amount = 1;
                friend bool operator==(const Erase &, const Erase &) = default;
            };

            static DrawMode fill(ColorDescriptor color) { return DrawMode(Fill{std::move(color)}); }
            static DrawMode erase(double amount) { return DrawMode(Erase{amount}); }

            bool isFill() const { return std::holds_alternative<Fill>(value_); }
            bool isErase() const { return std::holds_alternative<Erase>(value_); }
            // The fill colour; none for an eraser.
            const ColorDescriptor *fillColor() const
            {
                auto fill = std::get_if<Fill>(&value_);
                return fill ? &fill->color : nullptr;
            }
            // The erase amount; none for a fill.
            std::optional<double> eraseAmount() const
            {
                auto erase = std::get_if<Erase>(&value_);
                return erase ? std::optional<double>(erase->amount) : std::nullopt;
            }
            const std::variant<Fill, Erase> &value() const { return value_; }

            // The weaker mode a pulsing layer dims to: 30 % of an erase
            // amount; a fill one hierarchy level down (primary and tertiary
            // to secondary, secondary and quaternary to tertiary), or at 30 %
            // of its opacity when it has no level.
            DrawMode pulsed() const;

            friend bool operator==(const DrawMode &, const DrawMode &) = default;

        private:
            explicit DrawMode(std::variant<Fill, Erase> value) : value_(std::move(value)) {}
            std::variant<Fill, Erase> value_;
        };

        DrawMode drawMode;
        std::int64_t motionGroup = 0;
        bool canPulse = false;
        bool canRotate = false;
        std::optional<Percentage> variableThreshold;
        std::optional<Percentage> variableDrawAmount;
        // true: the paint when the variable value is reached; false: when not.
        std::optional<std::map<bool, DrawMode>> variableColors;
        std::set<std::string> layerTags;
        std::optional<VariableMode> variableMode;
        std::optional<RailRoadTieStore> drawRailRoadTies;
        bool enableVariableDraw = false;
        bool clearBehind = false;
        GradientInfo gradientInfo;

        // The variable fields start as none.
        Operation(DrawMode drawMode, std::int64_t motionGroup, bool canPulse, bool canRotate,
                  std::set<std::string> layerTags, std::optional<RailRoadTieStore> drawRailRoadTies,
                  bool enableVariableDraw, bool clearBehind, GradientInfo gradientInfo)
            : drawMode(std::move(drawMode)), motionGroup(motionGroup), canPulse(canPulse), canRotate(canRotate),
              layerTags(std::move(layerTags)), drawRailRoadTies(std::move(drawRailRoadTies)),
              enableVariableDraw(enableVariableDraw), clearBehind(clearBehind), gradientInfo(gradientInfo) {}

        friend bool operator==(const Operation &, const Operation &) = default;
    };

    using LayerSet = ConstructedLayerSet<Operation>;

    SymbolRenderingInfo(UnifiedSymbolAnnotation annotation, SymbolPath symbolPath,
                        std::optional<SymbolPathStore> interpolatableSymbolPathStore,
                        LayerSet constructedLayerSet, std::optional<SymbolPath> drawMetricsPath);

    UnifiedSymbolAnnotation annotation;
    SymbolPath symbolPath;
    std::optional<SymbolPathStore> interpolatableSymbolPathStore;
    std::optional<SymbolPath> drawMetricsPath;
    // "black" at 100 %, no level, no appearance mode.
    ColorDescriptor backgroundColor;
    GkAffineTransform transform = GkAffineTransformIdentity;
    bool showGradients = false;

    // The layers, back to front. Setting them keeps the threshold lookup in step.
    const LayerSet &constructedLayerSet() const { return constructedLayerSet_; }
    void setConstructedLayerSet(LayerSet layers);
    template <class F>
    void modifyConstructedLayerSet(F &&change)
    {
        change(constructedLayerSet_);
        variableColorThresholdLookup_ = makeThresholdLookup(constructedLayerSet_);
    }

    // For every threshold the layers use, how many smaller thresholds there
    // are (thresholds equal by whole percent share one entry).
    const std::map<Percentage, int> &variableColorThresholdLookup() const { return variableColorThresholdLookup_; }

    std::vector<Operation> operations() const;
    std::set<std::int64_t> motionGroups() const;

    using DrawModeRecipe = PropertyAnimationRecipe<Operation::DrawMode>;
    // Pairs the i-th of mainLayers with the i-th of secondLayers (ascending)
    // and animates between their draw modes; pairs outside either rendering
    // are skipped. Keyed by position in the main and in the second rendering.
    static std::pair<std::map<std::size_t, DrawModeRecipe>, std::map<std::size_t, DrawModeRecipe>>
    pairedDrawModeRecipes(const std::set<std::size_t> &mainLayers, const std::set<std::size_t> &secondLayers,
                          const SymbolRenderingInfo &mainInput, const std::optional<SymbolRenderingInfo> &secondInput,
                          double duration);

private:
    static std::map<Percentage, int> makeThresholdLookup(const LayerSet &layers);

    LayerSet constructedLayerSet_;
    std::map<Percentage, int> variableColorThresholdLookup_;
};

} // namespace TessaryShared
