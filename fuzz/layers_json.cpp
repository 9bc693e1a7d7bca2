// Layer trees, unified annotation records, symbol defaults and the legacy
// per-mode layer sets, as annotation tables carry them.
#include "VexillaLib/layers/AnnotationStore.h"
#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/layers/SymbolDefaults.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Reads one type and writes it back, so the writer runs on values that came from the input. A
// LayerDecodingError is an accepted refusal; any other exception escapes and ends the run.
template <class T>
void decode(const VexillaLib::LayerJson &json)
{
    try {
        T value = T::fromJSON(json);
        (void)value.toJSON().dump();
    } catch (const VexillaLib::LayerDecodingError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace VexillaLib;
    auto json = Fuzz::json<LayerJson>(data, size);
    if (!json)
        return 0;
    // The same value goes to each type whatever its shape; decode catches a refusal, so the next
    // type still gets its turn.
    decode<LayerTree>(*json);
    decode<AnnotationEntry>(*json);
    decode<AnnotationStore<AnnotationEntry>>(*json);
    decode<AnnotationStore<LayerTree>>(*json);
    decode<SymbolDefaults>(*json);
    decode<LayerSet<MonochromeInfo>>(*json);
    decode<LayerSet<MulticolorInfo>>(*json);
    decode<LayerSet<HierarchicalInfo>>(*json);
    // Reads the tree again because decode keeps nothing it read.
    try {
        LayerTree tree = LayerTree::fromJSON(*json);
        LayerSetsContainer sets(tree);
        (void)sets.isEmpty();
    } catch (const LayerDecodingError &) {
    }
    return 0;
}
