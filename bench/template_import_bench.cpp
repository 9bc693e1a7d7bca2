// Importing a template made of many small shapes: 1,250, 5,000 and 10,000
// path elements on each of the three masters, read and checked as the
// validation sheet does, and read into a symbol as an import does. The cost
// is to grow linearly with the shapes (the complexity line reports it): a
// path that walked everything built so far on each append made the largest
// of these take tens of seconds.
#include "TessaryShared/templates/SVGSymbol.h"
#include "VexillaLib/templates/SymbolTemplate.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// A small template like the badge templates: the small scale's guides, three
// masters of n squares each (larger on heavier masters) and their margins.
std::string manyShapes(int n)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3300\" height=\"2200\" "
                      "viewBox=\"0 0 3300 2200\">\n<text id=\"template-version\">Template v.3.0</text>\n"
                      "<line id=\"Baseline-S\" x1=\"0\" y1=\"696\" x2=\"3300\" y2=\"696\"/>\n"
                      "<line id=\"Capline-S\" x1=\"0\" y1=\"625.5\" x2=\"3300\" y2=\"625.5\"/>\n";
    const struct {
        const char *name;
        double x, side;
    } masters[] = {{"Ultralight-S", 400, 0.3}, {"Regular-S", 1400, 0.45}, {"Black-S", 2400, 0.6}};
    const int columns = 100;
    const int rows = (n + columns - 1) / columns;
    char buffer[256];
    for (const auto &master : masters) {
        svg += std::string("<g id=\"") + master.name + "\">\n";
        for (int i = 0; i < n; ++i) {
            const double x = master.x + 4 + (i % columns) * 0.7;
            const double y = 625.5 + (i / columns) * (70.0 / rows);
            const double s = master.side;
            std::snprintf(buffer, sizeof buffer, "<path d=\"M%.3f %.3fh%.3fv%.3fh%.3fz\"/>\n", x, y, s, s, -s);
            svg += buffer;
        }
        svg += "</g>\n";
        std::snprintf(buffer, sizeof buffer,
                      "<line id=\"left-margin-%s\" x1=\"%.1f\" y1=\"600\" x2=\"%.1f\" y2=\"696\"/>\n"
                      "<line id=\"right-margin-%s\" x1=\"%.1f\" y1=\"600\" x2=\"%.1f\" y2=\"696\"/>\n",
                      master.name, master.x, master.x, master.name, master.x + 80, master.x + 80);
        svg += buffer;
    }
    return svg + "</svg>\n";
}

void BM_ValidateManyShapes(benchmark::State &state)
{
    const std::string data = manyShapes(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(VexillaLib::SymbolTemplate::validate(data));
    state.SetComplexityN(state.range(0));
}

void BM_ImportManyShapes(benchmark::State &state)
{
    const std::string data = manyShapes(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TessaryShared::SVGSymbol::fromSVGData(data));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_ValidateManyShapes)->Arg(1250)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ImportManyShapes)->Arg(1250)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
