// The information tab of the inspector: how one symbol is localized, since
// which releases its names and rendering features exist, and its use
// restriction. The values are computed anew whenever the view is brought up
// to date; the view follows the symbol and the font picker itself. Its
// sections are made once and filled in place for each symbol shown: a
// section the symbol has nothing for is hidden.
#pragma once

#include "Tessary/fonts/FontPickerModel.h"
#include "Tessary/symbols/ParsedFont.h"
#include "Tessary/symbols/SymbolAccess.h"
#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/catalogue/Availability.h"
#include "TessaryShared/catalogue/SymbolFeature.h"
#include "TessaryShared/catalogue/SymbolMetadata.h"
#include "platform/app/LaterUpdate.h"

#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace Tessary {

class ParsedFont;

// One row under a name: a rendering feature and the releases that have it.
struct FeatureAvailability {
    int id = 0; // the row's place: monochrome, hierarchical, palette, multicolor
    TessaryShared::SymbolFeature feature;
    std::string localizedTitle;
    TessaryShared::Availability availability;
};

struct NameAvailability {
    std::string name;
    std::vector<FeatureAvailability> features;

    // The monochrome row is the name's own availability; every other row is
    // the feature's, or the name's when that is later (a feature cannot be
    // used before the name exists). A feature without one is left out.
    NameAvailability(std::string name, const TessaryShared::SymbolMetadata &metadata,
                     const TessaryShared::Availability &availability);
};

struct SymbolAvailability {
    TessaryShared::SymbolMetadata metadata;
    NameAvailability rootAvailability;

    // None without a monochrome availability.
    static std::optional<SymbolAvailability> make(const TessaryShared::SymbolMetadata &metadata);
    // The older names that have an availability, newest first; among equal
    // releases the later catalogue entry first.
    std::vector<NameAvailability> aliasAvailabilities() const;
};

// The symbol and its localized forms as the font lists them: the base once,
// first, then its one right-to-left form (its own right-to-left glyph when
// the font has one, else its mirror image) and each script variant the font
// has. Empty without a font or without variants.
std::vector<LocalizedSymbol> localizedSymbols(const TskSymbolPtr &symbol, const SymbolProvider *font);

class InspectorInformationView final : public QWidget {
public:
    InspectorInformationView(FontPickerModel &fontPickerModel, TskSymbolPtr symbol, QWidget *parent = nullptr);
    ~InspectorInformationView() override;

    const TskSymbolPtr &symbol() const { return symbol_; }
    // Shows another symbol (none empties the sections), at once; what the
    // user opened or closed in the list is forgotten.
    void setSymbol(TskSymbolPtr symbol);

    // The sections shown, for tests: null when left out.
    QWidget *localizationSection() const { return localizationShown_ ? localizationRows_ : nullptr; }
    QTreeWidget *availabilityList() const { return availabilityShown_ ? availability_ : nullptr; }
    QLabel *restrictionText() const { return restrictionShown_ ? restriction_ : nullptr; }

    // Brings the sections up to date now.
    void reload();
    // How many times the sections were brought up to date.
    std::size_t reloadCount() const { return reloadCount_; }

    // What the first symbol shown would do once, done ahead while the
    // application is idle: the fonts the sections lay their text out in
    // loaded and the catalogue's table of releases read. Changes nothing
    // that is shown.
    void prepare();

private:
    QWidget *addSection(QLabel *header, QWidget *content);
    void fillLocalization();
    void fillAvailability();
    void fillRestriction();
    void addNameNode(const NameAvailability &name, bool isDeprecated);
    void fitAvailability();

    FontPickerModel &fontPickerModel_;
    TskSymbolPtr symbol_;
    Platform::Cancellable symbolSubscription_;
    QVBoxLayout *layout_ = nullptr;
    // Each section: its box (header and content), hidden while left out.
    QWidget *localizationBox_ = nullptr;
    QWidget *localizationRows_ = nullptr;
    std::vector<LocalizedSymbol> localizedRows_;
    bool localizationShown_ = false;
    QWidget *availabilityBox_ = nullptr;
    QTreeWidget *availability_ = nullptr;
    bool availabilityShown_ = false;
    QWidget *restrictionBox_ = nullptr;
    QLabel *restrictionHeader_ = nullptr;
    QLabel *restriction_ = nullptr;
    bool restrictionShown_ = false;
    // What the user opened or closed, by name; the rest follow the default.
    std::map<std::string, bool> explicitlyExpanded_;
    bool rebuilding_ = false;
    std::size_t reloadCount_ = 0;
    Platform::LaterUpdate update_{[this] { reload(); }};
};

} // namespace Tessary
