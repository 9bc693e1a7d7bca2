// A custom symbol whose design is an SVG template, with the annotation that
// says how its paths form layers and how they render. The editors bind to
// its published properties; every write follows one rule: register the
// inverse with the undo manager unless undo is suppressed, then, when the
// value really changed, save the symbol (annotation changes also drop the
// draw cache, template changes rebuild the SVG symbol first).
#pragma once

#include "Tessary/symbols/TskCustomSymbol.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tessary {

// A symbol that wants to hear when the user changes the compatibility
// version of its annotation (written into the annotation before the call).
class CompatibilitySensitiveSymbol {
public:
    virtual ~CompatibilitySensitiveSymbol() = default;
    virtual void userDidChangeCompatibility(std::optional<std::int64_t> from, std::optional<std::int64_t> to) = 0;
};

class DrawnSymbolDrawGuides;

class DrawnSymbol final : public TskCustomSymbol, public CompatibilitySensitiveSymbol {
public:
    // From a package's record and template data; no undo, no save. Throws
    // CustomSymbolRecordError when the record's template name is not a plain
    // file name.
    static std::shared_ptr<DrawnSymbol> make(const Platform::Uuid &uuid, const DrawnSymbolInfo &info,
                                             std::string templateData,
                                             const std::shared_ptr<CustomSymbolManager> &manager);
    ~DrawnSymbol() override;

    // What a symbol listed before it is used reads when it is first asked
    // for more than its name: its package's record and template; none when
    // the package no longer reads (the symbol then keeps its name and has
    // the default record and no template).
    using PackageLoader = std::function<std::optional<CustomSymbolPackage::Drawn>()>;
    // A symbol that holds only its name until then. Either way, the
    // template is parsed when the symbol is first drawn or asked about it.
    // With a detached reader, a preparation (below) reads the package on
    // the thread that parses the template, where the reader allows it.
    static std::shared_ptr<DrawnSymbol> makeDeferred(const Platform::Uuid &uuid, std::string name, PackageLoader loader,
                                                     const std::shared_ptr<CustomSymbolManager> &manager,
                                                     DetachedDrawnReader detachedReader = {});
    // Whether the record is read and the template parsed by now.
    bool isLoaded() const { return !loader_; }
    bool isTemplateParsed() const { return parsed_; }
    // Whether the template was first parsed where the symbol was first asked
    // for it, on the asking thread, rather than taken from a preparation.
    bool wasParsedWhereAsked() const { return parsedWhereAsked_; }

    // A template's parse, made on any thread.
    struct TemplateParse {
        std::string data; // the bytes parsed
        std::shared_ptr<TessaryShared::SVGSymbol> svgSymbol;
        std::optional<std::string> problem; // why the bytes do not read
        std::optional<std::string> pathTag; // of the parsed symbol's paths
    };
    // Safe on any thread: it touches no symbol.
    static TemplateParse parseTemplateData(std::string data);

private:
    struct Record;

public:
    // What a symbol not drawn yet needs before it is first drawn, made on
    // another thread: its package read (when its detached reader reads it
    // there) and its template parsed. Made by preparation() on the symbol's
    // thread; run() and the symbol's takePreparation() on any one thread
    // while the symbol's thread waits (nothing else may use the symbol until
    // then); finish() on the symbol's thread afterwards.
    class Preparation {
    public:
        Preparation(Preparation &&) noexcept;
        Preparation &operator=(Preparation &&) noexcept;
        ~Preparation();
        void run();
        // Tells the symbol's store what was read, when the symbol took it.
        void finish();

    private:
        friend class DrawnSymbol;
        Preparation();
        std::function<DetachedDrawnRead()> read_; // when the package is still to be read
        DetachedDrawnRead package_;
        std::unique_ptr<Record> record_; // made of a package that read
        const std::string *templateData_ = nullptr; // the bytes to parse
        std::optional<TemplateParse> parse_;
        bool detached_ = false; // the package read by the detached reader
        bool ran_ = false;
        bool taken_ = false; // the package, by the symbol
    };
    // None once the template is parsed.
    std::optional<Preparation> preparation();
    // Taken as the loader's read and the template's first parse, told to no
    // one; what the symbol read or parsed meanwhile stays. The symbol is
    // then read and parsed: its drawing reads it and changes nothing.
    void takePreparation(Preparation &preparation);

    // The flat view of the annotation's layers; writing replaces the whole
    // annotation by the one made from the set.
    TessaryShared::LayerSet<TessaryShared::UnifiedLayerInfo> unifiedLayerSet() const;
    void setUnifiedLayerSet(const TessaryShared::LayerSet<TessaryShared::UnifiedLayerInfo> &layerSet);

    const UnifiedSymbolAnnotation &unifiedAnnotation() const { return loaded().record_->unifiedAnnotation_.get(); }
    void setUnifiedAnnotation(UnifiedSymbolAnnotation annotation);
    const Platform::Subject<UnifiedSymbolAnnotation> &unifiedAnnotationPublisher() const
    {
        return loaded().record_->unifiedAnnotation_.publisher();
    }

    // The SVG symbol exists and its design variants have corresponding paths.
    bool canAnnotate() const;

    bool hasConcreteSource() const { return loaded().record_->hasConcreteSource_.get(); }
    void setHasConcreteSource(bool value);
    const Platform::Subject<bool> &hasConcreteSourcePublisher() const { return loaded().record_->hasConcreteSource_.publisher(); }

    // The template's file name inside the package. Throws
    // CustomSymbolRecordError, changing nothing, for a name that is not a
    // plain file name.
    const std::string &templateName() const { return loaded().record_->templateName_.get(); }
    void setTemplateName(std::string name);
    const Platform::Subject<std::string> &templateNamePublisher() const { return loaded().record_->templateName_.publisher(); }

    // The template bytes.
    const std::string &templateSVG() const { return loaded().record_->templateSVG_.get(); }
    void setTemplateSVG(std::string data);
    const Platform::Subject<std::string> &templateSVGPublisher() const { return loaded().record_->templateSVG_.publisher(); }

    // Rebuilds the SVG symbol and the path tag from the template bytes.
    void updateSVGSymbol();
    // None when the template cannot be read.
    const std::shared_ptr<TessaryShared::SVGSymbol> &svgSymbol() const { return parsed().record_->svgSymbol_.get(); }
    const Platform::Subject<std::shared_ptr<TessaryShared::SVGSymbol>> &svgSymbolPublisher() const
    {
        return parsed().record_->svgSymbol_.publisher();
    }
    const std::optional<std::string> &cachedPathTag() const { return parsed().record_->cachedPathTag_; }
    // Why the template does not read (the symbol then has no outlines).
    const std::optional<std::string> &templateProblem() const { return parsed().record_->templateProblem_; }

    // Tells the manager, when there is one.
    void userDidChangeCompatibility(std::optional<std::int64_t> from, std::optional<std::int64_t> to) override;

    // Kept in memory only.
    const std::optional<std::string> &systemSourceName() const { return loaded().record_->systemSourceName_.get(); }
    void setSystemSourceName(std::optional<std::string> name);
    const std::optional<std::string> &systemSourceVersion() const { return loaded().record_->systemSourceVersion_.get(); }
    void setSystemSourceVersion(std::optional<std::string> version);

    // Turning it off clears automatic variable colour on every layer (an
    // annotation change of its own); turning it on sets no layer back.
    bool allowsVariableColor() const { return loaded().record_->allowsVariableColor_.get(); }
    void setAllowsVariableColor(bool value);
    const Platform::Subject<bool> &allowsVariableColorPublisher() const { return loaded().record_->allowsVariableColor_.publisher(); }

    CustomSymbolPackage customSymbolPackage() const override;
    // Not for a symbol whose package no longer read when it was first used:
    // what it holds then is no design to write over the files.
    bool savesPackage() const override { return !loaded().unreadable_; }

    // A copy of the annotation with the path tag on every layer and shape group.
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override;
    std::optional<SymbolPath> symbolPath(const SymbolRenderingMetrics &using_) const override;
    SymbolOutlines outlines() const override;
    std::optional<bool> hasConcreteSourceForTemplate() const override { return hasConcreteSource(); }

private:
    DrawnSymbol(const Platform::Uuid &uuid, const DrawnSymbolInfo &info, std::string templateData,
                const std::shared_ptr<CustomSymbolManager> &manager);
    // A symbol listed by its name, its record not read yet.
    DrawnSymbol(const Platform::Uuid &uuid, std::string name, const std::shared_ptr<CustomSymbolManager> &manager);

    struct Record;

    // Stores the value, registers the undo that writes the old value back
    // through the same setter, and tells whether the value changed.
    template <class T>
    bool change(Platform::Published<T> Record::*field, void (DrawnSymbol::*setter)(T), T value);

    // The symbol with its record read (a deferred one reads it now, telling
    // no one: nobody can have seen the values before) and, for parsed(),
    // its template parsed too.
    const DrawnSymbol &loaded() const;
    const DrawnSymbol &parsed() const;
    // Parses the template bytes; announced as a change unless it is the
    // first parse of what was there from the start.
    void parseTemplate(bool announce);
    void takeRecord(const DrawnSymbolInfo &info, std::string templateData);
    static void fillRecord(Record &record, const DrawnSymbolInfo &info, std::string templateData);
    // The record of a package that no longer reads: the name, no template.
    void takeUnreadableRecord();
    // What a parse gives the symbol, taken as its first parse.
    void takeParse(TemplateParse parse);
    static TemplateParse parseBytes(const std::string &data);

    // What the package's record and template give the symbol: made when
    // they are read, so that a symbol listed but not used holds its name only.
    struct Record {
        Platform::Published<UnifiedSymbolAnnotation> unifiedAnnotation_;
        Platform::Published<bool> hasConcreteSource_;
        Platform::Published<std::string> templateName_;
        Platform::Published<std::string> templateSVG_;
        std::optional<std::string> cachedPathTag_;
        std::optional<std::string> templateProblem_;
        Platform::Published<std::shared_ptr<TessaryShared::SVGSymbol>> svgSymbol_;
        Platform::Published<std::optional<std::string>> systemSourceName_;
        Platform::Published<std::optional<std::string>> systemSourceVersion_;
        Platform::Published<bool> allowsVariableColor_;
    };
    std::unique_ptr<Record> record_;
    // The symbol as the canvas overlays edit it: one object for the symbol's
    // whole life, so undo steps aimed at it live as long as the symbol.
    // Made and deleted where its type is whole (DrawnSymbolDrawGuides.cpp).
    std::unique_ptr<DrawnSymbolDrawGuides, void (*)(DrawnSymbolDrawGuides *)> drawGuides_{nullptr, nullptr};
    friend class DrawnSymbolDrawGuides;
    PackageLoader loader_; // set until the record is read
    DetachedDrawnReader detachedReader_; // with it
    bool unreadable_ = false;
    bool parsed_ = false;
    bool parsedWhereAsked_ = false;
};

} // namespace Tessary
