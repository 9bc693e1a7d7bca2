// Templates read through any reader type and written through any writer type:
// the reading steps turn reader failures into template errors, merge the
// symbol checks into the reader's findings and keep the reader.
#include "TemplateFixtures.h"

#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

using namespace TemplateFixtures;
using Status = TemplateValidationResult::ReturnStatus;
using E = TemplateValidationError;
using W = TemplateValidationWarning;

namespace {

// A reader whose data names what it does: "no template" and "broken" throw,
// "fails" fails its own checks, "empty" holds a symbol without glyphs, and
// anything else holds the bars symbol with one warning of its own.
class ScriptedReader : public TemplateDecoder {
public:
    static ScriptedReader fromData(std::string_view data)
    {
        if (data == "no template")
            throw E::errorInvalidSVG();
        if (data == "broken")
            throw std::runtime_error("the reader broke");
        return ScriptedReader(std::string(data));
    }
    static ScriptedReader fromFile(const std::string &path)
    {
        std::ifstream in(path);
        return fromData(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }

    Template::Version version() const override { return Template::Version::version_3_0; }
    double pointSize() const override { return 120; }
    std::string descriptiveName() const override { return script_; }
    Symbol symbol() const override
    {
        return script_ == "empty" ? Symbol(SimpleSymbol(script_)) : Symbol(barsSymbol(script_));
    }
    TemplateValidationResult validate() const override
    {
        if (script_ == "fails")
            return {Status::fail, {}, {E::errorMissingGuideNode("Baseline-M")}, {}};
        return {Status::warn, {W::warningLegacyMarginNamesPresent()}, {}, {}};
    }
    std::optional<Template::Annotation> annotation() const override { return Template::Annotation::tree(barsTree()); }

private:
    explicit ScriptedReader(std::string script) : script_(std::move(script)) {}
    std::string script_;
};

// A writer that writes the symbol's name and the version.
struct NameWriter {
    static std::string encode(const SymbolTemplate &t, const Template::WritingOptions &options, const SymbolProvider *)
    {
        return t.symbol().name() + " " + options.version.description();
    }
    static bool write(const SymbolTemplate &t, const std::string &path, const Template::WritingOptions &options,
                      const SymbolProvider *provider)
    {
        return writeFileAtomically(path, encode(t, options, provider));
    }
};

static_assert(TemplateDecoderType<SVGTemplateReader> && TemplateDecoderType<ScriptedReader>);
static_assert(TemplateEncoder<SVGTemplateWriter> && TemplateEncoder<NameWriter>);

Template::Error readError(std::string_view script)
{
    try {
        SymbolTemplate::fromData<ScriptedReader>(script);
    } catch (const Template::Error &error) {
        return error;
    }
    throw std::logic_error("read without an error: " + std::string(script));
}

TEST(TemplateEntryPoints, ReaderFailuresBecomeTemplateErrors)
{
    const Template::Error notATemplate = readError("no template");
    EXPECT_EQ(notATemplate.kind(), Template::Error::Case::couldNotDecode);
    EXPECT_EQ(notATemplate.result(), (TemplateValidationResult{Status::fail, {}, {E::errorInvalidSVG()}, {}}));

    const Template::Error broken = readError("broken");
    EXPECT_EQ(broken.kind(), Template::Error::Case::unrecognizedDecoderError);
    EXPECT_EQ(broken.text(), "the reader broke");
    EXPECT_THROW(std::rethrow_exception(broken.underlying()), std::runtime_error);

    // The reader's failing result is raised as it is, before any symbol is taken.
    const Template::Error fails = readError("fails");
    EXPECT_EQ(fails.kind(), Template::Error::Case::couldNotDecode);
    EXPECT_EQ(fails.result(), (TemplateValidationResult{Status::fail, {}, {E::errorMissingGuideNode("Baseline-M")}, {}}));

    // The symbol checks come after the reader's own findings.
    const Template::Error empty = readError("empty");
    EXPECT_EQ(empty.kind(), Template::Error::Case::invalidSymbol);
    EXPECT_EQ(empty.result(),
              (TemplateValidationResult{Status::fail,
                                        {W::warningLegacyMarginNamesPresent()},
                                        {E::errorMissingSmallInterpolatableSources({ultralightS, regularS, blackS})},
                                        {}}));
}

TEST(TemplateEntryPoints, ReadTemplatesKeepTheirReader)
{
    const SymbolTemplate read = SymbolTemplate::fromData<ScriptedReader>("bolt");
    const auto *reader = dynamic_cast<const ScriptedReader *>(read.reader());
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->pointSize(), 120);
    EXPECT_EQ(read.symbol().name(), "bolt");
    // Reader warn merged with the symbol checks' pass; the configurations found are the symbol's.
    EXPECT_EQ(read.validationResults(), (TemplateValidationResult{Status::warn,
                                                                  {W::warningLegacyMarginNamesPresent()},
                                                                  {},
                                                                  {ultralightS, regularS, blackS}}));
    ASSERT_TRUE(read.getAnnotation() && read.getAnnotation()->treeValue());
    EXPECT_EQ(*read.getAnnotation()->treeValue(), barsTree());

    // The SVG reader stays the one used without a reader type.
    const std::string svg = SVGTemplateWriter::data(Symbol(barsSymbol()), options(Template::Version::version_7_0));
    EXPECT_TRUE(dynamic_cast<const SVGTemplateReader *>(SymbolTemplate::fromData(svg).reader()));
    EXPECT_TRUE(dynamic_cast<const SVGTemplateReader *>(SymbolTemplate::fromData<SVGTemplateReader>(svg).reader()));

    // Made from a symbol: no reader and no annotation.
    const SymbolTemplate made = SymbolTemplate::fromSymbol(Symbol(barsSymbol()));
    EXPECT_EQ(made.reader(), nullptr);
    EXPECT_FALSE(made.getAnnotation());
}

TEST(TemplateEntryPoints, FilesAreReadAsDataThroughTheReaderType)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tessary-entry-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    { std::ofstream(dir / "bolt.svg") << "fails"; }
    { std::ofstream(dir / "star.svg") << "star"; }

    // The file's bytes go to the reader as data; the file name names nothing.
    EXPECT_EQ(SymbolTemplate::fromFile<ScriptedReader>((dir / "star.svg").string()).symbol().name(), "star");
    try {
        SymbolTemplate::fromFile<ScriptedReader>((dir / "bolt.svg").string());
        ADD_FAILURE() << "a failing reader made a template";
    } catch (const Template::Error &e) {
        EXPECT_EQ(e.result()->errors, std::vector<E>{E::errorMissingGuideNode("Baseline-M")});
    }
    // A file that cannot be read is an empty failing result, never the file system's error.
    try {
        SymbolTemplate::fromFile<ScriptedReader>((dir / "missing.svg").string());
        ADD_FAILURE() << "a missing file made a template";
    } catch (const Template::Error &e) {
        EXPECT_EQ(e.kind(), Template::Error::Case::couldNotDecode);
        EXPECT_EQ(e.result(), (TemplateValidationResult{Status::fail, {}, {}, {}}));
    }
    fs::remove_all(dir);
}

TEST(TemplateEntryPoints, WritersByType)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tessary-writers-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const SymbolTemplate t = SymbolTemplate::fromSymbol(Symbol(barsSymbol("bolt")));
    const Template::WritingOptions v6 = options(Template::Version::version_6_0);

    EXPECT_EQ(t.encode<NameWriter>(v6), "bolt 6.0");
    ASSERT_TRUE(t.write<NameWriter>((dir / "bolt.txt").string(), v6));
    std::ifstream in(dir / "bolt.txt");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "bolt 6.0");
    EXPECT_FALSE(t.write<NameWriter>((dir / "missing" / "bolt.txt").string(), v6));

    // The SVG writer as a type is the writer used without one.
    const std::string svg = t.encode(v6);
    EXPECT_EQ(t.encode<SVGTemplateWriter>(v6), svg);
    EXPECT_EQ(svg, SVGTemplateWriter::data(t.symbol(), v6));
    ASSERT_TRUE(t.write<SVGTemplateWriter>((dir / "bolt.svg").string(), v6));
    EXPECT_EQ(SymbolTemplate::fromFile((dir / "bolt.svg").string()).symbol().name(), "bolt");
    fs::remove_all(dir);
}

} // namespace
