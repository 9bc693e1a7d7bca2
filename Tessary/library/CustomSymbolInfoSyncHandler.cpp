/*
 * Turns a symbol's package folder into a CustomSymbolPackage and back. Decoding settles which of
 * the two records rules and then, for a drawn symbol, follows the record to its template; encoding
 * builds a fresh folder from the package alone. Both directions pass the template name through
 * safeTemplateFileName, so a name replaced on reading is replaced alike on writing.
 */
#include "Tessary/library/CustomSymbolInfoSyncHandler.h"

#include "platform/support/JsonNesting.h"

#include <nlohmann/json.hpp>

namespace Tessary {

namespace {

using ReadError = CustomSymbolInfoSyncHandler::ReadError;

// The contents of a child that is a regular file with contents; else null.
const std::string *fileData(const FileWrapper &package, std::string_view name)
{
    const FileWrapper *child = package.child(std::string(name));
    return child && child->isRegularFile() && !child->contents().empty() ? &child->contents() : nullptr;
}

} // namespace

// Refusing both record names keeps encode from giving the template the same key as the record.
// "CustomSymbol.json" becomes "customsymbol.svg", while "star.svg" stays.
std::string safeTemplateFileName(const std::string &name)
{
    if (!isPlainFileName(name) || name == drawnSymbolRecordFileName || name == derivedSymbolRecordFileName)
        return std::string(defaultTemplateFileName);
    return name;
}

CustomSymbolPackage CustomSymbolInfoSyncHandler::decode(const FileWrapper &wrapper) const
{
    if (!wrapper.isDirectory())
        throw ReadError(ReadError::Case::notADirectory);
    // The mere presence of a derived record decides: when it is empty or no regular file, decoding
    // throws and does not fall back to a drawn record beside it.
    if (wrapper.child(std::string(derivedSymbolRecordFileName))) {
        const std::string *record = fileData(wrapper, derivedSymbolRecordFileName);
        if (!record)
            throw ReadError(ReadError::Case::noDerivedJSON);
        return CustomSymbolPackage::derived(DerivedSymbolInfo::decoded(*record));
    }
    const std::string *record = fileData(wrapper, drawnSymbolRecordFileName);
    if (!record)
        throw ReadError(ReadError::Case::noDrawnJSON);
    nlohmann::json json;
    try {
        json = Platform::parseJson(*record);
    } catch (const std::exception &error) {
        throw CustomSymbolRecordError(std::string("The drawn record is no JSON: ") + error.what());
    }
    // Replaced in the JSON itself, so the decoder below is already given the safe name. A
    // "template" that is no string is left for DrawnSymbolInfo::decode to judge.
    if (json.is_object()) {
        const auto name = json.find("template");
        if (name != json.end() && name->is_string())
            *name = safeTemplateFileName(name->get<std::string>());
    }
    DrawnSymbolInfo info = DrawnSymbolInfo::decode(json);
    const std::string *svg = fileData(wrapper, info.template_);
    if (!svg)
        throw ReadError(ReadError::Case::noTemplateSVG);
    return CustomSymbolPackage::drawn(std::move(info), *svg);
}

FileWrapper CustomSymbolInfoSyncHandler::encode(const CustomSymbolPackage &package, const std::optional<FileWrapper> &) const
{
    if (const auto *derived = package.derivedContent())
        return FileWrapper::directory(
            {{std::string(derivedSymbolRecordFileName), FileWrapper::file(derived->info.encoded())}});
    const auto &drawn = *package.drawnContent();
    DrawnSymbolInfo info = drawn.info;
    info.template_ = safeTemplateFileName(info.template_);
    return FileWrapper::directory({{std::string(drawnSymbolRecordFileName), FileWrapper::file(info.encoded())},
                                   {info.template_, FileWrapper::file(drawn.svgTemplateData)}});
}

} // namespace Tessary
