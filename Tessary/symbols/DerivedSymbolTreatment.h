// Treatments turn a base symbol into a derived symbol: an enclosure drawn
// around it, a slash across it, or a badge beside it. A treatment names the
// result, supplies the default adjustments, builds the derived symbol through
// the shared derived-symbol constructors, names the controls the component
// editor shows, and converts drags on the canvas into positioning units.
//
// The built-in treatments are made once per window from the list of symbol
// components and kept in the custom symbol manager's table.
#pragma once

#include "Tessary/symbols/ApplicationError.h"
#include "Tessary/symbols/CustomSymbolRecords.h"
#include "TessaryShared/generators/Enclosure.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/templates/SVGSymbol.h"
#include "platform/geometry/GkPath.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace Tessary {

class CustomSymbolManager;
class SymbolProvider;

// The controls of the component editor.
enum class DerivedSymbolControlsKey { title, xOffset, yOffset, scale, weight, multicolorColor };

class DerivedSymbolTreatment {
public:
    using ControlLabels = std::map<DerivedSymbolControlsKey, std::string>;

    virtual ~DerivedSymbolTreatment() = default;

    const DerivedSymbolTreatmentKey &key() const { return key_; }
    // The derived symbol's name for a base symbol's name.
    virtual std::string makeDerivedSymbolName(const std::string &from) const = 0;
    // The treated symbol, or none when the constructor cannot build it.
    virtual std::shared_ptr<TessaryShared::SVGSymbol>
    makeTreatedSymbol(const std::shared_ptr<const TessaryShared::RenderableSymbol> &withBase,
                      const DerivedSymbolAdjustments &adjustments) const = 0;
    virtual DerivedSymbolAdjustments defaultAdjustments(const TessaryShared::RenderableSymbol &forBase) const = 0;
    // The controls to show, with their localized titles.
    virtual ControlLabels localizedControlLabels() const = 0;
    // A translation in canvas points, measured at the metrics, in
    // positioning units. Never a value that is not finite: a zero measure
    // gives (0, 0), like a missing path.
    virtual GkSize adjustmentDelta(GkSize for_, const TessaryShared::RenderableSymbol &base,
                                   const TessaryShared::SymbolRenderingMetrics &metrics) const = 0;

protected:
    explicit DerivedSymbolTreatment(DerivedSymbolTreatmentKey key) : key_(std::move(key)) {}

private:
    DerivedSymbolTreatmentKey key_;
};

class SymbolEnclosure final : public DerivedSymbolTreatment {
public:
    SymbolEnclosure(DerivedSymbolTreatmentKey key, std::shared_ptr<const TessaryShared::RenderableSymbol> borderSymbol,
                    std::string suffix, TessaryShared::Enclosure enclosure, bool isEnclosureFilled);

    const std::shared_ptr<const TessaryShared::RenderableSymbol> &borderSymbol() const { return borderSymbol_; }
    const std::string &suffix() const { return suffix_; }
    const TessaryShared::Enclosure &enclosure() const { return enclosure_; }
    bool isEnclosureFilled() const { return isEnclosureFilled_; }

    std::string makeDerivedSymbolName(const std::string &from) const override;
    GkSize adjustmentDelta(GkSize for_, const TessaryShared::RenderableSymbol &base,
                           const TessaryShared::SymbolRenderingMetrics &metrics) const override;
    std::shared_ptr<TessaryShared::SVGSymbol>
    makeTreatedSymbol(const std::shared_ptr<const TessaryShared::RenderableSymbol> &withBase,
                      const DerivedSymbolAdjustments &adjustments) const override;
    DerivedSymbolAdjustments defaultAdjustments(const TessaryShared::RenderableSymbol &forBase) const override;
    ControlLabels localizedControlLabels() const override;

private:
    std::shared_ptr<const TessaryShared::RenderableSymbol> borderSymbol_;
    std::string suffix_;
    TessaryShared::Enclosure enclosure_;
    bool isEnclosureFilled_;
};

class SlashTreatment final : public DerivedSymbolTreatment {
public:
    SlashTreatment();

    std::string makeDerivedSymbolName(const std::string &from) const override;
    GkSize adjustmentDelta(GkSize for_, const TessaryShared::RenderableSymbol &base,
                           const TessaryShared::SymbolRenderingMetrics &metrics) const override;
    std::shared_ptr<TessaryShared::SVGSymbol>
    makeTreatedSymbol(const std::shared_ptr<const TessaryShared::RenderableSymbol> &withBase,
                      const DerivedSymbolAdjustments &adjustments) const override;
    DerivedSymbolAdjustments defaultAdjustments(const TessaryShared::RenderableSymbol &forBase) const override;
    ControlLabels localizedControlLabels() const override;
};

class BadgeTreatment final : public DerivedSymbolTreatment {
public:
    class ReadingError : public Tessary::Error {
    public:
        enum class Case { noBadgeTreatmentSVG };
        explicit ReadingError(std::string key);
        Case errorCase() const { return Case::noBadgeTreatmentSVG; }
        // The badge key whose template is missing.
        const std::string &key() const { return key_; }

    private:
        std::string key_;
    };

    // Reads the badge template "<badgeName>.svg" of the application's
    // resources. Throws ReadingError when there is none, and the template
    // reader's errors.
    explicit BadgeTreatment(const std::string &badgeName);
    // A badge drawn by the given symbol.
    BadgeTreatment(const std::string &badgeName, std::shared_ptr<const TessaryShared::RenderableSymbol> badgeSymbol);

    const std::string &suffix() const { return suffix_; }
    const std::shared_ptr<const TessaryShared::RenderableSymbol> &badgeSymbol() const { return badgeSymbol_; }
    // The badge's layers carry the variable colour order ("badge.waveform",
    // "badge.wifi").
    bool useBadgeVariableColorOrder() const;

    std::string makeDerivedSymbolName(const std::string &from) const override;
    GkSize adjustmentDelta(GkSize for_, const TessaryShared::RenderableSymbol &base,
                           const TessaryShared::SymbolRenderingMetrics &metrics) const override;
    std::shared_ptr<TessaryShared::SVGSymbol>
    makeTreatedSymbol(const std::shared_ptr<const TessaryShared::RenderableSymbol> &withBase,
                      const DerivedSymbolAdjustments &adjustments) const override;
    DerivedSymbolAdjustments defaultAdjustments(const TessaryShared::RenderableSymbol &forBase) const override;
    ControlLabels localizedControlLabels() const override;

private:
    std::string suffix_;
    std::shared_ptr<const TessaryShared::RenderableSymbol> badgeSymbol_;
};

// The template data of a badge in the application's resources; none when
// there is none.
std::optional<std::string> badgeTemplateData(const std::string &badgeName);

// Reads a badge's template data by badge name; none when there is none.
using BadgeTemplateReader = std::function<std::optional<std::string>(const std::string &badgeName)>;

// The built-in treatments of the symbol components, in the manager's table
// form: the enclosures whose symbol the font holds (its composite twin when
// it has one), the badges whose template exists and reads (the one of
// "badge.gearshape" also under "badge.gearshape.fill"), and the slash.
std::map<DerivedSymbolTreatmentKey, std::shared_ptr<const DerivedSymbolTreatment>>
makeBuiltInTreatments(const SymbolProvider &font, const BadgeTemplateReader &readTemplate = badgeTemplateData);

} // namespace Tessary
