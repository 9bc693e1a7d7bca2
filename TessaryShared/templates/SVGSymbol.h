// A renderable symbol made from an SVG symbol template or from a core symbol:
// custom symbols drawn from imported templates and the derived symbols built
// from a core symbol. Complete when constructed; never changes afterwards.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/geometry/SharedError.h"
#include "TessaryShared/geometry/SymbolOutlines.h"
#include "TessaryShared/renderable/RenderableSymbol.h"

#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/paths/ClipStrokeAttachment.h"
#include "VexillaLib/paths/SubpathInfo.h"
#include "VexillaLib/symbols/SimpleSymbol.h"

#include "platform/support/Uuid.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace VexillaLib {
class SymbolTemplate;
}

namespace TessaryShared {

// Anchors and cap heights of core glyphs: the cap height is this fraction of
// the point size (1443 / 2048).
inline constexpr double templateCapHeightFactor = 0.70458984375;

class SVGSymbol : public RenderableSymbol {
public:
    class TemplateError : public TessaryShared::Error {
    public:
        enum class Case { unexpectedCompoundSymbol };

        static TemplateError unexpectedCompoundSymbol() { return TemplateError(Case::unexpectedCompoundSymbol); }
        Case kind() const { return case_; }
        std::optional<std::string> userDescription() const override
        {
            return "The template holds a symbol made of several symbols.";
        }

        friend bool operator==(const TemplateError &a, const TemplateError &b) { return a.case_ == b.case_; }

    private:
        explicit TemplateError(Case c) : TessaryShared::Error("unexpectedCompoundSymbol"), case_(c) {}
        Case case_;
    };

    // Side tables keyed by layer position: the position of a layer among the
    // annotation's identified layers (depth first from the root).
    using DrawAttachments = std::map<std::size_t, std::vector<VexillaLib::PathTypes::ClipStrokeAttachment>>;
    using ClipStrokeIndices = std::map<std::size_t, std::set<VexillaLib::SubpathInfo>>;
    using EnableVariableDraw = std::map<std::size_t, bool>;

    // Throw the template reader's errors unchanged (an unreadable file is
    // one it cannot decode), and TemplateError.
    static std::shared_ptr<SVGSymbol> fromSVGData(std::string_view svgData);
    static std::shared_ptr<SVGSymbol> fromSVGFile(const std::filesystem::path &svgURL);

    // Cannot fail.
    SVGSymbol(VexillaLib::SimpleSymbol vxlSymbol, UnifiedSymbolAnnotation annotation,
              const DrawAttachments &drawAttachments, const ClipStrokeIndices &clipStrokeIndices,
              const EnableVariableDraw &enableVariableDraw);

    const Platform::Uuid &id() const { return id_; }
    const UnifiedSymbolAnnotation &annotation() const { return annotation_; }
    virtual const VexillaLib::SimpleSymbol &vxlSymbol() const { return outlines_.vxlSymbol(); }

    SymbolOutlines outlines() const override { return outlines_; }
    // Always present.
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override { return annotation_; }
    std::optional<RenderingMode> defaultRenderingMode() const override { return std::nullopt; }
    std::shared_ptr<DrawCache> drawCache() const override { return drawDataCache_; }

    // The side tables of a core layer tree, by position among its top-level
    // nodes: a nested tree gets no entry; a layer its monochrome draw
    // attachments, its referenced subpaths, and whether its monochrome info
    // has a variable-draw range.
    struct SideTables {
        DrawAttachments drawAttachments;
        ClipStrokeIndices clipStrokeIndices;
        EnableVariableDraw enableVariableDraw;
    };
    static SideTables sideTables(const VexillaLib::LayerTree &tree);

private:
    static std::shared_ptr<SVGSymbol> fromTemplate(const VexillaLib::SymbolTemplate &symbolTemplate);

    Platform::Uuid id_;
    SymbolOutlines outlines_;
    UnifiedSymbolAnnotation annotation_;
    std::shared_ptr<DrawCache> drawDataCache_;
};

} // namespace TessaryShared
