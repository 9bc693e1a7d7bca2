// The package folder of one custom symbol in "Custom Symbols":
// "<UUID>.customsymbol", holding "CustomSymbol.json" and the template file it
// names, or "DerivedSymbol.json" (which wins when both are there). A package
// is read and written as a whole through the file store.
//
// The record's template file name comes from a file anyone can edit: it is
// taken only as a plain name of a file directly inside the package (no "/",
// NUL or leading ".", neither record name); any other name stands for
// "customsymbol.svg", on reading and on writing.
#pragma once

#include "Tessary/library/FileWrapper.h"
#include "Tessary/symbols/CustomSymbolManager.h"
#include "Tessary/symbols/CustomSymbolRecords.h"
#include "platform/support/Uuid.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Tessary {

inline constexpr std::string_view defaultTemplateFileName = "customsymbol.svg";

// The name itself when it can name the template inside a package, else
// "customsymbol.svg".
std::string safeTemplateFileName(const std::string &name);

struct CustomSymbolInfoSyncHandler {
    using Identifier = Platform::Uuid;
    using FileContent = CustomSymbolPackage;
    using ReadError = CustomSymbolManager::PackageReadError;

    std::filesystem::path fileURL(const Identifier &uuid, const std::filesystem::path &base) const
    {
        return base / (uuid.uuidString() + ".customsymbol");
    }
    // Throws ReadError or CustomSymbolRecordError.
    CustomSymbolPackage decode(const FileWrapper &wrapper) const;
    // Throws CustomSymbolRecordError.
    FileWrapper encode(const CustomSymbolPackage &package, const std::optional<FileWrapper> &existing) const;
};

} // namespace Tessary
