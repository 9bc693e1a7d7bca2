/*
 * Cleans typed text and hands it to a symbol only if that symbol implements RenamableSymbol and
 * the cleaned name differs from its present one.
 */
#include "Tessary/browser/SymbolRenaming.h"

#include "Tessary/symbols/RenamableSymbol.h"

#include <QString>

namespace Tessary {

std::optional<std::string> cleanedSymbolName(std::string_view typed)
{
    const QString text = QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size()));
    QString kept;
    kept.reserve(text.size());
    // Control characters go before trimming, so white space that stood behind one is still
    // removed: a space, a tab and "a" become "a".
    for (const QChar character : text)
        if (character.category() != QChar::Other_Control)
            kept.append(character);
    kept = kept.trimmed();
    if (kept.isEmpty())
        return std::nullopt;
    return kept.toStdString();
}

bool isRenamable(const TskSymbolPtr &symbol)
{
    return dynamic_cast<RenamableSymbol *>(symbol.get()) != nullptr;
}

bool renameSymbol(const TskSymbolPtr &symbol, std::string_view typed)
{
    auto *renamable = dynamic_cast<RenamableSymbol *>(symbol.get());
    const auto name = cleanedSymbolName(typed);
    if (!renamable || !name || *name == symbol->name())
        return false;
    renamable->setName(*name);
    return true;
}

} // namespace Tessary
