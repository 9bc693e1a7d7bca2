// What the template-sheet tests share: the fixture catalogue parsed with the
// fonts templates are written with, a library of custom symbols in a
// temporary folder (the symbol model's own objects, the built-in treatments),
// and a symbol whose facts a test sets: its annotation, its twin, the version
// it needs, and outlines that cannot be read.
#pragma once

#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/symbols/DerivedSymbolTreatment.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/ParsedFont.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/app-symbols/SymbolFixture.h"
#include "Tessary/tests/support/AppTest.h"
#include "TessaryShared/annotation/LayerTree.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace SheetFixtures {

namespace fs = std::filesystem;
using Tessary::TskSymbolPtr;

// The fixture font with its template fonts, parsed once.
inline const Tessary::ParsedFont &templateFont()
{
    static const TessaryShared::VariableSymbolFontProvider provider(SymbolFixture::fontFile(), true);
    static const Tessary::ParsedFont font(SymbolFixture::reader(), Tessary::ParsedFont::isNonLocalizedFontSymbol,
                                          Tessary::VariableSymbolFontTemplateFontGroupProvider(provider));
    return font;
}

inline TskSymbolPtr systemSymbol(const std::string &name)
{
    const auto found = templateFont().allSymbolsByName().find(name);
    EXPECT_NE(found, templateFont().allSymbolsByName().end()) << name;
    return found == templateFont().allSymbolsByName().end() ? nullptr : found->second;
}

inline std::string readFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const fs::path &file, const std::string &text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// An annotation with one shape group under its root.
inline Tessary::UnifiedSymbolAnnotation shapeGroupAnnotation()
{
    Tessary::UnifiedSymbolAnnotation annotation;
    annotation.layerTree.tree.setContent(TessaryShared::ShapeGroup<TessaryShared::UnifiedLayerInfo>(), "shapes");
    annotation.layerTree.tree.setChildren({"shapes"}, annotation.layerTree.rootID());
    return annotation;
}

inline Tessary::UnifiedSymbolAnnotation annotationAtVersion(std::optional<std::int64_t> compatibilityVersion)
{
    Tessary::UnifiedSymbolAnnotation annotation;
    annotation.compatibilityVersion = compatibilityVersion;
    return annotation;
}

// A symbol with the facts a test gives it; it draws and writes as `drawing`
// (a catalogue symbol) when one is given.
class FakeSymbol final : public Tessary::TskSymbol {
public:
    static std::shared_ptr<FakeSymbol> make(std::string name, TskSymbolPtr drawing = nullptr)
    {
        return std::shared_ptr<FakeSymbol>(new FakeSymbol(std::move(name), std::move(drawing)));
    }

    std::string name() const override { return name_; }
    Identifier id() const override { return Identifier::systemName(name_); }
    std::optional<Tessary::UnifiedSymbolAnnotation> renderingAnnotation() const override { return annotation; }
    Tessary::SymbolOutlines outlines() const override
    {
        if (unreadable)
            throw std::runtime_error("the outlines cannot be read");
        return drawing_ ? drawing_->outlines() : TskSymbol::outlines();
    }
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const override
    {
        return drawing_ ? drawing_->templateFontGroup() : nullptr;
    }
    TskSymbolPtr composite() const override { return compositeTwin ? compositeTwin : self(); }
    TskSymbolPtr nonComposite() const override { return nonCompositeTwin ? nonCompositeTwin : self(); }
    std::optional<std::int64_t> minimumRequiredVersion() const override { return requiredVersion; }

    std::optional<Tessary::UnifiedSymbolAnnotation> annotation;
    TskSymbolPtr compositeTwin;
    TskSymbolPtr nonCompositeTwin;
    std::optional<std::int64_t> requiredVersion;
    bool unreadable = false;

private:
    FakeSymbol(std::string name, TskSymbolPtr drawing) : name_(std::move(name)), drawing_(std::move(drawing)) {}
    std::string name_;
    TskSymbolPtr drawing_;
};

// Each test gets its own home (AppTest) and library of custom symbols.
class SheetTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        library = Tessary::LibraryCustomSymbolManager::make(home() / "library",
                                                            Tessary::LibraryCustomSymbolManager::symbolModelBuilders());
        library->setTemplateFontGroup(systemSymbol("circle")->templateFontGroup());
        library->derivedSymbolTreatments() = Tessary::makeBuiltInTreatments(templateFont());
    }
    void TearDown() override
    {
        library.reset();
        AppTest::TearDown();
    }

    // A drawn custom symbol of the library, from the square template.
    std::shared_ptr<Tessary::DrawnSymbol> drawnSymbol(const std::string &name,
                                                      std::optional<Tessary::UnifiedSymbolAnnotation> annotation = {},
                                                      std::string svg = CustomSymbolFixture::squareTemplate())
    {
        const Platform::Uuid uuid = library->makeNewDrawnSymbol(name, annotation, svg, true, std::nullopt);
        return std::dynamic_pointer_cast<Tessary::DrawnSymbol>(library->symbol(uuid));
    }

    // A fresh folder inside this test's home.
    fs::path folder(const std::string &name) const
    {
        const fs::path made = home() / name;
        fs::create_directories(made);
        return made;
    }

    std::shared_ptr<Tessary::LibraryCustomSymbolManager> library;
};

} // namespace SheetFixtures
