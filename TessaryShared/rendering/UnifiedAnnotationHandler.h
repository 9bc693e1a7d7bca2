// The editing rules of one rendering mode: which control the layer form shows,
// the colours the multicolor picker offers, whether the advanced options show,
// and the few questions the layer list asks of an annotation (the
// compatibility error, a new layer's info, how a shape-group member enters its
// shape). The rendering model makes one for its mode.
#pragma once

#include "TessaryShared/annotation/ConstructedShape.h"
#include "TessaryShared/annotation/LayerTreeEdits.h"
#include "TessaryShared/renderinginfo/ColorName.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TessaryShared {

class ColorNameMapperProtocol;

// A problem the list shows in place of the outline.
struct EditorError {
    std::string description;
    std::optional<std::string> recoverySuggestion;
    friend bool operator==(const EditorError &, const EditorError &) = default;
};

class UnifiedAnnotationHandler {
public:
    enum class ControlsMode { monochrome, hierarchical, multicolor };

    UnifiedAnnotationHandler(ControlsMode controlsMode, std::vector<ColorName> selectableColorNames,
                             std::shared_ptr<const ColorNameMapperProtocol> colorNameMapper,
                             bool showAdvancedOptions, std::function<void()> resetOverriddenTieAction = {});

    ControlsMode controlsMode() const { return controlsMode_; }
    const std::vector<ColorName> &selectableColorNames() const { return selectableColorNames_; }
    const std::shared_ptr<const ColorNameMapperProtocol> &colorNameMapper() const { return colorNameMapper_; }
    bool showAdvancedOptions() const { return showAdvancedOptions_; }
    void setShowAdvancedOptions(bool show) { showAdvancedOptions_ = show; }
    const std::function<void()> &resetOverriddenTieAction() const { return resetOverriddenTieAction_; }
    void setResetOverriddenTieAction(std::function<void()> action) { resetOverriddenTieAction_ = std::move(action); }

    // Monochrome layers of an annotation made for a release before 4 cannot
    // be edited.
    std::optional<EditorError> error(const UnifiedSymbolAnnotation &annotation) const;
    UnifiedLayerInfo newLayerInfo(const UnifiedLayerTree &tree) const { return TessaryShared::newLayerInfo(tree); }
    // The layer list's row height, in points.
    static constexpr int listRowHeight = 80;
    static LayerSet<UnifiedLayerInfo> defaultLayerSet(const SubpathIndexSet &allSubpathIndices);
    bool isLayerSetEmpty(const UnifiedLayerTree &tree) const { return TessaryShared::isLayerSetEmpty(tree); }
    // Subtract for an erasing member, add for the others.
    static ShapeConstructorAction resolveShapeGroupBehavior(const UnifiedLayerInfo &info);

    // The entries of the multicolor picker, in order: the selectable names,
    // the high-legibility gradient when advanced, then "custom" (empty name),
    // "erase" and "hidden".
    std::vector<ColorName> colorPickerEntries() const;

private:
    ControlsMode controlsMode_;
    std::vector<ColorName> selectableColorNames_;
    std::shared_ptr<const ColorNameMapperProtocol> colorNameMapper_;
    bool showAdvancedOptions_;
    std::function<void()> resetOverriddenTieAction_;
};

// The message of the compatibility error, with the version filled in.
std::string monochromeUnavailableMessage(std::int64_t version);

} // namespace TessaryShared
