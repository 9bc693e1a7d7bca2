// The installed-font check's scan: five families of nine styles, each style
// installed in three copies (older, equal, newer) in three font folders of a
// private fontconfig setup.
#include "Tessary/fonts/FontInstallationFixer.h"

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
const fs::path benchFonts = TESSARY_BENCH_FONTS_DIR;
const char *const styles[] = {"Ultralight", "Thin", "Light", "Regular", "Medium", "Semibold", "Bold", "Heavy", "Black"};
const char *const versions[] = {"1.0d0e1", "1.0d0e2", "1.0d0e3"};

// Lays out one temporary tree: "Fonts" holds the application's own copies at 1.0d0e2, and one
// folder per version holds the installed copies, so a scan meets 5 x 9 x 3 = 135 installed files.
void BM_ScanInstalledFonts(benchmark::State &state)
{
    QTemporaryDir temporary;
    const fs::path root = temporary.path().toStdString();
    const fs::path app = root / "Fonts";
    fs::create_directories(app);
    nlohmann::json managed = nlohmann::json::array();
    std::ofstream conf(root / "fonts.conf");
    conf << "<?xml version=\"1.0\"?><fontconfig>";
    for (const char *version : versions) {
        conf << "<dir>" << (root / version).string() << "</dir>";
        fs::create_directories(root / version);
    }
    // The cache lies inside the temporary folder too, so the run neither reads nor fills the
    // user's fontconfig cache.
    conf << "<cachedir>" << (root / "cache").string() << "</cachedir></fontconfig>";
    // Flushed here because fontconfig reads the file below, while this stream is still in scope.
    conf.close();
    for (int number = 0; number < 5; ++number) {
        const std::string family = "Bench" + std::to_string(number);
        nlohmann::json manifest = {{"displayName", family}, {"version", "1.0d0e2"}};
        for (const char *style : styles) {
            const std::string name = family + "-" + style;
            manifest["styles"].push_back({{"displayName", style}, {"styleName", style}, {"postScriptName", name}});
            manifest["embeddedPaths"].push_back(name + ".ttf");
            // copy_file throws when the source is missing or the target exists, so an incomplete
            // font set ends the run here.
            fs::copy_file(benchFonts / (name + "@1.0d0e2.ttf"), app / (name + ".ttf"));
            for (const char *version : versions)
                fs::copy_file(benchFonts / (name + "@" + version + ".ttf"), root / version / (name + ".ttf"));
        }
        managed.push_back(manifest);
    }
    // The unnamed stream closes at the end of the statement, so the manifest is complete on disk
    // before the fixer is made.
    std::ofstream(app / "manifest.json") << nlohmann::json{{"managed", managed}}.dump();
    // Must come before the reinitialisation, which loads the configuration this variable names.
    setenv("FONTCONFIG_FILE", (root / "fonts.conf").c_str(), 1);
    FcInitReinitialize();

    Tessary::FontInstallationFixer fixer(app, root / "user");
    fixer.scanInstalledFonts();
    // The family count is tested first, so an empty result is never indexed. After SkipWithError
    // the loop below runs no iterations and control still reaches the unsetenv.
    if (fixer.familyScans().size() != 5 || fixer.familyScans()[0].styleScans[0].installedVersions.size() != 3)
        state.SkipWithError("the generated fonts were not found");
    for (auto _ : state) {
        fixer.scanInstalledFonts();
        benchmark::DoNotOptimize(fixer.familyScans().data());
    }
    unsetenv("FONTCONFIG_FILE");
}
BENCHMARK(BM_ScanInstalledFonts)->Unit(benchmark::kMillisecond);

} // namespace
