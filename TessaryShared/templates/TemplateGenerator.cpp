/*
 * Turns a symbol into the text of an SVG template and prepares the settings for previewing one.
 * For production intent, writing works on a copy of the symbol: it exports the annotation's
 * layers, draw guides, animation defaults and rotation anchors into that copy, then encodes it
 * with the font group. For other intents the copy is encoded unchanged with an empty layer tree.
 * Writing to disk wraps the same path and reports stream failures as a filesystem error. The
 * preview side takes a snapshot and chooses a rendering mode and colours that suit the export
 * configuration.
 */
#include "TessaryShared/templates/TemplateGenerator.h"

#include "TessaryShared/templates/DrawTemplateExport.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include "VexillaLib/templates/SymbolTemplate.h"

#include <array>
#include <fstream>
#include <functional>
#include <system_error>
#include <utility>

namespace TessaryShared {

namespace fs = std::filesystem;
using VexillaLib::Symbol;
using VexillaLib::Template;

// MARK: - Font symbols

TemplateWritableFontSymbol::TemplateWritableFontSymbol(FontSymbol symbol)
    : symbol_(std::move(symbol)),
      fontGroup_(symbol_.fontGroup ? std::make_shared<const VexillaLib::FontGroup>(*symbol_.fontGroup) : nullptr)
{
}

// MARK: - Export configuration

bool operator==(const TemplateExportConfiguration &a, const TemplateExportConfiguration &b)
{
    if (a.kind_ != b.kind_)
        return false;
    // Only the field that belongs to the kind counts: two design configurations with different
    // versions are equal if their variable flags match. hashValue() has to pick its field the same
    // way, or equal configurations would hash differently.
    return a.kind_ == TemplateExportConfiguration::Kind::design ? a.isVariable_ == b.isVariable_
                                                                : a.version_ == b.version_;
}

std::size_t TemplateExportConfiguration::hashValue() const
{
    // The kind is hashed as well, so a design and a deliverable configuration start from different
    // inputs before their own field is mixed in.
    std::size_t seed = std::hash<int>{}(kind_ == Kind::design ? 0 : 1);
    const std::size_t value = kind_ == Kind::design ? std::hash<bool>{}(isVariable_)
                                                    : std::hash<float>{}(version_.rawValue());
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// MARK: - Written templates

std::string WrittenTemplate::suggestedFileName() const
{
    return VexillaLib::safeTemplateFileName(symbolName.value_or("")) + ".svg";
}

// MARK: - Writable templates

namespace {

// Picks the richest mode the layers call for. Design exports and deliverables below 3.0 are always
// monochrome; otherwise multicolor is tested over all layers before hierarchical, so one coloured
// layer wins over any number of secondary ones.
RenderingModel::Mode previewMode(const RenderableSymbolSnapshot &snapshot, const TemplateExportConfiguration &config)
{
    if (config.kind() != TemplateExportConfiguration::Kind::deliverable ||
        config.version() < Template::Version::version_3_0)
        return RenderingModel::Mode::monochrome;
    const UnifiedSymbolAnnotation annotation = snapshot.renderingAnnotation().value_or(UnifiedSymbolAnnotation());
    const ConstructedLayerSet<DeliverableLayerInfo> deliverables = annotation.makeDeliverables();
    for (const auto &layer : deliverables.layers) {
        const auto &multicolor = layer.info.multicolor;
        // Hidden layers and plain tint at full opacity do not call for multicolor. A tint layer at
        // opacity 50 does, as does any other visible colour.
        if (multicolor && multicolor->colorName != ColorName::hidden &&
            (multicolor->colorName != ColorName::tintColor ||
             multicolor->sharedRenderingInfo.opacity.intValue() != 100))
            return RenderingModel::Mode::multicolor;
    }
    // Reached only when no layer needs multicolor. If every hierarchical level present is primary,
    // the result is monochrome.
    for (const auto &layer : deliverables.layers)
        if (layer.info.hierarchical && layer.info.hierarchical->level != HierarchyLevel::primary)
            return RenderingModel::Mode::hierarchical;
    return RenderingModel::Mode::monochrome;
}

UserColor previewColor(const ColorName &name)
{
    return UserColor(name, 1, std::nullopt, ColorName::defaultSymbolBackground);
}

} // namespace

WritableTemplate::WritableTemplate(const RenderableSymbol &symbol, TemplateExportConfiguration exportConfiguration)
    : snapshot(symbol.snapshot()), exportConfiguration(exportConfiguration)
{
    // Read from the snapshot rather than from the symbol, so this set and the previewed outlines
    // describe the same state.
    for (const Symbol::Configuration &c : snapshot.outlines().vxlSymbol().populatedConfigurations())
        populatedConfigs.insert(c);

    // The mode has to be set before the primary colour, which is chosen from it: blue for
    // multicolor, the label colour otherwise.
    symbolRenderer.mode = previewMode(snapshot, exportConfiguration);
    symbolRenderer.primaryColor = previewColor(symbolRenderer.mode == RenderingModel::Mode::multicolor
                                                   ? ColorName::systemBlueColor
                                                   : ColorName::labelColor);
    symbolRenderer.secondaryColor = previewColor(ColorName::tintColor);
    symbolRenderer.tertiaryColor = std::nullopt;
    symbolRenderer.defaultSystemAppearanceMode = std::nullopt;
    symbolRenderer.backgroundColor = previewColor(ColorName::defaultSymbolBackground);
    symbolRenderer.isVariableColorEnabled = false;
    symbolRenderer.variableColorThreshold = Percentage::oneHundred;
    symbolRenderer.variableMode = VariableMode::default_;
    symbolRenderer.showGradients = false;
}

// True for a configuration the symbol does not populate, but only where the export covers such
// gaps: variable designs, and deliverables above 2.1. A static design or a 2.1 deliverable gives
// false for every configuration.
bool WritableTemplate::useGhostOpacity(const Symbol::Configuration &configuration) const
{
    if (exportConfiguration.kind() == TemplateExportConfiguration::Kind::design) {
        if (!exportConfiguration.isVariable())
            return false;
    } else if (exportConfiguration.version() <= Template::Version::version_2_1) {
        return false;
    }
    return !populatedConfigs.contains(configuration);
}

// MARK: - Generator

void TemplateGenerator::applyWiggleDirection(VexillaLib::SymbolDefaults &defaults,
                                             const std::optional<WiggleDirection> &direction,
                                             const std::optional<std::int64_t> &customAngle, bool isRightToLeft)
{
    // With no preferred direction, the style and angle already in the defaults stay as they are.
    if (!direction)
        return;
    using VexillaLib::WiggleStyle;
    // Sets the style in every case but the angle only when one is given. A custom direction
    // without an angle therefore becomes linear and keeps the angle the defaults already held.
    auto linear = [&](std::optional<double> angle) {
        defaults.wiggleStyle = WiggleStyle::linear;
        if (angle)
            defaults.wiggleAngle = *angle;
    };
    switch (*direction) {
    // In the four fixed directions right is 0, down 90, left 180 and up 270, so angles grow
    // clockwise as seen on screen.
    case WiggleDirection::up: linear(270); break;
    case WiggleDirection::down: linear(90); break;
    case WiggleDirection::left: linear(180); break;
    case WiggleDirection::right: linear(0); break;
    case WiggleDirection::forward: linear(isRightToLeft ? 0 : 180); break;
    case WiggleDirection::backward: linear(isRightToLeft ? 180 : 0); break;
    case WiggleDirection::clockwise: defaults.wiggleStyle = WiggleStyle::clockwise; break;
    case WiggleDirection::counterclockwise: defaults.wiggleStyle = WiggleStyle::counterClockwise; break;
    case WiggleDirection::custom:
        linear(customAngle ? std::optional<double>(static_cast<double>(*customAngle)) : std::nullopt);
        break;
    }
}

void TemplateGenerator::applyAnimationDefaults(VexillaLib::SymbolDefaults &defaults,
                                               const UnifiedSymbolAnnotation &annotation, bool isRightToLeft)
{
    // The optional settings here overwrite a default only when they are set; an unset one leaves
    // the value that came with the copied symbol.
    if (annotation.variableColorGaplessLooping)
        defaults.variableColorIsContinuous = *annotation.variableColorGaplessLooping;
    if (annotation.preferredRotationDirection)
        defaults.rotatesClockwise = *annotation.preferredRotationDirection == RotationDirection::clockwise;
    applyWiggleDirection(defaults, annotation.preferredWiggleDirection, annotation.customWiggleAngle, isRightToLeft);

    const bool anyVariableDraw =
        annotation.layerTree.containsInfo([](const UnifiedLayerInfo &info) { return info.enableVariableDraw; });
    const bool anyAutovariable =
        annotation.layerTree.containsInfo([](const UnifiedLayerInfo &info) { return info.useAutovariable; });
    using VexillaLib::VariableValueMode;
    // The layers decide when they agree on one kind. If some use variable draw and others
    // autovariable, or none uses either, the annotation's own choice applies, and without that the
    // existing default stays.
    if (anyVariableDraw && !anyAutovariable) {
        defaults.variableValueMode = VariableValueMode::draw;
    } else if (anyAutovariable && !anyVariableDraw) {
        defaults.variableValueMode = VariableValueMode::color;
    } else if (annotation.defaultVariableRendering) {
        defaults.variableValueMode = *annotation.defaultVariableRendering == VariableMode::draw
                                         ? VariableValueMode::draw
                                         : VariableValueMode::color;
    }

    // Unlike the settings above, this one is assigned every time, so an order other than back to
    // front clears a flag the symbol came with.
    defaults.drawReversesMotionGroups =
        annotation.variableColorOrder == UnifiedSymbolAnnotation::VariableColorOrder::backToFront;
}

// Undoes the normalisation done in the SVGSymbol constructor, with points in the same order:
// ultralight, regular, black. Surplus points are ignored, and masters beyond the end of a short
// list keep their anchors.
void TemplateGenerator::applyRotationAnchors(VexillaLib::SimpleSymbol &symbol, const std::vector<GkPoint> &points)
{
    const std::array<Symbol::Weight, 3> weights{Symbol::Weight::ultralight, Symbol::Weight::regular,
                                                Symbol::Weight::black};
    for (std::size_t m = 0; m < weights.size() && m < points.size(); ++m) {
        const Symbol::Configuration config(Symbol::Scale::small, weights[m]);
        // This is a copy of the glyph, so the new anchor takes effect only once
        // setRepresentation() puts it back. A weight with no glyph is skipped without shifting the
        // points of the others.
        std::optional<VexillaLib::Glyph> glyph = symbol.representation(config, false, 1, 0);
        if (!glyph)
            continue;
        const GkPoint &p = points[m];
        // With advance 200 and point size 100, the point (0.25, 0.5) becomes the anchor (50,
        // 35.2294921875). The 1 - y turns the axis upward again.
        glyph->setRotateAnchor(VexillaLib::Anchor(glyph->xAdvance() * p.x,
                                                  (1 - p.y) * templateCapHeightFactor * glyph->pointSize()));
        symbol.setRepresentation(std::move(glyph), config);
    }
}

WrittenTemplate TemplateGenerator::writtenTemplate(const TemplateWritableSymbol &symbol,
                                                   const std::optional<std::string> &name) const
{
    // The generator's own version serves unless a production annotation names one that
    // fromIntValue() recognises; an unrecognised number is passed over silently.
    Template::Version compatibilityVersion = version;
    const SymbolOutlines outlines = symbol.outlines();
    // Defaults, keyframes and anchors are written into this copy, which leaves the symbol's own
    // outlines unchanged.
    VexillaLib::SimpleSymbol copy = outlines.vxlSymbol();
    VexillaLib::LayerTree coreTree = VexillaLib::LayerTree::empty();

    if (intent == Intent::production) {
        if (const std::optional<UnifiedSymbolAnnotation> annotation = symbol.renderingAnnotation()) {
            if (annotation->compatibilityVersion)
                if (auto chosen = Template::Version::fromIntValue(*annotation->compatibilityVersion))
                    compatibilityVersion = *chosen;

            // Paths and ties are made together and both feed the layer tree, so the tree,
            // attachment records and keyframes applied below all stem from one export.
            const DrawTemplateExport::ExportablePathsAndTies exportable =
                DrawTemplateExport::makeExportablePathsAndTies(outlines, *annotation);
            ExportableLayerTree exported = makeExportableLayerTree(*annotation, exportable.paths, exportable.ties);
            // Only the tree is moved out; the attachment data and keyframes of the same result are
            // still read below.
            coreTree = std::move(exported.tree);

            applyAnimationDefaults(copy.defaults, *annotation, symbol.isRightToLeft());
            copy.apply(exported.drawAttachmentData);
            copy.apply(exported.clipStrokeKeyframes);
            // Runs after both apply() calls and reads its glyphs from the copy, so the glyphs it
            // puts back are the ones those calls left.
            if (annotation->rotationAnchorPoints)
                applyRotationAnchors(copy, *annotation->rotationAnchorPoints);
        }
    }

    // The font group is required for every intent, and encoding is not attempted without it.
    const std::shared_ptr<const VexillaLib::FontGroup> fontGroup = symbol.templateFontGroup();
    if (!fontGroup)
        throw FontsUnavailableError::missingFonts();

    const VexillaLib::SymbolTemplate symbolTemplate = VexillaLib::SymbolTemplate::fromSymbol(Symbol(std::move(copy)));
    // The written version and the compatibility version are separate: an annotation can change the
    // second but never the first. The minimum setup is enforced unless the symbol answers true to
    // having a concrete source.
    const Template::WritingOptions options(version, compatibilityVersion, fontGroup, std::move(coreTree), setup,
                                           std::nullopt,
                                           /*enforceMinimumSetup*/ symbol.hasConcreteSourceForTemplate() != true,
                                           /*verboseNodes*/ false, /*minified*/ false, /*rounded*/ false,
                                           /*includePreviewClasses*/ true, /*includeTransforms*/ true,
                                           /*allowPathClipping*/ false);
    return WrittenTemplate{name, symbolTemplate.encode(options)};
}

void TemplateGenerator::writeTemplate(const TemplateWritableSymbol &symbol, const fs::path &to) const
{
    // The whole text is produced before the file is opened, because opening truncates it. If
    // generation throws, an existing file at that path is untouched.
    const WrittenTemplate written = writtenTemplate(symbol, std::nullopt);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(written.data.data(), static_cast<std::streamsize>(written.data.size()));
    // Closing flushes buffered bytes, which can fail even after a successful write. Doing it
    // before the last test lets that one test cover opening, writing and flushing.
    if (out)
        out.close();
    if (!out)
        throw fs::filesystem_error("could not write the template", to, std::make_error_code(std::errc::io_error));
}

WritableTemplate TemplateGenerator::writableTemplate(const TemplateWritableSymbol &symbol) const
{
    // Production gives a deliverable of this version. Otherwise the design counts as variable only
    // if a setup is given and equals the variable one; an unset setup means static.
    const TemplateExportConfiguration configuration =
        intent == Intent::production
            ? TemplateExportConfiguration::deliverable(version)
            : TemplateExportConfiguration::design(setup && *setup == Template::Setup::variable());
    return WritableTemplate(symbol, configuration);
}

} // namespace TessaryShared
