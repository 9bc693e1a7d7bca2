// The files of an image copy: names made from symbol names (safe to use as
// one file name each, and distinct within the copy) and a fresh folder that
// receives all of them in one go.
#pragma once

#include "Tessary/library/FileNames.h"

#include <QByteArray>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessary {

// "<name>.svg", "<name>.png" (pixel scale 1) or "<name>@<k>x.png", the name sanitised.
std::string imageFileName(std::string_view symbolName, bool svg, int pixelScale);

struct ImageFile {
    std::string preferredName;
    QByteArray data;
};

struct WrittenImageFiles {
    std::filesystem::path folder;
    // The name each file was written under, in order.
    std::vector<std::string> names;
};

// Makes a new folder inside `parent` and writes every file into it, each
// under its preferred name made distinct; files are created anew, never
// through an existing entry. On failure the new folder is removed again,
// `error` says why and the result is none.
std::optional<WrittenImageFiles> writeImageFiles(const std::filesystem::path &parent,
                                                 const std::vector<ImageFile> &files, std::string &error);

} // namespace Tessary
