// Making new custom symbols from symbols the user has chosen: duplicates,
// each drawn from a variable template written out for its source and read
// back, and derived symbols, one per chosen symbol and component. The window
// runs these; they show nothing themselves and hand back what the window
// reports.
#pragma once

#include "Tessary/symbols/CustomSymbolManager.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/TskCustomSymbol.h"
#include "TessaryShared/templates/TemplateGenerator.h"

#include <QTemporaryDir>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tessary {

// A derived symbol is never duplicated, a system symbol only when it is public.
bool mayBeDuplicated(const TskSymbol &symbol);

// None when every symbol may be duplicated. Otherwise the alert that refuses
// the whole selection: "Some (n) ..." when only some are refused, "All (n)
// ..." when all are, n counting the refused ones.
std::optional<AlertText> duplicationRefusal(const std::vector<TskSymbolPtr> &symbols);

// A fresh folder inside a parent folder (the system's temporary folder when
// none), removed with everything in it when the value goes.
class TemporaryFolder {
public:
    // Throws std::runtime_error, saying why, when the folder cannot be made.
    explicit TemporaryFolder(const std::optional<std::filesystem::path> &parent);
    const std::filesystem::path &path() const { return path_; }

private:
    QTemporaryDir folder_;
    std::filesystem::path path_;
};

// Version 7.0, design intent, the variable setup.
TessaryShared::TemplateGenerator duplicationTemplateGenerator();

// The template data of the symbol, written by the generator into a new file
// of the folder (named by a fresh UUID) and read back from there. Throws the
// generator's errors and std::filesystem::filesystem_error.
std::string writeAndReadBackTemplate(const TessaryShared::TemplateGenerator &generator, const TskSymbol &symbol,
                                     const std::filesystem::path &folder);

// The annotation a symbol hands on to its copies: the drawn symbol's own
// (without its path tag), else the one the symbol renders with.
std::optional<UnifiedSymbolAnnotation> handedOnAnnotation(const TskSymbol &symbol);

// One duplicate: its template is that of the source, or of the source's
// non-composite twin when the source's annotation has shape groups; it keeps
// that symbol's annotation (groups named, the gradient colour name made the
// default). Named after a custom source, else "custom." and the system name,
// made unique. A system source is recorded as the duplicate's system source;
// a drawn source hands on the system source it records. Throws what
// writeAndReadBackTemplate throws and the manager's CreationError; null when
// the manager cannot give the new symbol back.
TskSymbolPtr duplicateAsCustomSymbol(CustomSymbolManager &manager, const TskSymbolPtr &source,
                                     const std::filesystem::path &templateFolder,
                                     const TessaryShared::TemplateGenerator &generator);

struct DuplicationResult {
    // The duplicates made, in order; kept when a later symbol fails.
    std::vector<TskSymbolPtr> created;
    // Why the first failing symbol could not be duplicated; the symbols after
    // it are not tried.
    std::optional<AlertText> failure;
};

// Duplicates the symbols (already found duplicable) in order through a fresh
// temporary folder inside `temporaryParent` (the system's temporary folder
// when none), removed afterwards.
DuplicationResult duplicateAsCustomSymbols(CustomSymbolManager &manager, const std::vector<TskSymbolPtr> &symbols,
                                           const std::optional<std::filesystem::path> &temporaryParent = std::nullopt);

// None when every symbol's outlines can be interpolated (what combining with
// a component needs); else the alert that refuses the selection.
std::optional<AlertText> combinationRefusal(const std::vector<TskSymbolPtr> &selection);

// The custom symbols of the selection, in order: what components are applied to.
std::vector<TskCustomSymbolPtr> combinationSources(const std::vector<TskSymbolPtr> &selection);

// One derived symbol per source and registered treatment, symbol by symbol,
// the treatments in the order of the keys. Keys without a treatment are
// dropped, sources without a custom UUID skipped, and a pair the manager
// cannot derive is left out.
std::vector<TskSymbolPtr> createDerivedSymbols(CustomSymbolManager &manager, const std::vector<TskSymbolPtr> &sources,
                                               const std::set<DerivedSymbolTreatmentKey> &keys);

} // namespace Tessary
