// Rendering 2,000 synthetic symbols (ten subpaths, eight layers of which one
// is a shape group over two layers, three interpolatable masters) into
// rendering information through the rendering model, once per mode. The
// "per_symbol" counter is the time of one symbol, with the symbols' draw
// caches warm.
#include "TessaryShared/rendering/RenderingModel.h"

#include "platform/geometry/GkPathPtr.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace TessaryShared;

namespace {

constexpr int symbolCount = 2000;
constexpr int subpathCount = 10;

// Answers each query from values fixed at construction, so the rendering model does the measured
// work. It returns no default mode, so the symbol itself suggests none.
class BenchSymbol final : public RenderableSymbol {
public:
    BenchSymbol(SymbolOutlines outlines, UnifiedSymbolAnnotation annotation)
        : outlines_(std::move(outlines)), annotation_(std::move(annotation)) {}
    SymbolOutlines outlines() const override { return outlines_; }
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override { return annotation_; }
    std::optional<RenderingMode> defaultRenderingMode() const override { return std::nullopt; }
    std::shared_ptr<DrawCache> drawCache() const override { return cache_; }

private:
    SymbolOutlines outlines_;
    UnifiedSymbolAnnotation annotation_;
    // Made once per symbol and handed out as a shared pointer, so what one render stores is there
    // for the next. A copied symbol would share this cache with its source.
    std::shared_ptr<DrawCache> cache_ = std::make_shared<DrawCache>();
};

// Ten squares whose size grows with the weight, so the masters differ.
SymbolPath masterPath(HaldenWeight weight, int seed)
{
    const double grow = static_cast<double>(static_cast<int>(weight)) * 0.25;
    Platform::GkMutablePathPtr path;
    for (int i = 0; i < subpathCount; ++i) {
        // Subpaths start 10 units apart, and the seed shifts them all by 0 to 0.6; seeds 0 and 7
        // give the same outline.
        const double x = 10.0 * i + (seed % 7) * 0.1;
        path.moveTo(x, 0);
        path.lineTo(x + 6 + grow, 0);
        path.cubicTo(x + 7 + grow, -2, x + 7 + grow, -5, x + 6 + grow, -7 - grow);
        path.lineTo(x, -7 - grow);
        path.close();
    }
    return SymbolPath(SymbolRenderingMetrics(weight, 100, HaldenScale::small), path, 10.0 * subpathCount,
                      symbolCapHeightAt100);
}

std::string layerJSON(int index, int seed)
{
    static const char *const colours[] = {"systemRedColor", "tintColor", "systemGreenColor", "systemBlueColor"};
    // The two component indices differ by 3 modulo 10, so a layer never names one subpath twice.
    // Index 8 with seed 5 gives 3 and 6.
    const int a = (index + seed) % subpathCount;
    const int b = (index + seed + 3) % subpathCount;
    std::string json = R"({"type": "layer", "components": [)" + std::to_string(a) + ", " + std::to_string(b) + "]";
    // Layer 2 is the one that erases, and it gets hierarchical level -1 below; the others cycle
    // through levels 0 to 3.
    json += R"(, "monochrome": ")" + std::string(index == 2 ? "erase" : "draw") + "\"";
    json += R"(, "hierarchical": )" + std::to_string(index == 2 ? -1 : index % 4);
    json += R"(, "multicolor": {"color": ")" + std::string(colours[(index + seed) % 4]) + "\"}";
    if (index % 2 == 0)
        json += R"(, "autovariable": true)";
    return json + "}";
}

UnifiedSymbolAnnotation benchAnnotation(int seed)
{
    std::string tree = "[";
    // The trailing comma is valid JSON here because the shape group always follows.
    for (int i = 0; i < 7; ++i)
        tree += layerJSON(i, seed) + ", ";
    tree += R"({"type": "shapeGroup", "monochrome": "draw", "hierarchical": 0, "multicolor": {"color": "tintColor"},
               "children": [)" + layerJSON(7, seed) + ", " + layerJSON(8, seed) + "]}]";
    return UnifiedSymbolAnnotation::decode(
        RenderingInfoJson::parse(R"({"layerTree": )" + tree + R"(, "variableColorOrder": "frontToBack"})"));
}

const std::vector<BenchSymbol> &benchSymbols()
{
    // Built on the first call and shared by all modes and repeated runs, so set-up stays out of
    // the timed loop and the caches outlive a single run.
    static const std::vector<BenchSymbol> symbols = [] {
        std::vector<BenchSymbol> made;
        made.reserve(symbolCount);
        for (int seed = 0; seed < symbolCount; ++seed) {
            const std::vector<SymbolPath> masters{masterPath(HaldenWeight::ultralight, seed),
                                                  masterPath(HaldenWeight::regular, seed),
                                                  masterPath(HaldenWeight::black, seed)};
            made.emplace_back(SymbolOutlines(masters), benchAnnotation(seed));
        }
        return made;
    }();
    return symbols;
}

void renderAll(benchmark::State &state, RenderingModel::Mode mode)
{
    const auto &symbols = benchSymbols();
    RenderingModel model;
    model.mode = mode;
    model.isVariableColorEnabled = true;
    model.variableColorThreshold = Percentage::fromIntValue(50);
    const SymbolRenderingMetrics metrics(HaldenWeight::regular, 100, HaldenScale::small);
    // The draw caches remember the master outlines; measure with them warm,
    // as a grid redraws.
    for (const auto &symbol : symbols)
        benchmark::DoNotOptimize(model.render(symbol, metrics));
    // Summed over all passes, to prove after the loop that the renders produced layers. A render
    // without a result adds 0, so only a run in which every symbol came out empty is reported as
    // an error.
    std::size_t layers = 0;
    for (auto _ : state) {
        for (const auto &symbol : symbols) {
            auto info = model.render(symbol, metrics);
            layers += info ? info->constructedLayerSet().layers.size() : 0;
            benchmark::DoNotOptimize(info);
        }
    }
    if (layers == 0)
        state.SkipWithError("nothing rendered");
    // The rate counts 2000 symbols per iteration, and inverting it gives seconds per symbol: a
    // pass of 10 ms reports 5 µs.
    state.counters["per_symbol"] = benchmark::Counter(symbolCount, benchmark::Counter::kIsIterationInvariantRate
                                                                        | benchmark::Counter::kInvert);
}

} // namespace

// The modes share the same symbols, but each run warms the caches itself, so a mode picked alone
// by a filter is measured under the same conditions.
BENCHMARK_CAPTURE(renderAll, monochrome, RenderingModel::Mode::monochrome)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderAll, hierarchical, RenderingModel::Mode::hierarchical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderAll, palette, RenderingModel::Mode::palette)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderAll, multicolor, RenderingModel::Mode::multicolor)->Unit(benchmark::kMillisecond);
