// The records of custom-symbol packages as they come from the user's library
// folder ("CustomSymbol.json" and "DerivedSymbol.json"), and symbol
// identifiers as pasteboards and collection files carry them. A record that
// decodes names a template inside its package, and writes again as it was
// written.
#include "Tessary/symbols/CustomSymbolRecords.h"
#include "Tessary/symbols/TskSymbol.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>

namespace {

using namespace Tessary;

template <class Record>
void record(std::string_view text)
{
    std::optional<Record> decoded;
    try {
        decoded = Record::decoded(text);
    } catch (const CustomSymbolRecordError &) {
        return;
    }
    std::string written;
    try {
        written = decoded->encoded();
    } catch (const CustomSymbolRecordError &) {
        // Only text that is not UTF-8 may be refused on writing.
        return;
    }
    // Reading gives the nodes of an annotation tree fresh identifiers, so the
    // written form is what must come back.
    if (Record::decoded(written).encoded() != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text = Fuzz::text(data, size);
    record<DrawnSymbolInfo>(text);
    record<DerivedSymbolInfo>(text);
    if (const auto drawn = [&]() -> std::optional<DrawnSymbolInfo> {
            try {
                return DrawnSymbolInfo::decoded(text);
            } catch (const CustomSymbolRecordError &) {
                return std::nullopt;
            }
        }();
        drawn && !isPlainTemplateFileName(drawn->template_))
        std::abort();
    if (const auto identifier = TskSymbol::Identifier::fromString(text)) {
        if (TskSymbol::Identifier::fromString(identifier->string()) != identifier)
            std::abort();
    }
    return 0;
}
