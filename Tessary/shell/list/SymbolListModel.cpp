#include "Tessary/shell/list/SymbolListModel.h"

#include "TessaryShared/catalogue/SymbolFeature.h"

namespace Tessary {

SymbolKey rowKey(const TskSymbol &symbol)
{
    return symbol.nonComposite()->symbolKey();
}

QString availabilityText(const TskSymbol &symbol)
{
    const auto metadata = symbol.systemMetadata();
    if (!metadata)
        return {};
    const auto availability = metadata->availability(TessaryShared::SymbolFeature::name);
    if (!availability)
        return {};
    QStringList parts;
    for (const std::string &text : availability->availabilityStrings())
        parts << QString::fromStdString(text);
    return parts.join(QStringLiteral(", "));
}

} // namespace Tessary
