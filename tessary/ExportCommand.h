// The "export" command: one catalogue symbol as an SVG template, a PNG image
// or a PDF document.
#pragma once

#include "tessary/ImageExport.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::ExportCommand {

enum class Format { svg, png, pdf };
// "svg", "png", "pdf"; also the file extension.
std::string_view rawValue(Format format);

void run(const std::vector<std::string> &arguments);
void printHelp(std::FILE *to);

// One "--format" value: comma-separated, blanks trimmed, case ignored;
// fails the command on an unknown or missing format.
std::vector<Format> parseFormats(std::string_view value);
std::optional<RenderingMode> parseRenderingMode(std::string_view word);
// A named colour or "#RRGGBB" (in sRGB).
std::optional<TessaryShared::ColorName> parseColor(std::string_view word);

// The largest point size × image scale a rendering may ask for: a bigger
// image is refused before anything is drawn.
inline constexpr double maximumImageExtent = 4096;

struct Options {
    std::set<Format> formats;
    std::optional<std::string> outputPath;
    std::optional<std::string> outputFolder;
    std::optional<std::string> name;
    ImageRequest image;
};

// The arguments to options; fails the command on a bad argument.
Options parseArguments(const std::vector<std::string> &arguments);

// The file of a format in the output folder: "<name>.<ext>", the name made
// one file name as the window makes the names of its exports
// (Platform::sanitizedFileName: control, bidirectional and invisible
// characters become "_").
std::filesystem::path fileInFolder(const Options &options, Format format);

// Where a format of this run is written: with several formats its file in
// the folder, otherwise the single output path.
std::filesystem::path outputPath(const Options &options, const std::filesystem::path &singlePath, Format format);

} // namespace tessary::ExportCommand
