/*
 * Turns the arguments of one export command into files on disk. parseArguments() gathers them into
 * an Options value, and run() then checks how the options combine, settles the output paths, loads
 * the symbol stack, looks the symbol up and writes one file per requested format. The order goes
 * from cheap to costly: a bad command line is refused before a folder is made or a font is read.
 * Errors leave through fail(), which does not return, so the code after each check may rely on
 * what was checked. The loaded stack and the symbol are handed to keepUntilExit(), which is why
 * run() can hold plain references to them.
 */
#include "tessary/ExportCommand.h"

#include "tessary/CommandSupport.h"
#include "tessary/OutputFile.h"
#include "tessary/SymbolStackLoader.h"

#include "TessaryShared/templates/DrawTemplateExport.h"
#include "TessaryShared/templates/TemplateGenerator.h"
#include "platform/support/FileNames.h"
#include "platform/support/Numbers.h"
#include "platform/support/Text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace tessary::ExportCommand {

using TessaryShared::ColorName;
using TessaryShared::HaldenScale;
using TessaryShared::HaldenWeight;
using TessaryShared::SymbolColorSpace;
using Mode = RenderingMode;

// The views point at string literals, so they stay valid for as long as the caller wants them.
std::string_view rawValue(Format format)
{
    switch (format) {
    case Format::svg:
        return "svg";
    case Format::png:
        return "png";
    case Format::pdf:
        return "pdf";
    }
    // Reached only by a value that is none of the enumerators; the function still has to return
    // something then.
    return "svg";
}

// The text is written by hand and not built from the parsers: a weight, colour or option added to
// the code must be added here too, while the error messages for weights, scales and colour spaces
// build their lists from the types themselves.
void printHelp(std::FILE *to)
{
    // Made a std::string because the concatenation below needs one: a literal and a const char *
    // cannot be added.
    const std::string name = toolName;
    writeAll(to, "usage: " + name + " export <name> [options]\n"
                 "\n"
                 "Export an Tessary symbol to one or more of svg, png, pdf. SVG is the\n"
                 "editable design template the Tessary app produces; PNG and PDF are pixel/vector renderings.\n"
                 "\n"
                 "Options:\n"
                 "  --format <FMT>      Output format: svg, png, or pdf. Pass multiple\n"
                 "                      times or use a comma-separated list. Default: svg.\n"
                 "  --output <PATH>     Output file path. Required when exactly one\n"
                 "                      format is requested.\n"
                 "  --output-dir <DIR>  Output directory. Files are named '<symbol>.<ext>'.\n"
                 "                      Required when more than one format is requested.\n"
                 "  --weight <NAME>     ultralight, thin, light, regular, medium, semibold,\n"
                 "                      bold, heavy, black. Default: regular.\n"
                 "  --point-size <N>    Type-style point size used for the underlying\n"
                 "                      glyph. Default: 100.\n"
                 "                      (Only meaningful for png/pdf renderings.)\n"
                 "  --symbol-scale <S>  Symbol scale fed to the renderer: small, medium,\n"
                 "                      or large. Default: medium.\n"
                 "  --image-scale <N>   Output scale multiplier (png/pdf only). Default: 1.\n"
                 "  --rendering-mode <MODE>\n"
                 "                      automatic, monochrome, hierarchical, palette, multicolor.\n"
                 "                      Default: automatic. (png/pdf only.)\n"
                 "  --color <COLOR>     Tint color: a named color (label, tint, black,\n"
                 "                      white, red, orange, yellow, green, mint, teal,\n"
                 "                      cyan, blue, indigo, purple, pink, brown, gray)\n"
                 "                      or a #RRGGBB hex value. Default: label.\n"
                 "  --color-space <CS>  Color space used to interpret a #RRGGBB --color\n"
                 "                      value: srgb, display-p3, extended-srgb, or\n"
                 "                      extended-linear-srgb. Default: srgb. Ignored for\n"
                 "                      named colors.\n"
                 "  --help              Show this help message\n");
}

namespace {

// Puts the separator before each part but the first, so {"small", "large"} gives "small, large",
// one part stands alone and an empty list gives an empty string.
std::string joined(const std::vector<std::string> &parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i > 0 ? ", " : "") + parts[i];
    return out;
}

// Value is deduced from the function pointer and Cases from the list, so the same code serves a
// container returned by a call and a constant array.
template <class Value, class Cases>
std::string rawValueList(const Cases &cases, std::string_view (*raw)(Value))
{
    std::vector<std::string> names;
    for (Value value : cases)
        names.emplace_back(raw(value));
    return joined(names);
}

// This wrapper and the next turn a member call into a plain function, the form rawValueList()
// takes.
std::string_view weightRawValue(HaldenWeight weight) { return weight.rawValue(); }
std::string_view scaleRawValue(HaldenScale scale) { return scale.rawValue(); }

// Decimal, finite, above 0: "0x64", "inf", "nan" and values beyond double
// range are refused; "1e2" is 100.
std::optional<double> positiveNumber(const std::optional<std::string> &text)
{
    // The character filter runs before the parser, so the spellings it bars do not depend on what
    // the parser would accept. A missing value, when the option was the last argument, ends here
    // too and gets the same message as a bad one. Signs pass the filter: "-5" is turned down only
    // by the range test below.
    if (!text || text->empty() || text->find_first_not_of("0123456789.eE+-") != std::string::npos)
        return std::nullopt;
    const std::optional<double> value = Platform::parseDouble(*text);
    // Written as "not above 0", so that a value which compares false with everything is refused as
    // well.
    if (!value || !std::isfinite(*value) || !(*value > 0))
        return std::nullopt;
    return value;
}

} // namespace

// Keeps the order and the duplicates of the text; parseArguments() puts the result in a set, where
// both disappear.
std::vector<Format> parseFormats(std::string_view value)
{
    std::vector<Format> formats;
    size_t at = 0;
    // The bound is inclusive because at may equal the size after a trailing comma, where substr()
    // still gives an empty view. For "svg," the first round reads "svg" and sets at to 4, the
    // second finds an empty part and sets at to 5, which ends the loop.
    while (at <= value.size()) {
        size_t end = value.find(',', at);
        if (end == std::string_view::npos)
            end = value.size();
        const std::string part = Platform::asciiLowercased(Platform::trimmed(value.substr(at, end - at)));
        at = end + 1;
        // Empty parts are skipped and not refused, so "svg,,png" gives two formats. A value of
        // nothing but commas and blanks leaves the list empty and fails after the loop.
        if (part.empty())
            continue;
        if (part == "svg")
            formats.push_back(Format::svg);
        else if (part == "png")
            formats.push_back(Format::png);
        else if (part == "pdf")
            formats.push_back(Format::pdf);
        else
            fail("unknown format '" + escapingControlCharacters(part) + "' (valid: svg, png, pdf)");
    }
    if (formats.empty())
        fail("--format requires at least one value");
    return formats;
}

// Short forms such as "hier" are taken beside the full words. An unknown word gives nullopt, and
// the caller words the error with the text as it was typed.
std::optional<Mode> parseRenderingMode(std::string_view word)
{
    const std::string lower = Platform::asciiLowercased(word);
    if (lower == "monochrome" || lower == "mono")
        return Mode::monochrome;
    if (lower == "hierarchical" || lower == "hier")
        return Mode::hierarchical;
    if (lower == "palette" || lower == "pal")
        return Mode::palette;
    if (lower == "multicolor" || lower == "multi")
        return Mode::multicolor;
    return std::nullopt;
}

std::optional<ColorName> parseColor(std::string_view word)
{
    if (!word.empty() && word.front() == '#') {
        const std::string_view digits = word.substr(1);
        // Exactly six digits: the short form "#fff" is refused, and the loop below can index up to
        // digits[5] without a further check.
        if (digits.size() != 6)
            return std::nullopt;
        std::uint8_t rgb[3] = {};
        for (size_t i = 0; i < 3; ++i) {
            const int high = Platform::hexDigitValue(digits[2 * i]);
            const int low = Platform::hexDigitValue(digits[2 * i + 1]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // Two digits make one byte: in "#FF8000" the pairs give 15 * 16 + 15 = 255, 8 * 16 + 0
            // = 128 and 0.
            rgb[i] = std::uint8_t(high * 16 + low);
        }
        // The space is provisional: parseArguments() rebuilds the colour from its components once
        // it knows the requested one.
        return ColorName(TessaryShared::RGBComponents(rgb[0], rgb[1], rgb[2]), SymbolColorSpace::sRGB);
    }
    // Holds addresses, so building the table copies no colour; only the match is copied, on
    // return. "accent" and "grey" are accepted although the help does not list them. The keys must
    // be lower case, since the word is lowercased before the comparison.
    static const std::pair<const char *, const ColorName *> names[] = {
        {"label", &ColorName::labelColor},
        {"tint", &ColorName::tintColor},
        {"accent", &ColorName::controlAccentColor},
        {"black", &ColorName::black},
        {"white", &ColorName::white},
        {"red", &ColorName::systemRedColor},
        {"orange", &ColorName::systemOrangeColor},
        {"yellow", &ColorName::systemYellowColor},
        {"green", &ColorName::systemGreenColor},
        {"mint", &ColorName::systemMintColor},
        {"teal", &ColorName::systemTealColor},
        {"cyan", &ColorName::systemCyanColor},
        {"blue", &ColorName::systemBlueColor},
        {"indigo", &ColorName::systemIndigoColor},
        {"purple", &ColorName::systemPurpleColor},
        {"pink", &ColorName::systemPinkColor},
        {"brown", &ColorName::systemBrownColor},
        {"gray", &ColorName::systemGrayColor},
        {"grey", &ColorName::systemGrayColor},
    };
    const std::string lower = Platform::asciiLowercased(word);
    for (const auto &[key, name] : names)
        if (lower == key)
            return *name;
    return std::nullopt;
}

// Reads the arguments once, front to back. An option takes the argument after it whatever that
// looks like, so "--output --format" names a file "--format". When an option with a single value
// is repeated the last one wins, while formats add up. Rules that involve several options are left
// to run().
Options parseArguments(const std::vector<std::string> &arguments)
{
    Options options;
    // Stays empty until --color-space is read; the default is filled in only after the loop, when
    // the final colour is known.
    std::optional<SymbolColorSpace> colorSpace;
    ArgumentCursor cursor(arguments);
    while (const std::string *next = cursor.next()) {
        const std::string &argument = *next;
        if (argument == "--help") {
            printHelp(stdout);
            // Leaves the parser at once, so arguments after --help are not looked at, while a bad
            // one before it has already failed the command.
            throw CommandFinished{};
        } else if (argument == "--format") {
            const std::string text = cursor.requiredValue("--format requires a value");
            // The set drops repeats: "--format svg,png --format png" leaves two formats, and each
            // is written once.
            for (Format format : parseFormats(text))
                options.formats.insert(format);
        } else if (argument == "--output") {
            options.outputPath = cursor.requiredValue("--output requires a path");
        } else if (argument == "--output-dir") {
            options.outputFolder = cursor.requiredValue("--output-dir requires a path");
        } else if (argument == "--weight") {
            const std::string text = cursor.requiredValue("--weight requires a value");
            // Only the lookup uses the lowercased copy; the error message shows the text as typed.
            const std::optional<HaldenWeight> weight = HaldenWeight::fromRawValue(Platform::asciiLowercased(text));
            if (!weight)
                fail("unknown weight '" + escapingControlCharacters(text) + "' (valid: " +
                     rawValueList(HaldenWeight::allCases(), weightRawValue) + ")");
            options.image.weight = *weight;
        } else if (argument == "--point-size") {
            // Uses value() and not requiredValue(), because positiveNumber() treats a missing
            // value like an invalid one.
            const std::optional<double> number = positiveNumber(cursor.value());
            if (!number)
                fail("--point-size requires a positive number");
            options.image.pointSize = *number;
        } else if (argument == "--image-scale") {
            const std::optional<double> number = positiveNumber(cursor.value());
            if (!number)
                fail("--image-scale requires a positive number");
            options.image.imageScale = *number;
        } else if (argument == "--symbol-scale") {
            const std::string text = cursor.requiredValue("--symbol-scale requires a value");
            const std::optional<HaldenScale> scale = HaldenScale::fromRawValue(Platform::asciiLowercased(text));
            if (!scale)
                fail("unknown symbol scale '" + escapingControlCharacters(text) + "' (valid: " +
                     rawValueList(HaldenScale::allCases(), scaleRawValue) + ")");
            options.image.scale = *scale;
        } else if (argument == "--rendering-mode") {
            const std::string text = cursor.requiredValue("--rendering-mode requires a value");
            const std::optional<Mode> mode = parseRenderingMode(text);
            if (!mode)
                fail("unknown rendering mode '" + escapingControlCharacters(text) +
                     "' (valid: monochrome, hierarchical, palette, multicolor)");
            options.image.mode = *mode;
        } else if (argument == "--color") {
            const std::string text = cursor.requiredValue("--color requires a value");
            const std::optional<ColorName> color = parseColor(text);
            if (!color)
                fail("could not parse color '" + escapingControlCharacters(text) + "' (use a named color or #RRGGBB)");
            options.image.color = *color;
        } else if (argument == "--color-space") {
            const std::string text = cursor.requiredValue("--color-space requires a value");
            colorSpace = TessaryShared::SymbolColorSpaces::fromRawValue(Platform::asciiLowercased(text));
            if (!colorSpace)
                fail("unknown color space '" + escapingControlCharacters(text) + "' (valid: " +
                     rawValueList(TessaryShared::SymbolColorSpaces::allCases, TessaryShared::SymbolColorSpaces::rawValue) +
                     ")");
        } else if (argument == "--") {
            const std::optional<std::string> name = cursor.value();
            if (name && !options.name)
                options.name = name;
        } else if (!argument.empty() && argument.front() == '-') {
            // Tested after all the known options, so whatever still starts with a dash here is
            // unknown.
            fail("unknown option '" + escapingControlCharacters(argument) + "' (run '" + toolName + " help export')");
        } else if (options.name) {
            fail("unexpected extra argument '" + escapingControlCharacters(argument) +
                 "' \u2014 only one symbol name accepted");
        } else {
            // An empty argument lands here as well, since the dash test asks for a non-empty
            // string before it reads front(). It counts as the name, and run() then refuses it.
            options.name = argument;
        }
    }
    // Made again in the chosen space, whichever option came first.
    if (const auto components = options.image.color.customRGBComponents())
        options.image.color = ColorName(*components, colorSpace.value_or(SymbolColorSpace::sRGB));
    return options;
}

fs::path fileInFolder(const Options &options, Format format)
{
    // Both optionals must hold a value; run() sees to that before it calls. The name must not
    // start with "/", because joining an absolute path would discard the folder. With the folder
    // "out" and the name "star", the PNG goes to "out/star.png".
    return fs::path(*options.outputFolder) /
           (Platform::sanitizedFileName(*options.name) + "." + std::string(rawValue(format)));
}

fs::path outputPath(const Options &options, const fs::path &singlePath, Format format)
{
    // With several formats singlePath is still empty and must not be used; with one format run()
    // has filled it, whether from --output or from the folder.
    if (options.formats.size() > 1)
        return fileInFolder(options, format);
    return singlePath;
}

namespace {

// The production template (version 7.0, variable setup) with the symbol's
// annotation, animation defaults, draw data and rotation anchors.
std::string templateData(const TessaryShared::FontSymbol &symbol)
{
    using TessaryShared::TemplateGenerator;
    // Replaces two known exceptions by ones with a readable reason. run() catches them around the
    // write and puts the format and the path in front of it; other exceptions pass through
    // unchanged.
    try {
        return TemplateGenerator(TemplateGenerator::Intent::production)
            .writtenTemplate(TessaryShared::TemplateWritableFontSymbol(symbol))
            .data;
    } catch (const TemplateGenerator::FontsUnavailableError &) {
        throw std::runtime_error("the symbol has no template fonts");
    } catch (const TessaryShared::DrawTemplateExport::OutlinesUnavailableError &) {
        throw std::runtime_error("the symbol's outlines could not be prepared");
    }
}

std::string systemDescription(const std::error_code &error)
{
    return error.message();
}

void createFolder(const std::string &folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    // Checks that the path really is a folder, as a file of that name may stand there. The last
    // test of error keeps the reason when the check itself fails: "not a directory" is set only if
    // the check worked and said no.
    if (!error && !fs::is_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (error)
        fail("could not create output directory '" + escapingControlCharacters(folder) +
             "': " + systemDescription(error));
}

// Refuses names that would lead out of the folder or name the folder itself, such as "..", "." and
// "a/b". A NUL is refused because a path given to the system as a C string would end there.
bool usableAsFileName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

void run(const std::vector<std::string> &arguments)
{
    Options options = parseArguments(arguments);

    if (!options.name || options.name->empty())
        fail(std::string("a symbol name is required (run '") + toolName + " help export')");
    // The default is added here and not in Options, since the parser only inserts: with svg
    // preset, "--format png" would ask for two formats.
    if (options.formats.empty())
        options.formats.insert(Format::svg);

    fs::path singlePath;
    if (options.formats.size() > 1) {
        // Refused even when --output-dir is given too, as one file path cannot serve several
        // formats.
        if (options.outputPath)
            fail("--output is for single-format exports; use --output-dir with multiple formats");
        if (!options.outputFolder)
            fail("--output-dir is required when exporting more than one format");
    } else if (!options.outputFolder && !options.outputPath) {
        fail("--output <path> is required for a single-format export");
    }
    // The name becomes a file name inside the output folder: it must stay there.
    if ((options.formats.size() > 1 || !options.outputPath) && !usableAsFileName(*options.name))
        fail("symbol name '" + escapingControlCharacters(*options.name) + "' cannot be used as a file name; use --output");

    const bool rendersImage = options.formats.count(Format::png) || options.formats.count(Format::pdf);
    // Applies to png and pdf only; for a template the two numbers do not matter. At point size 100
    // an image scale of 40 gives 4000 and passes, while 41 gives 4100 and is refused. A product
    // too large for a double becomes infinity and is refused as well.
    if (rendersImage && options.image.pointSize * options.image.imageScale > maximumImageExtent)
        fail("--point-size times --image-scale must not exceed " +
             std::to_string(int(maximumImageExtent)) + " (the image would be too large)");

    if (options.formats.size() > 1) {
        createFolder(*options.outputFolder);
    } else if (options.outputPath) {
        // For a single format --output wins over --output-dir when both are given, and the folder
        // is then not created.
        singlePath = *options.outputPath;
    } else {
        createFolder(*options.outputFolder);
        singlePath = fileInFolder(options, *options.formats.begin());
    }

    // A pointer, because the value is assigned inside the try block and used after it. It cannot
    // be null past the block: a loader error ends in fail(), and other exceptions leave run().
    const LoadedSymbolStack *stack = nullptr;
    try {
        stack = &keepUntilExit(loadSymbolStack());
    } catch (const SymbolStackLoaderError &error) {
        fail(error.what());
    }

    // Images are drawn at one weight and scale, whose glyph alone is read;
    // a template holds every master.
    const TessaryShared::SymbolRenderingMetrics drawnAt = options.image.metrics();
    // One reading serves all the formats, so svg together with png takes the full symbol. Keeping
    // this second value does not disturb the stack: each kept value has its own allocation, and
    // only the pointers to them move when the list grows.
    const std::optional<TessaryShared::FontSymbol> &symbol = keepUntilExit(
        options.formats.count(Format::svg) ? stack->fontReader.symbol(*options.name, false)
                                           : stack->fontReader.symbol(*options.name, false, std::span(&drawnAt, 1)));
    if (!symbol)
        fail("symbol '" + escapingControlCharacters(*options.name) + "' not found in the Tessary catalog");
    if (rendersImage) {
        // The lower limit needs the symbol's real size, so it can be tested only now. If the
        // longer side measures 120 at the standard size of 100, point size 0.5 at scale 1 gives
        // 120 * 0.005 = 0.6 and is refused. Without a measurement the check is passed over and the
        // drawing code decides.
        const std::optional<double> extent = drawingExtent(*symbol, options.image);
        if (extent && !(*extent >= 1))
            fail("--point-size times --image-scale is too small (the image would be less than one pixel across)");
    }

    // The set yields the formats in the order of the enum, not of the command line. The first
    // failure ends the command; files written in earlier rounds stay.
    for (Format format : options.formats) {
        const fs::path path = outputPath(options, singlePath, format);
        const auto failure = [&](const std::string &description) {
            fail("failed to write " + std::string(rawValue(format)) + " at '" +
                 escapingControlCharacters(path.string()) + "': " + description);
        };
        try {
            // The content is complete before the output file is touched, so a symbol that cannot
            // be drawn fails without a write having begun.
            std::string data;
            switch (format) {
            case Format::svg:
                data = templateData(*symbol);
                break;
            case Format::png:
                data = makeImageData(ImageFormat::png, *symbol, options.image);
                break;
            case Format::pdf:
                data = makeImageData(ImageFormat::pdf, *symbol, options.image);
                break;
            }
            writeOutputFile(path, data);
        } catch (const std::system_error &error) {
            // This handler must come before the general one, since std::system_error derives from
            // std::exception. It reports the message of the error code alone, without the context
            // what() may add.
            failure(systemDescription(error.code()));
        } catch (const std::exception &error) {
            failure(error.what());
        }
        // Reached only after a successful write, because failure() ends in fail(). The line goes
        // to standard error.
        writeAll(stderr, std::string(toolName) + ": wrote " + escapingControlCharacters(path.string()) + "\n");
    }
}

} // namespace tessary::ExportCommand
