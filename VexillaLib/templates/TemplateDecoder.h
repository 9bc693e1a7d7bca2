// How template readers and writers plug into the template value. A reader is
// an object over one template's data (TemplateDecoder) whose type can be made
// from data or from a file (TemplateDecoderType); a writer is a type with two
// static operations (TemplateEncoder). The SVG template reader and writer are
// the library's own; SymbolTemplate takes any other type of the same shape.
#pragma once

#include "VexillaLib/symbols/Symbol.h"
#include "VexillaLib/templates/Template.h"
#include "VexillaLib/templates/TemplateAnnotation.h"
#include "VexillaLib/templates/TemplateValidationResult.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace VexillaLib {

class SymbolProvider;
class SymbolTemplate;

class TemplateDecoder {
public:
    virtual ~TemplateDecoder() = default;

    virtual Template::Version version() const = 0;
    virtual double pointSize() const = 0;
    // The template's name text.
    virtual std::string descriptiveName() const = 0;
    // The symbol the template holds; never fails.
    virtual Symbol symbol() const = 0;
    // The reader's own checks of the template.
    virtual TemplateValidationResult validate() const = 0;
    virtual std::optional<Template::Annotation> annotation() const = 0;
};

// A reader type: a TemplateDecoder made from template data or from a file.
// Both makers may throw; a TemplateValidationError says the data is no
// template of this reader, anything else is the reader's own failure.
template <class Reader>
concept TemplateDecoderType = std::derived_from<Reader, TemplateDecoder> && std::copy_constructible<Reader> &&
    requires(std::string_view data, const std::string &path) {
        { Reader::fromData(data) } -> std::same_as<Reader>;
        { Reader::fromFile(path) } -> std::same_as<Reader>;
    };

// A writer type: encodes a template with writing options (and an optional
// provider of the symbols a compound symbol names) to data, or writes it to a
// file, answering whether the file was written. Encoding failures are thrown.
template <class Writer>
concept TemplateEncoder = requires(const SymbolTemplate &symbolTemplate, const std::string &path,
                                   const Template::WritingOptions &options, const SymbolProvider *provider) {
    { Writer::encode(symbolTemplate, options, provider) } -> std::same_as<std::string>;
    { Writer::write(symbolTemplate, path, options, provider) } -> std::same_as<bool>;
};

} // namespace VexillaLib
