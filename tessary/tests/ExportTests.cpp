// The export command on the fixture catalogue: option errors, output paths,
// SVG templates that read back, atomic replacement, links, devices and FIFOs
// as outputs, escaped messages and refused sizes.
#include "ToolRun.h"

#include "tessary/ExportCommand.h"
#include "tessary/OutputFile.h"
#include "tessary/SymbolStackLoader.h"

#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "TessaryShared/drawing/SymbolImages.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include "VexillaLib/templates/SymbolTemplate.h"
#include "platform/tests/HostileFileNames.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <csignal>
#include <map>
#include <set>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <thread>
#include <unistd.h>

using namespace ToolRun;
namespace fs = std::filesystem;

namespace {

// One installation serves the whole suite, and relative output paths end up below its root. Files
// written by one test are still there for the next, so a test that checks that something was not
// created needs a name that no other test uses.
class Export : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installation = new Installation("export"); }
    static void TearDownTestSuite()
    {
        delete installation;
        installation = nullptr;
    }
    // The arguments are taken by value because the command word is inserted in front of them; the
    // caller's list stays as it was.
    static Result exportSymbol(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "export");
        return installation->run(arguments);
    }
    static fs::path root() { return installation->root(); }
    // This is null outside the span between SetUpTestSuite and TearDownTestSuite, so the helpers
    // above may be called only from within the suite's tests.
    static inline Installation *installation = nullptr;
};

// The brackets keep empty arguments and blanks visible in a failure trace: "heart" followed by an
// empty string gives [heart][].
std::string label(const std::vector<std::string> &arguments)
{
    std::string out;
    for (const auto &a : arguments)
        out += "[" + a + "]";
    return out;
}

// Reads the file back through the template library and requires format 7.0 and a glyph with points
// for each master configuration. An ASSERT in here ends this helper only; the calling test is
// marked as failed but goes on.
void expectTemplate(const fs::path &path)
{
    ASSERT_TRUE(fs::exists(path)) << path;
    const VexillaLib::SymbolTemplate read = VexillaLib::SymbolTemplate::fromFile(path.string());
    ASSERT_TRUE(read.reader());
    EXPECT_EQ(read.reader()->version(), VexillaLib::Template::Version::version_7_0);
    const VexillaLib::SimpleSymbol *symbol = read.symbol().simple();
    ASSERT_TRUE(symbol);
    for (const VexillaLib::Symbol::Configuration &configuration : VexillaLib::SimpleSymbol::masterConfigurations) {
        SCOPED_TRACE(configuration.description());
        // The stored representation is asked for, so the glyph must be in the file for exactly
        // this configuration.
        const VexillaLib::Glyph *glyph = symbol->storedRepresentation(configuration);
        ASSERT_TRUE(glyph);
        EXPECT_FALSE(glyph->path().points().empty());
    }
}

} // namespace

TEST_F(Export, OptionErrors)
{
    // The message is the text between the "tessary: " prefix and the final line break, and the
    // whole error output must match it.
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string weights = "ultralight, thin, light, regular, medium, semibold, bold, heavy, black";
    // "--" makes the next word a name even if it looks like an option, so in "-- --output x.svg"
    // the symbol is "--output" and "x.svg" is one name too many. Formats are trimmed and
    // lowercased before they are reported (" JPG" becomes 'jpg'), while an unknown weight is
    // quoted as typed. In the size case, 4000 times 2 is 8000, which is above 4096.
    const std::vector<Case> cases = {
        {{}, "a symbol name is required (run 'tessary help export')"},
        {{"--"}, "a symbol name is required (run 'tessary help export')"},
        {{"--", "--output", "x.svg"}, "unexpected extra argument 'x.svg' \u2014 only one symbol name accepted"},
        {{"heart"}, "--output <path> is required for a single-format export"},
        {{"heart", "heart"}, "unexpected extra argument 'heart' \u2014 only one symbol name accepted"},
        {{"heart", "--format"}, "--format requires a value"},
        {{"heart", "--format", ","}, "--format requires at least one value"},
        {{"heart", "--format", "svg, JPG"}, "unknown format 'jpg' (valid: svg, png, pdf)"},
        {{"heart", "--format", "svg,png", "--output", "x", "--output-dir", "d"},
         "--output is for single-format exports; use --output-dir with multiple formats"},
        {{"heart", "--format", "svg", "--format", "pdf"}, "--output-dir is required when exporting more than one format"},
        {{"heart", "--output"}, "--output requires a path"},
        {{"heart", "--output-dir"}, "--output-dir requires a path"},
        {{"heart", "--weight"}, "--weight requires a value"},
        {{"heart", "--weight", "Hairline"}, "unknown weight 'Hairline' (valid: " + weights + ")"},
        {{"heart", "--symbol-scale"}, "--symbol-scale requires a value"},
        {{"heart", "--symbol-scale", "mini"}, "unknown symbol scale 'mini' (valid: small, medium, large)"},
        {{"heart", "--rendering-mode"}, "--rendering-mode requires a value"},
        {{"heart", "--rendering-mode", "automatic"},
         "unknown rendering mode 'automatic' (valid: monochrome, hierarchical, palette, multicolor)"},
        {{"heart", "--color"}, "--color requires a value"},
        {{"heart", "--color-space"}, "--color-space requires a value"},
        {{"heart", "--color-space", "p3"},
         "unknown color space 'p3' (valid: srgb, display-p3, extended-srgb, extended-linear-srgb)"},
        {{"-v"}, "unknown option '-v' (run 'tessary help export')"},
        // Oversized images are refused before any file or folder is made.
        {{"heart", "--format", "png", "--output", "x.png", "--point-size", "4000", "--image-scale", "2"},
         "--point-size times --image-scale must not exceed 4096 (the image would be too large)"},
        {{"../escape", "--output-dir", "d"}, "symbol name '../escape' cannot be used as a file name; use --output"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(label(c.arguments));
        const Result result = exportSymbol(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "tessary: " + c.message + "\n");
    }
    // Several cases name the folder "d" or the file "x.png". Neither may exist now, which shows
    // that these refusals come before anything is created.
    EXPECT_FALSE(fs::exists(root() / "d"));
    EXPECT_FALSE(fs::exists(root() / "x.png"));

    // Numbers: decimal, finite and above 0, no leading blank.
    for (const std::string option : {"--point-size", "--image-scale"}) {
        // The list holds texts that a plain strtod would accept at least in part: hexadecimal
        // numbers, "inf", "nan", a leading blank, and "12 " or "1e2x" with something left over.
        // "1e400" is well formed but overflows a double.
        for (const std::string value :
             {"0", "-3", "abc", " 12", "12 ", "inf", "-inf", "nan", "1e400", "", "0x64", "0X1p6", "1e2x"}) {
            SCOPED_TRACE(option + " [" + value + "]");
            // No output is given, which is an error of its own. That the number is reported
            // instead shows that values are checked while the options are read, before the options
            // are checked against each other.
            const Result result = exportSymbol({"heart", option, value});
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, "tessary: " + option + " requires a positive number\n");
        }
        // An option at the end of the line, with no value after it, gives the same message as a
        // bad value.
        const Result missing = exportSymbol({"heart", option});
        EXPECT_EQ(missing.err, "tessary: " + option + " requires a positive number\n");
    }
    // These are five digits, a digit that is not hexadecimal, six digits without the "#", seven
    // digits and an unknown name. Only "#" with exactly six hexadecimal digits or a known name is
    // a colour.
    for (const std::string value : {"#12345", "#12345G", "123456", "#1234567", "purple-ish"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(exportSymbol({"heart", "--color", value}).err,
                  "tessary: could not parse color '" + value + "' (use a named color or #RRGGBB)\n");
    }
}

TEST_F(Export, ValueVocabularies)
{
    using namespace tessary::ExportCommand;
    using TessaryShared::ColorName;
    using TessaryShared::RGBComponents;
    using TessaryShared::SymbolColorSpace;
    using Mode = tessary::RenderingMode;
    // Blanks around a format and its letter case do not matter, and the formats come back in the
    // order typed. An empty entry between two commas is skipped; only a list with nothing in it is
    // an error.
    EXPECT_EQ(parseFormats("svg, PNG ,pdf"), (std::vector<Format>{Format::svg, Format::png, Format::pdf}));
    EXPECT_EQ(parseFormats("svg,,png"), (std::vector<Format>{Format::svg, Format::png}));
    EXPECT_EQ(parseRenderingMode("MONO"), Mode::monochrome);
    EXPECT_EQ(parseRenderingMode("hier"), Mode::hierarchical);
    EXPECT_EQ(parseRenderingMode("Pal"), Mode::palette);
    EXPECT_EQ(parseRenderingMode("multi"), Mode::multicolor);
    EXPECT_EQ(parseColor("Grey"), ColorName::systemGrayColor);
    EXPECT_EQ(parseColor("accent"), ColorName::controlAccentColor);
    EXPECT_EQ(parseColor("#ff8800"), parseColor("#FF8800"));
    EXPECT_EQ(parseColor("#ff8800"), ColorName(RGBComponents(0xFF, 0x88, 0x00), SymbolColorSpace::sRGB));

    // The colour space reaches "#" colours in either order, never named ones.
    const auto color = [](std::vector<std::string> arguments) { return parseArguments(arguments).image.color; };
    // With the space given first and the colour second, and then the other way round, both must
    // give the same kind of result. The space therefore cannot be applied at the moment the colour
    // is read.
    EXPECT_EQ(color({"--color-space", "display-p3", "--color", "#010203"}),
              ColorName(RGBComponents(1, 2, 3), SymbolColorSpace::displayP3));
    EXPECT_EQ(color({"--color", "#010203", "--color-space", "EXTENDED-SRGB"}),
              ColorName(RGBComponents(1, 2, 3), SymbolColorSpace::extendedSRGB));
    EXPECT_EQ(color({"--color", "red", "--color-space", "display-p3"}), ColorName::systemRedColor);
    EXPECT_EQ(color({}), ColorName::labelColor);

    // Each "--" covers one word only. The first makes "-odd" the name, the second lets "dropped"
    // pass without replacing that name or raising an error, and "--weight" after it is read as an
    // option again.
    const Options options = parseArguments({"--format", "png", "--format", "png", "--point-size", "1e2", "--", "-odd",
                                            "--", "dropped", "--weight", "BLACK", "--symbol-scale", "Large"});
    // Naming a format twice leaves one entry, so this still counts as a single-format export. The
    // "1e2" checked below is read as 100, so exponents are allowed.
    EXPECT_EQ(options.formats, std::set<Format>{Format::png});
    EXPECT_EQ(options.image.pointSize, 100);
    EXPECT_EQ(options.name, "-odd");
    EXPECT_EQ(options.image.weight, TessaryShared::HaldenWeight::black);
    EXPECT_EQ(options.image.scale, TessaryShared::HaldenScale::large);
}

TEST_F(Export, SvgTemplateReadsBack)
{
    const Result single = exportSymbol({"heart", "--output-dir", "out/nested"});
    // Neither "out" nor "out/nested" existed before, so the export has to make the whole chain of
    // folders.
    EXPECT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(single.out, "");
    const fs::path file = fs::path("out/nested/heart.svg");
    // The path is reported as it was given, relative to the working folder, and on standard error.
    // Standard output stays empty so that it can carry an exported file.
    EXPECT_EQ(single.err, "tessary: wrote " + file.string() + "\n");
    expectTemplate(root() / file);

    // An explicit path wins; the folder given as well is neither used nor made.
    const Result explicitPath = exportSymbol({"trash", "--output", "trash-template.svg", "--output-dir", "unused"});
    EXPECT_EQ(explicitPath.status, 0) << explicitPath.err;
    expectTemplate(root() / "trash-template.svg");
    EXPECT_FALSE(fs::exists(root() / "unused"));
}

// A symbol's name becomes its file's name in the output folder as the
// window names its exported templates: control characters (C0 and C1),
// bidirectional marks, embeddings, overrides and isolates and invisible
// characters become "_", with one format as with several.
TEST(ExportFileNames, NamesInTheOutputFolderHideNothing)
{
    using namespace tessary::ExportCommand;
    // Each case pairs a symbol name with the file name expected for it, without extension. The
    // paths are only computed here; no file is written.
    for (const HostileFileNames::Case &c : HostileFileNames::cases()) {
        SCOPED_TRACE(c.file);
        Options several;
        several.name = c.name;
        several.outputFolder = "out";
        several.formats = {Format::svg, Format::png};
        EXPECT_EQ(outputPath(several, {}, Format::svg), fs::path("out") / (c.file + ".svg"));
        EXPECT_EQ(outputPath(several, {}, Format::png), fs::path("out") / (c.file + ".png"));
        // The copy keeps the same name and folder and changes nothing but the formats, so a
        // different file name could come only from the single-format route.
        Options one = several;
        one.formats = {Format::pdf};
        EXPECT_EQ(fileInFolder(one, Format::pdf), fs::path("out") / (c.file + ".pdf"));
    }
}

// The exported template is a production template: it carries the catalogue
// annotation's layers, each with the subpaths the font gives it.
TEST_F(Export, SvgTemplateCarriesTheAnnotation)
{
    using Subpaths = std::set<std::int64_t>;
    // Turns an annotation into a form that can be compared: the layers stay in order, while the
    // subpaths within a layer become a set, so the order of their indices does not count.
    const auto layerSubpaths = [](const TessaryShared::UnifiedSymbolAnnotation &annotation) {
        std::vector<Subpaths> out;
        for (const auto &[id, layer] : annotation.layerTree.identifiedLayers()) {
            Subpaths subpaths;
            for (TessaryShared::SubpathIndex index : layer.subpathIndices)
                subpaths.insert(index.rawValue);
            out.push_back(subpaths);
        }
        return out;
    };
    // The catalogue is loaded in the test process from the same resources the tool uses, and gives
    // the annotation the exported file is measured against.
    const tessary::LoadedSymbolStack stack = tessary::loadSymbolStack(installation->resources());
    struct Case {
        std::string name;
        size_t layers;
    };
    // The heart has no annotation, so zero layers are expected in its template. This covers the
    // path where there is nothing to carry over.
    for (const Case &c : std::vector<Case>{{"circle", 1}, {"magnifyingglass", 2}, {"trash", 2}, {"heart", 0}}) {
        SCOPED_TRACE(c.name);
        const Result result = exportSymbol({c.name, "--output-dir", "annotated"});
        ASSERT_EQ(result.status, 0) << result.err;
        const fs::path file = root() / "annotated" / (c.name + ".svg");
        expectTemplate(file);

        const auto read = TessaryShared::SVGSymbol::fromSVGFile(file);
        ASSERT_TRUE(read);
        const std::vector<Subpaths> exported = layerSubpaths(read->annotation());
        // The count is checked on its own because the comparison below would also hold if the file
        // and the catalogue had both lost their layers.
        EXPECT_EQ(exported.size(), c.layers);

        const auto symbol = stack.fontReader.symbol(c.name, false);
        ASSERT_TRUE(symbol);
        // A symbol without an annotation yields an empty list here, which is what a template
        // without layers gives as well.
        const std::vector<Subpaths> catalogued =
            symbol->annotation ? layerSubpaths(*symbol->annotation) : std::vector<Subpaths>{};
        EXPECT_EQ(exported, catalogued);
    }
}

TEST_F(Export, MissingSymbolAfterTheFolderIsMade)
{
    // The output folder is made before the symbol is looked up, and it stays behind when the
    // lookup fails. Changing that order would change what a failed export leaves on disk.
    const Result result = exportSymbol({"no.such.symbol", "--output-dir", "made-first"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tessary: symbol 'no.such.symbol' not found in the Tessary catalog\n");
    EXPECT_TRUE(fs::is_directory(root() / "made-first"));
}

TEST_F(Export, FolderThatCannotBeMade)
{
    writeFile(root() / "a-file", "x");
    // "a-file" is a regular file, so no folder can be made below it. The system's reason after the
    // prefix is left open.
    const Result result = exportSymbol({"heart", "--output-dir", "a-file/below"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("tessary: could not create output directory 'a-file/below': ", 0), 0u) << result.err;
}

TEST_F(Export, ReplacingAFileIsAtomic)
{
    // The target has a folder to itself, so the entry count at the end can be exact.
    const fs::path target = root() / "replace/heart.svg";
    writeFile(target, "old contents");
    ::chmod(target.c_str(), 0640);
    const Result replaced = exportSymbol({"heart", "--output", "replace/heart.svg"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    expectTemplate(target);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The new file must take over the mode of the old one. 0640 is neither the 0600 usual for
    // temporary files nor the 0644 that a common umask gives, so a match cannot come about by
    // default.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(target.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1u); // no temporary file left behind

}

TEST(AtomicWrite, AFailedWriteLeavesTheOldFile)
{
    TempFolder folder("atomic");
    const fs::path target = folder.path / "kept.svg";
    writeFile(target, "old contents");

    // A file size limit makes the write itself fail, whatever the rights.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write call fails with EFBIG instead, and that is the error wanted here.
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so a process without special rights
    // can raise the soft one again afterwards. The data below is 65536 bytes against a limit of
    // 1024.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The outcome is kept in a flag and checked later. The limit and the signal handler apply to
    // the whole process, so the test must not return early before both are restored.
    bool threw = false;
    try {
        tessary::writeOutputFile(target, std::string(64 * 1024, 'x'));
    } catch (const std::system_error &error) {
        threw = true;
        EXPECT_EQ(error.code().value(), EFBIG);
    }
    // A hard-linked file is rewritten in place; its space is reserved first.
    const fs::path linked = folder.path / "linked.svg";
    // From here on both names lead to the same file, so a replacement by renaming would split them
    // and a write in place would show under either name.
    fs::create_hard_link(target, linked);
    bool linkedThrew = false;
    try {
        tessary::writeOutputFile(linked, std::string(64 * 1024, 'x'));
    } catch (const std::system_error &error) {
        linkedThrew = true;
        EXPECT_EQ(error.code().value(), EFBIG);
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(threw);
    EXPECT_TRUE(linkedThrew);
    // This covers both attempts: the first must not have replaced the file, and the second,
    // through the other name, must not have cut it short or overwritten it before failing.
    EXPECT_EQ(readFile(target), "old contents");
    // The extra name is removed so that the folder listing at the end holds only what the test
    // expects.
    fs::remove(linked);

    // A target that cannot be replaced (a folder): the temporary file goes too.
    fs::create_directories(folder.path / "folder/inside");
    // The folder has something in it, so a file cannot be renamed over it. The failure comes after
    // the data has been written elsewhere, which is the point at which a leftover could remain.
    EXPECT_THROW(tessary::writeOutputFile(folder.path / "folder", "data"), std::system_error);
    std::vector<fs::path> entries;
    for (const auto &entry : fs::directory_iterator(folder.path))
        entries.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before they are compared as
    // a list.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<fs::path>{"folder", "kept.svg"}));
}

TEST_F(Export, WriteIntoAMissingFolderFails)
{
    const Result result = exportSymbol({"heart", "--output", "not/there/heart.svg"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tessary: failed to write svg at 'not/there/heart.svg': No such file or directory\n");
    // Unlike --output-dir, --output does not create the folders on its path, and the failed
    // attempt must not leave any behind.
    EXPECT_FALSE(fs::exists(root() / "not"));

    // A file that exists, in a folder that takes no new file: the error is
    // the file's own, never that it does not exist.
    const std::string before = readFile("/proc/version");
    const Result proc = exportSymbol({"heart", "--output", "/proc/version"});
    EXPECT_EQ(proc.status, 1);
    // Only the start is fixed, because the reason given can depend on the system and on the rights
    // the test runs with. The next check merely rules out the misleading one.
    EXPECT_EQ(proc.err.rfind("tessary: failed to write svg at '/proc/version': ", 0), 0u) << proc.err;
    EXPECT_EQ(proc.err.find("No such file"), std::string::npos) << proc.err;
    EXPECT_EQ(readFile("/proc/version"), before);
}

TEST_F(Export, ImagesHaveTheSymbolsSize)
{
    const Result result = exportSymbol({"circle", "--format", "pdf,svg,png", "--output-dir", "images", "--image-scale",
                                        "2", "--rendering-mode", "multi", "--color", "#FF0000"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The formats were given as pdf, svg, png but are written as svg, png, pdf. They are kept in a
    // set, so the order typed is lost and the files always come in the same sequence.
    EXPECT_EQ(result.err, "tessary: wrote images/circle.svg\ntessary: wrote images/circle.png\n"
                          "tessary: wrote images/circle.pdf\n");
    expectTemplate(root() / "images/circle.svg");

    const tessary::LoadedSymbolStack stack = tessary::loadSymbolStack(installation->resources());
    const auto symbol = stack.fontReader.symbol("circle", false);
    ASSERT_TRUE(symbol);
    // A default request gives the right metrics because the command above sets no point size,
    // weight or symbol scale; the image scale is applied separately below.
    const auto metrics = TessaryShared::SymbolImages::imageMetrics(symbol->snapshot(), tessary::ImageRequest().metrics());
    ASSERT_TRUE(metrics);
    const QImage image(QString::fromStdString((root() / "images/circle.png").string()), "PNG");
    ASSERT_FALSE(image.isNull());
    // Rounding happens twice: first to whole points, then to whole pixels after scaling. A box
    // 10.3 points wide becomes 11 and then 22 pixels at scale 2, where rounding once would give
    // 21.
    EXPECT_EQ(image.width(), int(std::ceil(std::ceil(metrics->fullBox.size.width) * 2)));
    EXPECT_EQ(image.height(), int(std::ceil(std::ceil(metrics->fullBox.size.height) * 2)));
    EXPECT_GT(qAlpha(image.pixel(image.width() / 2, 4)), 0); // the ring's top edge is drawn
    EXPECT_EQ(readFile(root() / "images/circle.pdf").rfind("%PDF", 0), 0u);
}

// A PNG is drawn without the window platform unless the user chose one; the
// file is the same either way and on every run, the platform's accent colour
// included (palette mode, the tint colour).
TEST_F(Export, PngsAreTheSameWithAndWithoutAPlatform)
{
    // The palette and tint cases are the ones in which a colour could come from the platform. The
    // last case, with its fixed colour, serves as a comparison.
    const std::vector<std::vector<std::string>> cases = {
        {"trash", "--rendering-mode", "palette"},
        {"circle", "--rendering-mode", "palette", "--weight", "bold"},
        {"trash", "--rendering-mode", "multicolor", "--color", "tint"},
        {"circle", "--rendering-mode", "monochrome", "--color", "tint", "--image-scale", "2"},
        {"trash", "--rendering-mode", "hierarchical", "--color", "#336699"},
    };
    for (const std::vector<std::string> &options : cases) {
        SCOPED_TRACE(label(options));
        std::map<std::string, std::string> files;
        // The last two passes are identical except for the file name, so a difference between runs
        // shows up apart from a difference between platforms. c_str() gives all the pairs the same
        // type, which the braced list needs.
        for (const auto &[name, platform] : {std::pair{"offscreen.png", "offscreen"},
                                             std::pair{"none.png", unsetVariable.c_str()},
                                             std::pair{"none-again.png", unsetVariable.c_str()}}) {
            std::vector<std::string> arguments = {"export"};
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.insert(arguments.end(), {"--format", "png", "--output", name});
            const Result result = installation->run(arguments, {}, {{"QT_QPA_PLATFORM", platform}});
            ASSERT_EQ(result.status, 0) << result.err;
            files[name] = readFile(root() / name);
        }
        // Two missing or empty files would compare as equal, so the reference must have contents
        // first.
        ASSERT_FALSE(files["offscreen.png"].empty());
        EXPECT_EQ(files["none.png"], files["offscreen.png"]);
        EXPECT_EQ(files["none-again.png"], files["none.png"]);
    }

    // A PNG drawn without the platform, then a PDF that needs it, in one run.
    const Result both = installation->run({"export", "trash", "--format", "png,pdf", "--output-dir", "both"}, {},
                                          {{"QT_QPA_PLATFORM", unsetVariable}});
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(readFile(root() / "both/trash.pdf").rfind("%PDF", 0), 0u);
    const Result alone = installation->run({"export", "trash", "--format", "png", "--output", "alone.png"});
    ASSERT_EQ(alone.status, 0) << alone.err;
    // The PNG that shares its run with a PDF must equal the one written alone, so preparing the
    // platform for the PDF may not change the image.
    EXPECT_EQ(readFile(root() / "both/trash.png"), readFile(root() / "alone.png"));
}

// An image reads the glyph of its weight and scale alone, and is the image
// every glyph draws: the PNG of an export that writes the template too (and
// so reads every glyph) is the PNG written alone, at every weight and scale,
// for a placeholder row too.
TEST_F(Export, AnImageFromItsOwnGlyphIsTheImageFromEveryGlyph)
{
    // The rows vary weight, scale, point size and rendering mode, and include a symbol without an
    // annotation (heart) and a placeholder.
    const std::vector<std::vector<std::string>> cases = {
        {"trash"},
        {"circle", "--weight", "ultralight", "--symbol-scale", "small"},
        {"circle", "--weight", "black", "--symbol-scale", "large", "--point-size", "37"},
        {"trash", "--weight", "semibold", "--rendering-mode", "multicolor"},
        {"heart", "--weight", "heavy", "--image-scale", "2"},
        {"secret.placeholder", "--weight", "thin", "--symbol-scale", "large"},
    };
    for (const std::vector<std::string> &options : cases) {
        SCOPED_TRACE(label(options));
        // Both lists carry the same options and differ only in the formats asked for, so a
        // difference between the images can come only from how much of the symbol was read.
        std::vector<std::string> alone = {"export"}, withTemplate = {"export"};
        alone.insert(alone.end(), options.begin(), options.end());
        withTemplate.insert(withTemplate.end(), options.begin(), options.end());
        alone.insert(alone.end(), {"--format", "png", "--output", "alone.png"});
        withTemplate.insert(withTemplate.end(), {"--format", "svg,png", "--output-dir", "whole"});
        const Result some = installation->run(alone), every = installation->run(withTemplate);
        ASSERT_EQ(some.status, 0) << some.err;
        ASSERT_EQ(every.status, 0) << every.err;
        const std::string image = readFile(root() / "alone.png");
        ASSERT_FALSE(image.empty());
        // The first option is the symbol's name, which also names the file in the output folder:
        // "trash" gives whole/trash.png. The extension is appended as text, so the dot in
        // "secret.placeholder" does no harm.
        EXPECT_EQ(image, readFile(root() / "whole" / (options.front() + ".png")));
    }
}

TEST_F(Export, SymbolWithoutAnnotationIsDrawnWholeInEveryFormat)
{
    // The fixture's heart carries no annotation: it is drawn as one layer.
    const Result result = exportSymbol({"heart", "--format", "svg,png,pdf", "--output-dir", "plain"});
    EXPECT_EQ(result.status, 0) << result.err;
    expectTemplate(root() / "plain/heart.svg");
    const QImage image(QString::fromStdString((root() / "plain/heart.png").string()), "PNG");
    ASSERT_FALSE(image.isNull());
    // Counts the pixels that are not fully transparent, whatever their colour.
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0;
    // More than a tenth of the image must be covered; for an image of 20 by 20 pixels that is more
    // than 40. A few stray pixels would not pass for a drawn symbol.
    EXPECT_GT(drawn, image.width() * image.height() / 10) << image.width() << "x" << image.height();
    EXPECT_EQ(readFile(root() / "plain/heart.pdf").rfind("%PDF", 0), 0u);
}

TEST_F(Export, SymbolicLinksStayAndTheirTargetsAreWritten)
{
    // pointsTo is the text stored in the link, which the system resolves against the link's own
    // folder. target is the same place seen from the installation's root.
    struct Case {
        std::string link;
        std::string pointsTo;
        std::string target; // what the link ends at, from the root
        bool targetExists;
    };
    fs::create_directories(root() / "links/inner");
    // The order matters, because the chain case goes through plain.svg, the link made by the first
    // case. "../up-target.svg" is stored in links/inner and so leads to links/up-target.svg, not
    // to a file above the working folder.
    const std::vector<Case> cases = {
        {"links/plain.svg", "real.svg", "links/real.svg", true},
        {"links/chain.svg", "plain.svg", "links/real.svg", true},
        {"links/inner/up.svg", "../up-target.svg", "links/up-target.svg", true},
        {"links/absolute.svg", (root() / "links/absolute-target.svg").string(), "links/absolute-target.svg", true},
        {"links/dangling.svg", "made-through-link.svg", "links/made-through-link.svg", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path target = root() / c.target;
        // Writing the old contents again also resets real.svg between the first two cases, so the
        // second cannot pass on what the first one wrote. The dangling case skips this, and its
        // target must be created by the export.
        if (c.targetExists) {
            writeFile(target, "old contents");
            ::chmod(target.c_str(), 0640);
        }
        fs::create_symlink(c.pointsTo, root() / c.link);
        const Result result = exportSymbol({"heart", "--output", c.link});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "tessary: wrote " + c.link + "\n");
        ASSERT_TRUE(fs::is_symlink(root() / c.link));
        // The stored text must be unchanged. A link that had been rewritten to lead straight to
        // the final file would still open correctly but would no longer follow the chain.
        EXPECT_EQ(fs::read_symlink(root() / c.link), fs::path(c.pointsTo));
        expectTemplate(target);
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        // Only a file that was there before has a mode to keep; for the one created through the
        // dangling link, no particular mode is demanded.
        if (c.targetExists) {
            EXPECT_EQ(info.st_mode & 0777, 0640u);
        }
    }
    // Nothing left beside the targets.
    for (const auto &entry : fs::recursive_directory_iterator(root() / "links"))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(Export, HardLinkedFilesChangeForEveryName)
{
    const fs::path first = root() / "hard/first.svg", second = root() / "hard/second.svg";
    writeFile(first, "old contents, longer than nothing");
    fs::create_hard_link(first, second);
    const Result result = exportSymbol({"heart", "--output", "hard/second.svg"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Both names must still lead to one file. Writing a new file and renaming it over second.svg
    // would leave first.svg with the old contents, so a file with several names has to be written
    // in place.
    EXPECT_TRUE(fs::equivalent(first, second));
    expectTemplate(first);
    EXPECT_EQ(readFile(first), readFile(second));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(root() / "hard"))
        ++entries;
    // Just the two names remain, so no helper file was left in the folder.
    EXPECT_EQ(entries, 2u);
}

TEST_F(Export, FifosAreWrittenAsTheirReaderReads)
{
    const fs::path fifo = root() / "pipe.svg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Held open while the tool runs, so the reader sees the end of the data
    // only once the tool is done, and never waits for a writer that fails.
    const int keeper = ::open(fifo.c_str(), O_RDWR);
    // On Linux, opening a FIFO for reading and writing does not wait for another end, so the test
    // reaches this point before the reader or the tool has opened it.
    ASSERT_GE(keeper, 0);
    std::string received;
    // The reader needs a thread of its own because exportSymbol returns only when the tool is
    // done, and the tool's write can block once the pipe's buffer is full.
    std::thread reader([&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        if (fd < 0)
            return;
        char buffer[1 << 16];
        ssize_t n;
        // read returns 0 only when no writer has the FIFO open, and the keeper counts as a writer
        // until it is closed.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            received.append(buffer, size_t(n));
        ::close(fd);
    });
    const Result result = exportSymbol({"magnifyingglass", "--output", "pipe.svg"});
    ::close(keeper);
    // The keeper has to be closed before this join; the other way round, the reader would wait for
    // an end that never comes. The join in turn must precede any use of the received data, which
    // the thread fills without a lock.
    reader.join();
    EXPECT_EQ(result.status, 0) << result.err;
    // The FIFO itself must survive: the data goes into it, and no regular file is renamed over its
    // name.
    EXPECT_TRUE(fs::is_fifo(fifo));
    writeFile(root() / "from-pipe.svg", received);
    expectTemplate(root() / "from-pipe.svg");
}

TEST_F(Export, DevicesAreWrittenStraightInto)
{
    // Root could replace the system's null device should writing into
    // devices ever break: it gets a null device of the test's own.
    fs::path device = "/dev/null";
    if (::geteuid() == 0) {
        device = root() / "null-device";
        // Making a device node can be forbidden even for root, for instance in a container, so the
        // test is skipped there and not failed.
        if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            GTEST_SKIP() << "no device node can be made here";
        // Creating the node is not enough, because a file system mounted without device support
        // refuses to open it.
        const int fd = ::open(device.c_str(), O_WRONLY);
        if (fd < 0)
            GTEST_SKIP() << "device nodes cannot be opened here";
        ::close(fd);
    }
    for (const std::string format : {"svg", "png", "pdf"}) {
        SCOPED_TRACE(format);
        const Result result = exportSymbol({"circle", "--format", format, "--output", device.string()});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "tessary: wrote " + device.string() + "\n");
        struct stat info {};
        ASSERT_EQ(::stat(device.c_str(), &info), 0);
        // After each format the path must still be a character device. A file put in its place
        // would also report success, so the status alone proves nothing.
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }

    // Standard output through its descriptor's link (here a file the test
    // reads back). The link in /proc, unlike /dev/stdout, cannot be replaced
    // should this ever break.
    const Result result = exportSymbol({"circle", "--output", "/proc/self/fd/1"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The captured output can be read back as a template only because the "wrote" message goes to
    // standard error and does not mix with the data.
    writeFile(root() / "from-stdout.svg", result.out);
    expectTemplate(root() / "from-stdout.svg");
}

// Names, paths and arguments in messages cannot drive the terminal.
TEST_F(Export, ControlCharactersInMessagesAreEscaped)
{
    const std::string weights = "ultralight, thin, light, regular, medium, semibold, bold, heavy, black";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // A control character is printed as \x and two digits, so the byte 0x0A becomes the four
    // characters \x0A. The bytes C2 9B are one UTF-8 character, U+009B, and are printed as \x9B;
    // E9 alone is not valid UTF-8 and is printed as that byte. The dash in the message itself
    // stays. The literal before "2J" is split because a hexadecimal escape takes in every
    // hexadecimal digit that follows.
    const std::vector<Case> cases = {
        {{"export", "star\x1B[31m.red", "--output", "x.svg"},
         "symbol 'star\\x1B[31m.red' not found in the Tessary catalog"},
        {{"export", "two\nlines", "--output", "x.svg"}, "symbol 'two\\x0Alines' not found in the Tessary catalog"},
        {{"export", "heart", "--weight", "bold\r"}, "unknown weight 'bold\\x0D' (valid: " + weights + ")"},
        {{"export", "-\xC2\x9B" "2J"}, "unknown option '-\\x9B2J' (run 'tessary help export')"},
        {{"export", "heart", "--output", "x.svg", "caf\xE9"},
         "unexpected extra argument 'caf\\xE9' \u2014 only one symbol name accepted"},
        {{"search", "--match-style", "exact\x1B[2J"},
         "unknown match style 'exact\\x1B[2J' (valid: permissive, nameContains, exactName)"},
        {{"\x1B]0;title\x07"}, "unknown command '\\x1B]0;title\\x07'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(label(c.arguments));
        const Result result = installation->run(c.arguments);
        EXPECT_NE(result.status, 0);
        // Only the first line is compared, since an unknown command is followed by the usage text.
        // Without any line break, npos + 1 wraps to 0 and the comparison runs against an empty
        // string, so it fails as it should.
        EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), "tessary: " + c.message + "\n");
    }

    const Result odd = exportSymbol({"heart", "--output", "odd\nname.svg"});
    EXPECT_EQ(odd.status, 0) << odd.err;
    EXPECT_EQ(odd.err, "tessary: wrote odd\\x0Aname.svg\n");
    // Only the message is escaped. An explicit --output path is used exactly as given, so the
    // file's name does contain the line break.
    expectTemplate(root() / "odd\nname.svg");
}

TEST_F(Export, ImagesLessThanAPixelAcrossAreRefused)
{
    const tessary::LoadedSymbolStack stack = tessary::loadSymbolStack(installation->resources());
    const auto symbol = stack.fontReader.symbol("circle", false);
    ASSERT_TRUE(symbol);
    // The extent follows the point size.
    tessary::ImageRequest request;
    request.pointSize = 37;
    request.imageScale = 2;
    const auto direct = TessaryShared::SymbolImages::imageMetrics(symbol->snapshot(), request.metrics());
    ASSERT_TRUE(direct);
    // The extent is the longer side of the full box times the image scale, in pixels and before
    // any rounding, which is what the comparison below pins down.
    const std::optional<double> extent = tessary::drawingExtent(*symbol, request);
    ASSERT_TRUE(extent);
    EXPECT_NEAR(*extent, 2 * std::max(direct->fullBox.size.width, direct->fullBox.size.height), 1e-6);
    // The extent grows in proportion to point size times image scale, so the size for one pixel
    // follows by division. If 37 times 2 gave 80 pixels, one pixel would need 74 / 80 = 0.925
    // points.
    const double onePixelPointSize = 37 * 2 / *extent; // at image scale 1

    const std::string refused =
        "tessary: --point-size times --image-scale is too small (the image would be less than one pixel across)\n";
    // Seventeen significant digits are enough for a double to be read back exactly, so the tool
    // works with the same size the test computed.
    const auto text = [](double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
        return std::string(buffer);
    };
    // All of these values are above 0 and pass the check for a positive number. The product of the
    // two 1e-300 values underflows to 0, and the last two rows both aim at 0.9 of a pixel, since 9
    // times 0.1 is 0.9, so the product of the two options is what counts.
    const std::vector<std::vector<std::string>> tooSmall = {
        {"--point-size", "1e-300"},
        {"--image-scale", "4.9e-324"},
        {"--point-size", "1e-300", "--image-scale", "1e-300"},
        {"--point-size", text(onePixelPointSize * 0.9)},
        {"--point-size", text(onePixelPointSize * 9), "--image-scale", "0.1"},
    };
    for (const auto &size : tooSmall) {
        for (const std::string format : {"png", "pdf"}) {
            std::vector<std::string> arguments = {"circle", "--format", format, "--output", "tiny." + format};
            arguments.insert(arguments.end(), size.begin(), size.end());
            SCOPED_TRACE(label(arguments));
            const Result result = exportSymbol(arguments);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, refused);
            // The refusal must come before the output is opened, or an empty file would remain.
            EXPECT_FALSE(fs::exists(root() / ("tiny." + format)));
        }
    }

    // A template has no size; an image just over a pixel across is drawn.
    EXPECT_EQ(exportSymbol({"circle", "--point-size", "1e-300", "--output", "tiny.svg"}).status, 0);
    const Result small = exportSymbol(
        {"circle", "--format", "png", "--output", "small.png", "--point-size", text(onePixelPointSize * 1.5)});
    // At 1.5 times the limit the image is accepted, so together with the 0.9 above the boundary is
    // held from both sides.
    ASSERT_EQ(small.status, 0) << small.err;
    const QImage image(QString::fromStdString((root() / "small.png").string()), "PNG");
    ASSERT_FALSE(image.isNull());
    // The alpha values are added up instead of counting pixels; at this size faint ink is enough,
    // and the sum is 0 only for a fully transparent image.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y));
    EXPECT_GT(ink, 0);
}
