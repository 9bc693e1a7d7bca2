// A custom-symbol library of the fuzz program's own, for targets that build
// symbols the way the window does: with a GUI application object, in a
// folder kept for the run and removed when it ends.
#pragma once

#include "Tessary/library/LibraryCustomSymbolManager.h"

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Fuzz {

inline std::shared_ptr<Tessary::LibraryCustomSymbolManager> scratchLibrary()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tessary-fuzz-library-" + std::to_string(::getpid()));
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    std::filesystem::create_directories(folder);
    return Tessary::LibraryCustomSymbolManager::make(folder,
                                                     Tessary::LibraryCustomSymbolManager::symbolModelBuilders());
}

} // namespace Fuzz
