/*
 * Implements the enclosure, slash and badge treatments and builds the table that offers them by
 * key. Each treatment turns the per-master positionings into weight maps through the shared
 * helpers and hands them to its own constructor class, which draws the result. Drags are converted
 * by dividing them by a measured size: the border's bounds for an enclosure, the base's advance
 * and cap height for a slash or badge. The table is filled by walking the component descriptors,
 * looking borders up in the font and reading badges through the template reader.
 */
#include "Tessary/symbols/DerivedSymbolTreatment.h"

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/ParsedFont.h"
#include "Tessary/symbols/SymbolComponentDescriptor.h"
#include "TessaryShared/generators/Badge.h"
#include "TessaryShared/generators/BadgeAnnotations.h"
#include "TessaryShared/generators/BadgedSymbolConstructor.h"
#include "TessaryShared/generators/EnclosedSymbolConstructor.h"
#include "TessaryShared/generators/PathMatch.h"
#include "TessaryShared/generators/SlashedSymbolConstructor.h"
#include "TessaryShared/geometry/SymbolOutlines.h"

#include <QFile>

#include <cmath>

// The badge templates, compiled into this component.
static void initBadgeResources()
{
    // The macro declares an external function, so it has to be used outside any namespace, which
    // is why this wrapper stands before Tessary opens. When the resources are linked from a static
    // library, their own initializer may be dropped by the linker; this explicit call keeps them
    // registered.
    Q_INIT_RESOURCE(TessaryBadges);
}

namespace Tessary {

using TessaryShared::MainWeightMap;
using TessaryShared::RenderableSymbol;
using Positioning = DerivedSymbolAdjustments::Positioning;

namespace {

// Splits at every dot and keeps empty parts: "heart.fill" gives "heart" and "fill", and a name
// without dots gives itself. The result holds at least one part, even for an empty name, and the
// naming methods rely on this when they call back() unchecked.
std::vector<std::string> components(const std::string &name)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto dot = name.find('.', start);
        // For the last part dot is npos, so the count is far larger than what remains and substr()
        // stops at the end of the name.
        parts.push_back(name.substr(start, dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

// Undoes components(): the dot goes before every part but the first, so splitting and joining
// gives the same name back.
std::string joined(const std::vector<std::string> &parts)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? "." : "") + parts[i];
    return text;
}

bool endsWith(std::string_view text, std::string_view end)
{
    // The length is compared first because the subtraction is unsigned: a shorter text would wrap
    // around to a huge position and substr() would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Sets the regular master and the tint colour, and leaves the ultralight and black positionings as
// a new DerivedSymbolAdjustments has them. A treatment that wants its own values for those masters
// sets them afterwards, as the stack enclosures do.
DerivedSymbolAdjustments regularOnly(Positioning regular)
{
    DerivedSymbolAdjustments adjustments;
    adjustments.regularPositioning = regular;
    adjustments.multicolorColor = TessaryShared::ColorName::tintColor;
    return adjustments;
}

MainWeightMap<GkPoint> anchorPoints(const DerivedSymbolAdjustments &adjustments)
{
    return adjustments.perMaster<GkPoint>([](const Positioning &p) { return GkPoint{p.xOffset, p.yOffset}; });
}

MainWeightMap<double> scales(const DerivedSymbolAdjustments &adjustments)
{
    return adjustments.perMaster<double>([](const Positioning &p) { return p.scale; });
}

// The translation divided by the measure; (0, 0) when either quotient would
// not be finite, so no drag can store such a value.
GkSize divided(GkSize translation, double width, double height)
{
    // A zero measure gives infinity or NaN here instead of failing, and the check below catches
    // both. One bad quotient discards both axes: (10, 5) over 0 by 20 gives (0, 0), not (0, 0.25).
    const double dx = translation.width / width;
    const double dy = translation.height / height;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return {0, 0};
    return {dx, dy};
}

// Slash and badge: the translation over the base's advance and cap height.
GkSize baseMetricsDelta(GkSize translation, const RenderableSymbol &base,
                        const TessaryShared::SymbolRenderingMetrics &metrics)
{
    // The path has to be taken at the same metrics the drag was measured at, so that the size
    // cancels out: 10 points over an advance of 40 is 0.25, and so is 20 points over 80 at twice
    // the size.
    const auto path = base.symbolPath(metrics);
    if (!path)
        return {0, 0};
    return divided(translation, path->advance(), path->capHeight());
}

std::string label(std::string_view text, const char *comment)
{
    return localized(text, comment);
}

const char *const multicolorComment = "picker label for choosing the color of a symbol component in multicolor";
const char *const xOffsetComment = "slider label for the x offset of a symbol component";
const char *const yOffsetComment = "slider label for the y offset of a symbol component";

// The editor shows the controls that have an entry in this map, so a key left out hides its
// control. These four are common to the three treatments; the enclosure adds scale and weight, the
// slash adds scale under the title "Length", and the badge adds nothing.
DerivedSymbolTreatment::ControlLabels commonLabels(std::string title, const char *titleComment)
{
    return {{DerivedSymbolControlsKey::title, label(title, titleComment)},
            {DerivedSymbolControlsKey::multicolorColor, label("Multicolor", multicolorComment)},
            {DerivedSymbolControlsKey::xOffset, label("X Offset", xOffsetComment)},
            {DerivedSymbolControlsKey::yOffset, label("Y Offset", yOffsetComment)}};
}

} // namespace

// --- Enclosure -------------------------------------------------------------------

SymbolEnclosure::SymbolEnclosure(DerivedSymbolTreatmentKey key, std::shared_ptr<const RenderableSymbol> borderSymbol,
                                 std::string suffix, TessaryShared::Enclosure enclosure, bool isEnclosureFilled)
    : DerivedSymbolTreatment(std::move(key)), borderSymbol_(std::move(borderSymbol)), suffix_(std::move(suffix)),
      enclosure_(std::move(enclosure)), isEnclosureFilled_(isEnclosureFilled)
{
}

std::string SymbolEnclosure::makeDerivedSymbolName(const std::string &from) const
{
    std::vector<std::string> parts = components(from);
    // A final "fill" describes the base and gives way to the enclosure's suffix: with the suffix
    // "circle", both "heart" and "heart.fill" become "heart.circle". A "fill" elsewhere in the
    // name stays.
    if (parts.back() == "fill")
        parts.pop_back();
    return joined(parts) + "." + suffix_;
}

// The base is ignored, since the drag is measured against the border symbol. A drag of 10 points
// across a border 40 points wide moves the offset by 0.25. Without a border, a path or a glyph
// there is nothing to measure, and the drag has no effect.
GkSize SymbolEnclosure::adjustmentDelta(GkSize for_, const RenderableSymbol &,
                                        const TessaryShared::SymbolRenderingMetrics &metrics) const
{
    if (!borderSymbol_)
        return {0, 0};
    const auto path = borderSymbol_->symbolPath(metrics);
    if (!path)
        return {0, 0};
    const auto glyph = TessaryShared::vxlGlyph(*path, metrics.pointSize);
    if (!glyph)
        return {0, 0};
    const GkRect bounds = TessaryShared::symbolBoundsRect(*glyph);
    return divided(for_, bounds.size.width, bounds.size.height);
}

// Of the three treatments this is the one that passes on the weight compensation, matching the
// weight control its labels offer.
std::shared_ptr<TessaryShared::SVGSymbol>
SymbolEnclosure::makeTreatedSymbol(const std::shared_ptr<const RenderableSymbol> &withBase,
                                   const DerivedSymbolAdjustments &adjustments) const
{
    const TessaryShared::EnclosedSymbolConstructor constructor(
        withBase, enclosure_, isEnclosureFilled_, borderSymbol_, anchorPoints(adjustments), scales(adjustments),
        adjustments.perMaster<double>([](const Positioning &p) { return p.weightCompensationOffset; }),
        adjustments.multicolorColor);
    return constructor.makeSymbol();
}

DerivedSymbolAdjustments SymbolEnclosure::defaultAdjustments(const RenderableSymbol &) const
{
    // The stack test comes before the prefix tests, so a suffix that also begins with one of the
    // shapes below still gets the stack's values. Stacks are also the one case here with separate
    // values for ultralight and black.
    if (endsWith(suffix_, "stack") || endsWith(suffix_, "stack.fill")) {
        DerivedSymbolAdjustments adjustments = regularOnly({0.5, 0.65, 0.5, 0});
        adjustments.ultralightPositioning = Positioning{0.5, 0.62, 0.5, 0};
        adjustments.blackPositioning = Positioning{0.5, 0.69, 0.4, 0};
        return adjustments;
    }
    // Testing the beginning lets one line serve the variants of a shape: "triangle" and
    // "triangle.fill" get the same defaults.
    if (suffix_.starts_with("bubble"))
        return regularOnly({0.5, 0.42, 0.5, 0});
    if (suffix_.starts_with("pentagon"))
        return regularOnly({0.5, 0.55, 0.5, 0});
    if (suffix_.starts_with("triangle"))
        return regularOnly({0.5, 0.62, 0.4, 0});
    return regularOnly({0.5, 0.5, 0.5, 0});
}

DerivedSymbolTreatment::ControlLabels SymbolEnclosure::localizedControlLabels() const
{
    ControlLabels labels =
        commonLabels("Enclosed Symbol", "sidebar title for the symbol enclosed within a symbol component");
    labels[DerivedSymbolControlsKey::scale] = label("Scale", "slider label for the scale of a symbol component");
    labels[DerivedSymbolControlsKey::weight] =
        label("Weight", "slider label for weight compensation offset of a symbol component");
    return labels;
}

// --- Slash -------------------------------------------------------------------------

SlashTreatment::SlashTreatment() : DerivedSymbolTreatment("slash") {}

std::string SlashTreatment::makeDerivedSymbolName(const std::string &from) const
{
    std::vector<std::string> parts = components(from);
    // The slash goes before a final "fill", which stays last: "heart.fill" becomes
    // "heart.slash.fill", while "heart" becomes "heart.slash".
    if (parts.back() == "fill") {
        parts.back() = "slash";
        parts.push_back("fill");
    } else {
        parts.push_back("slash");
    }
    return joined(parts);
}

GkSize SlashTreatment::adjustmentDelta(GkSize for_, const RenderableSymbol &base,
                                       const TessaryShared::SymbolRenderingMetrics &metrics) const
{
    return baseMetricsDelta(for_, base, metrics);
}

// The scale passed here is what the editor calls the slash's length. The weight compensation is
// not used, and the labels offer no control for it.
std::shared_ptr<TessaryShared::SVGSymbol>
SlashTreatment::makeTreatedSymbol(const std::shared_ptr<const RenderableSymbol> &withBase,
                                  const DerivedSymbolAdjustments &adjustments) const
{
    const TessaryShared::SlashedSymbolConstructor constructor(withBase, anchorPoints(adjustments), scales(adjustments),
                                                              adjustments.multicolorColor, std::nullopt);
    return constructor.makeSymbol();
}

DerivedSymbolAdjustments SlashTreatment::defaultAdjustments(const RenderableSymbol &) const
{
    return regularOnly({0.5, 0.5, 1.0, 0});
}

DerivedSymbolTreatment::ControlLabels SlashTreatment::localizedControlLabels() const
{
    ControlLabels labels = commonLabels("Slash", "sidebar title for the slash applied by a symbol component");
    labels[DerivedSymbolControlsKey::scale] =
        label("Length", "slider label for the length of a slash applied by a symbol component");
    return labels;
}

// --- Badge -------------------------------------------------------------------------

BadgeTreatment::ReadingError::ReadingError(std::string key)
    : Tessary::Error("noBadgeTreatmentSVG: " + key), key_(std::move(key))
{
}

std::optional<std::string> badgeTemplateData(const std::string &badgeName)
{
    // A local static is initialized once, on the first call, even when several threads arrive
    // together, so the resources are registered before the first file is opened.
    static const bool registered = (initBadgeResources(), true);
    (void)registered;
    // The whole badge key is the file name: "badge.plus" is looked for at
    // ":/Tessary/badges/badge.plus.svg".
    QFile file(QStringLiteral(":/Tessary/badges/") + QString::fromStdString(badgeName) + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

namespace {

// A badge template that brings no layers of its own gets a badge's usual
// ones: its largest subpath erases the base around the badge, the next ones
// form the platter, and what lies on the platter is cut out of it. Without
// layers the badged symbol would draw none of the badge's subpaths.
std::shared_ptr<const RenderableSymbol> withBadgeLayers(std::shared_ptr<TessaryShared::SVGSymbol> symbol,
                                                        const std::string &badgeName)
{
    // A null symbol is passed through as it is, and a template with its own layers keeps them
    // untouched.
    if (!symbol || !symbol->annotation().layerTree.identifiedLayers().empty())
        return symbol;
    const std::optional<TessaryShared::SubpathsByIndex> subpaths = TessaryShared::referenceSubpaths(*symbol);
    const std::optional<TessaryShared::SymbolPath> path =
        symbol->symbolPath(TessaryShared::SymbolRenderingMetrics::defaultValue);
    if (!subpaths || !path)
        return symbol;
    // A badge that is not among the known ones is described by its name and plain defaults, so its
    // subpaths can still be sorted into layers.
    const TessaryShared::Badge badge = TessaryShared::Badge::known(badgeName).value_or(
        TessaryShared::Badge{badgeName, 1, TessaryShared::ColorName::tintColor, {}, std::nullopt, std::nullopt});
    TessaryShared::SubpathIndexSet all;
    for (const auto &[index, subpath] : *subpaths)
        all.insert(index);
    // A badge of one subpath is all platter.
    const TessaryShared::BadgeSubpathIndices indices =
        TessaryShared::detectBadge(*path, badge, all, true).value_or(TessaryShared::BadgeSubpathIndices{{}, all, {}});
    // The layers are added to a copy of the annotation, and a new symbol is built around it and
    // the same outlines below; the symbol passed in is not changed.
    TessaryShared::UnifiedSymbolAnnotation annotation = symbol->annotation();
    TessaryShared::AnnotationComponents layers = badge.layerComponents(indices);
    if (indices.eraser.empty())
        layers.erase(layers.begin()); // the eraser's, first, would hold nothing
    TessaryShared::append(annotation, std::nullopt, layers);
    return std::make_shared<TessaryShared::SVGSymbol>(symbol->vxlSymbol(), std::move(annotation),
                                                      TessaryShared::SVGSymbol::DrawAttachments{},
                                                      TessaryShared::SVGSymbol::ClipStrokeIndices{},
                                                      TessaryShared::SVGSymbol::EnableVariableDraw{});
}

// Both kinds of failure leave as exceptions: ReadingError when the reader has no data, and
// whatever the SVG parser throws when the data is malformed. makeBuiltInTreatments() catches them
// and leaves that badge out.
std::shared_ptr<const RenderableSymbol> readBadge(const std::string &badgeName,
                                                  const BadgeTemplateReader &readTemplate = badgeTemplateData)
{
    const auto data = readTemplate(badgeName);
    if (!data)
        throw BadgeTreatment::ReadingError(badgeName);
    return withBadgeLayers(TessaryShared::SVGSymbol::fromSVGData(*data), badgeName);
}

} // namespace

BadgeTreatment::BadgeTreatment(const std::string &badgeName) : BadgeTreatment(badgeName, readBadge(badgeName)) {}

BadgeTreatment::BadgeTreatment(const std::string &badgeName, std::shared_ptr<const RenderableSymbol> badgeSymbol)
    : DerivedSymbolTreatment(badgeName), suffix_(badgeName), badgeSymbol_(std::move(badgeSymbol))
{
}

bool BadgeTreatment::useBadgeVariableColorOrder() const
{
    return key() == "badge.waveform" || key() == "badge.wifi";
}

// Unlike an enclosure, a badge leaves the base's "fill" in place: "heart.fill" with "badge.plus"
// becomes "heart.fill.badge.plus".
std::string BadgeTreatment::makeDerivedSymbolName(const std::string &from) const
{
    return from + "." + suffix_;
}

GkSize BadgeTreatment::adjustmentDelta(GkSize for_, const RenderableSymbol &base,
                                       const TessaryShared::SymbolRenderingMetrics &metrics) const
{
    return baseMetricsDelta(for_, base, metrics);
}

// The constructor gets anchor points but no scales, so changing the scale in the adjustments has
// no effect on a badge; its labels offer no such control either.
std::shared_ptr<TessaryShared::SVGSymbol>
BadgeTreatment::makeTreatedSymbol(const std::shared_ptr<const RenderableSymbol> &withBase,
                                  const DerivedSymbolAdjustments &adjustments) const
{
    const TessaryShared::BadgedSymbolConstructor constructor(withBase, suffix_, useBadgeVariableColorOrder(),
                                                             badgeSymbol_, anchorPoints(adjustments),
                                                             adjustments.multicolorColor, std::nullopt);
    return constructor.makeSymbol();
}

DerivedSymbolAdjustments BadgeTreatment::defaultAdjustments(const RenderableSymbol &) const
{
    return regularOnly({0.9, 0.9, 1.0, 0});
}

DerivedSymbolTreatment::ControlLabels BadgeTreatment::localizedControlLabels() const
{
    return commonLabels("Badge", "sidebar title for the badge applied by a symbol component");
}

// --- The built-in table ---------------------------------------------------------

std::map<DerivedSymbolTreatmentKey, std::shared_ptr<const DerivedSymbolTreatment>>
makeBuiltInTreatments(const SymbolProvider &font, const BadgeTemplateReader &readTemplate)
{
    using Case = SymbolComponentDescriptor::Treatment::Case;
    std::map<DerivedSymbolTreatmentKey, std::shared_ptr<const DerivedSymbolTreatment>> table;
    const SymbolsByName &byName = font.allSymbolsByName();
    for (const SymbolComponentDescriptor &descriptor : SymbolComponentDescriptor::allDescriptors()) {
        switch (descriptor.treatment.kind) {
        case Case::enclosure:
        case Case::filledEnclosure: {
            // The descriptor's key doubles as the name of the border symbol in the font. When the
            // font has no such symbol, the break leaves the switch and the loop goes on with the
            // next descriptor.
            const auto found = byName.find(descriptor.key);
            if (found == byName.end() || !found->second)
                break;
            TskSymbolPtr border = found->second;
            // A border with a private scalar is replaced by the composite symbol listed under that
            // scalar; without such an entry the symbol found by name is kept.
            if (const auto scalar = border->privateScalar()) {
                const auto composite = font.compositeSymbolsByPrivateScalar().find(*scalar);
                if (composite != font.compositeSymbolsByPrivateScalar().end() && composite->second)
                    border = composite->second;
            }
            // The key is passed twice, as the treatment's key and as the suffix for names, so
            // "circle.fill" turns "heart" into "heart.circle.fill".
            table[descriptor.key] = std::make_shared<SymbolEnclosure>(
                descriptor.key, border, descriptor.key, descriptor.treatment.enclosure,
                descriptor.treatment.kind == Case::filledEnclosure);
            break;
        }
        case Case::badge:
            try {
                auto badge =
                    std::make_shared<const BadgeTreatment>(descriptor.key, readBadge(descriptor.key, readTemplate));
                // Both keys share one object, so the treatment found under "badge.gearshape.fill"
                // still reports "badge.gearshape" as its key and adds that suffix to names. This
                // has to happen before the move below, which empties badge.
                if (descriptor.key == "badge.gearshape")
                    table["badge.gearshape.fill"] = badge;
                table[descriptor.key] = std::move(badge);
            } catch (const std::exception &) {
                // A badge whose template is missing or unreadable is not offered.
            }
            break;
        case Case::slash:
            table[descriptor.key] = std::make_shared<SlashTreatment>();
            break;
        }
    }
    return table;
}

} // namespace Tessary
