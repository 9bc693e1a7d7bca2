// One symbol template as a value: a symbol read from template data or a file
// (with the reader it was read with and the findings of its checks), or a
// symbol about to be written. Reading, making, encoding, atomic writing, and
// the symbol and margin checks.
#pragma once

#include "VexillaLib/symbols/CompoundSymbol.h"
#include "VexillaLib/symbols/Symbol.h"
#include "VexillaLib/templates/Template.h"
#include "VexillaLib/templates/TemplateDecoder.h"
#include "VexillaLib/templates/TemplateReader.h"
#include "VexillaLib/templates/TemplateValidationResult.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VexillaLib {

class SymbolTemplate {
public:
    // Read with the SVG template reader, or with another reader type. Throw
    // Template::Error: couldNotDecode (reader errors, failed node checks,
    // unreadable file), unrecognizedDecoderError, invalidSymbol. A file is
    // read into data first: its name does not name the symbol.
    static SymbolTemplate fromData(std::string_view data);
    static SymbolTemplate fromFile(const std::string &path);
    template <TemplateDecoderType Reader>
    static SymbolTemplate fromData(std::string_view data)
    {
        return read([data] { return std::make_shared<const Reader>(Reader::fromData(data)); });
    }
    template <TemplateDecoderType Reader>
    static SymbolTemplate fromFile(const std::string &path)
    {
        return fromData<Reader>(fileData(path));
    }
    // Runs the symbol checks at once; a failing result is thrown as invalidSymbol.
    static SymbolTemplate fromSymbol(Symbol symbol);

    const Symbol &symbol() const { return symbol_; }
    // The reader the template was read with; none for one made from a symbol.
    const TemplateDecoder *reader() const { return reader_.get(); }
    const std::optional<TemplateValidationResult> &validationResults() const { return validationResults_; }

    bool canInterpolate(const SymbolProvider &provider) const;
    bool canAnnotate(const SymbolProvider &provider) const;
    // The reader's annotation; none without a reader.
    std::optional<Template::Annotation> getAnnotation() const;

    // The template data; writer errors pass through.
    std::string encode(const Template::WritingOptions &options, const SymbolProvider *provider = nullptr) const;
    // Encodes, then replaces the file atomically: a failed write leaves any
    // earlier file as it was and answers false. Encoding errors are thrown.
    bool write(const std::string &path, const Template::WritingOptions &options,
               const SymbolProvider *provider = nullptr) const;
    // The same through another writer type.
    template <TemplateEncoder Writer>
    std::string encode(const Template::WritingOptions &options, const SymbolProvider *provider = nullptr) const
    {
        return Writer::encode(*this, options, provider);
    }
    template <TemplateEncoder Writer>
    bool write(const std::string &path, const Template::WritingOptions &options,
               const SymbolProvider *provider = nullptr) const
    {
        return Writer::write(*this, path, options, provider);
    }

    TemplateValidationResult validateSymbol() const;
    TemplateValidationResult validateMargins() const;

    // Never throw: the merged findings, or a failing result for data that could not be read.
    static TemplateValidationResult validate(std::string_view data);
    static TemplateValidationResult validateFile(const std::string &path);

private:
    explicit SymbolTemplate(Symbol symbol) : symbol_(std::move(symbol)) {}
    // The reading steps over a reader that makeReader creates.
    static SymbolTemplate read(const std::function<std::shared_ptr<const TemplateDecoder>()> &makeReader);
    // The file's bytes; an unreadable file throws couldNotDecode with an empty failing result.
    static std::string fileData(const std::string &path);

    Symbol symbol_;
    std::shared_ptr<const TemplateDecoder> reader_;
    std::optional<TemplateValidationResult> validationResults_;
};

// Writes data to a file by way of a temporary file in the same folder that is
// renamed over it; false (and the old file untouched) on any failure.
bool writeFileAtomically(const std::string &path, std::string_view data);

// A symbol name (outside input) made safe as one file name: "/", "\\" and
// control characters become "_", a leading "." becomes "_", and an empty name
// is "untitled". Callers that write files named after symbols use it.
std::string safeTemplateFileName(std::string_view symbolName);

} // namespace VexillaLib
