// The library's kept indexes ("Custom Symbols Index.json" and the collections'
// index) as they come from the user's library folder, which another machine
// or program may have written. The plain reader and the general parser read
// any text alike: the same value, or both refuse it. Either index read from
// any file gives entries or none, and never fails.
#include "Tessary/library/CollectionsIndex.h"
#include "Tessary/library/CustomSymbolIndex.h"
#include "Tessary/library/PlainJson.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/support/JsonNesting.h"

#include <cstdlib>

namespace {

std::optional<nlohmann::json> generalRead(std::string_view text)
{
    try {
        return Platform::parseJson<nlohmann::json>(text);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<nlohmann::json> plainRead(std::string_view text)
{
    try {
        return Tessary::parsePlainJson<nlohmann::json>(text);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text = Fuzz::text(data, size);
    const std::optional<nlohmann::json> general = generalRead(text);
    const std::optional<nlohmann::json> plain = plainRead(text);
    if (general.has_value() != plain.has_value())
        std::abort();
    // Equal values of the same kinds: an integer stays an integer, signed or not.
    if (general && (*general != *plain || general->dump() != plain->dump()))
        std::abort();

    const std::filesystem::path folder = Fuzz::scratchFolder();
    const std::filesystem::path file = Fuzz::writeFile(folder / "index.json", text);
    (void)Tessary::CustomSymbolIndex::read(file);
    (void)Tessary::CollectionsIndex::read(file);
    return 0;
}
