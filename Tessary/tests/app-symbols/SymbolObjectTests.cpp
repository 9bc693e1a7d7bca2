// Symbol objects: the base's answers without metadata, the rules that derive
// catalogue facts from metadata, and system symbols (twins, export rule,
// annotation with the name tag, outlines read once).
#include "SymbolFixture.h"

#include "Tessary/symbols/SystemSymbol.h"
#include "TessaryShared/catalogue/SymbolFeature.h"

#include <QLoggingCategory>

#include <limits>

namespace {

using namespace Tessary;
using TessaryShared::HaldenScale;
using TessaryShared::HaldenWeight;
using TessaryShared::SymbolFontReader;
using SymbolFixture::symbol;

// What glyphOrder and releaseYearValue answer without metadata. As the largest 64-bit value it
// sorts behind each smaller, real one.
constexpr std::int64_t noOrder = std::numeric_limits<std::int64_t>::max();
const SymbolRenderingMetrics regular(HaldenWeight::regular, 20, HaldenScale::medium);

// A symbol that supplies nothing but its metadata.
class MetadataSymbol final : public TskSymbol {
public:
    // Takes its own copy of the metadata, so the symbol does not depend on the one it was copied
    // from.
    explicit MetadataSymbol(SymbolMetadata metadata) : metadata_(std::move(metadata)) {}
    std::string name() const override { return metadata_.name(); }
    std::optional<SymbolMetadata> systemMetadata() const override { return metadata_; }

private:
    SymbolMetadata metadata_;
};

// The name must be in the fixture catalogue, because the lookup's optional is dereferenced without
// a check.
SymbolKey keyOf(const std::string &name) { return *SymbolFixture::font().systemMetadataStore().symbolKey(name); }

TEST(SymbolObject, WithoutMetadataTheBaseAnswersDefaults)
{
    const TskSymbolPtr &blank = TskSymbol::placeholder();
    // Shared pointers compare by address, so this checks that the placeholder is one shared object
    // and not an equal new one.
    EXPECT_EQ(blank, TskSymbol::placeholder());
    EXPECT_EQ(blank->name(), "");
    EXPECT_EQ(blank->id(), TskSymbol::Identifier::systemName(""));
    EXPECT_FALSE(blank->privateScalar());
    EXPECT_TRUE(blank->publicScalars().empty());
    // Stands for "no public scalar"; it lies above 0x10FFFF, the last Unicode code point, so it
    // cannot collide with a real one.
    EXPECT_EQ(blank->publicScalarValue(), 0xFFFFFFFFu);
    EXPECT_TRUE(blank->tags().empty());
    EXPECT_EQ(blank->accessLevel(), AccessLevel::public_);
    EXPECT_FALSE(blank->isPrototype());
    EXPECT_FALSE(blank->legalText());
    EXPECT_FALSE(blank->localeString());
    EXPECT_FALSE(blank->isRTL());
    EXPECT_TRUE(blank->semanticNames().empty());
    EXPECT_TRUE(blank->variants().empty());
    EXPECT_FALSE(blank->systemMetadata());
    EXPECT_FALSE(blank->templateFontGroup());
    EXPECT_FALSE(blank->renderingAnnotation());
    EXPECT_FALSE(blank->symbolPath(regular));
    EXPECT_FALSE(blank->outlines().symbolPath(regular));
    EXPECT_FALSE(blank->isSystemSymbol());
    EXPECT_EQ(blank->symbolKey(), SymbolKey::systemPrivateScalar(0));
    EXPECT_EQ(blank->defaultRenderingMode(), RenderingMode::monochrome);
    // Without a pair a symbol is its own twin in both directions, so callers get a symbol back and
    // not null.
    EXPECT_EQ(blank->composite(), blank);
    EXPECT_EQ(blank->nonComposite(), blank);
    // The base refuses no export at any of these levels; the restriction tested in ExportRule
    // comes from system symbols.
    for (AppAccessLevel level : {AppAccessLevel::public_, AppAccessLevel::internal, AppAccessLevel::confidential}) {
        EXPECT_NO_THROW(blank->checkEditableExport(level));
        EXPECT_NO_THROW(blank->checkDeliverableExport(level));
    }
    EXPECT_FALSE(blank->minimumRequiredVersion());
    EXPECT_FALSE(blank->hasConcreteSourceForTemplate());
    EXPECT_TRUE(blank->isBaseSymbol());
    EXPECT_FALSE(blank->hasVariants());
    EXPECT_FALSE(blank->variantSymbolKeys());
    EXPECT_EQ(blank->numVariants(), 0);
    EXPECT_FALSE(blank->isVariant());
    EXPECT_FALSE(blank->baseSymbolKey());
    EXPECT_EQ(blank->glyphOrder(), noOrder);
    EXPECT_EQ(blank->accessLevelOrder(), 0);
    EXPECT_EQ(blank->releaseYearValue(), noOrder);
    // Every symbol has its own draw cache, for its whole life.
    EXPECT_TRUE(blank->drawCache());
    EXPECT_EQ(blank->drawCache(), blank->drawCache());
    // A snapshot uses the same cache object as its symbol and not a copy of it.
    EXPECT_EQ(blank->snapshot().drawCache(), blank->drawCache());
}

TEST(SymbolObject, CatalogueFactsComeFromTheMetadata)
{
    // Every fact below derives from systemMetadata() alone.
    for (const char *name : {"circle", "character", "character.ar", "plus", "heart", "bubble.left.rtl"}) {
        SCOPED_TRACE(name);
        const TskSymbolPtr system = symbol(name);
        // This symbol overrides only name() and systemMetadata(). Equal answers from it and from
        // the system symbol therefore show that the base class derives the fact and that the
        // system symbol does not change it.
        const auto bare = std::make_shared<MetadataSymbol>(*system->systemMetadata());
        EXPECT_EQ(bare->privateScalar(), system->privateScalar());
        EXPECT_EQ(bare->publicScalarValue(), system->publicScalarValue());
        EXPECT_EQ(bare->tags(), system->tags());
        EXPECT_EQ(bare->legalText(), system->legalText());
        EXPECT_EQ(bare->isRTL(), system->isRTL());
        EXPECT_EQ(bare->semanticNames(), system->semanticNames());
        EXPECT_EQ(bare->variantSymbolKeys(), system->variantSymbolKeys());
        EXPECT_EQ(bare->baseSymbolKey(), system->baseSymbolKey());
        EXPECT_EQ(bare->glyphOrder(), system->glyphOrder());
        EXPECT_EQ(bare->releaseYearValue(), system->releaseYearValue());
        // Having metadata is enough to count as a system symbol; the placeholder, which has none,
        // answers false.
        EXPECT_TRUE(bare->isSystemSymbol());
    }

    EXPECT_EQ(symbol("circle")->publicScalarValue(), 0x25CBu);
    // "square" has metadata but no public scalar, and gives the same value as a symbol without
    // metadata.
    EXPECT_EQ(symbol("square")->publicScalarValue(), 0xFFFFFFFFu);
    EXPECT_EQ(symbol("plus")->semanticNames(), (std::vector<std::string>{"add", "create"}));
    EXPECT_FALSE(symbol("circle")->tags().empty());
    EXPECT_TRUE(symbol("bubble.left.rtl")->isRTL());
    EXPECT_EQ(symbol("character.ar")->localeString(), "ar");
    // A locale suffix alone does not make a symbol RTL, not even for a language written from right
    // to left; "bubble.left.rtl" above is the case that does.
    EXPECT_FALSE(symbol("character.ar")->isRTL());

    // The row's mode, else monochrome.
    EXPECT_EQ(symbol("square")->defaultRenderingMode(), RenderingMode::palette);
    EXPECT_EQ(symbol("trash")->defaultRenderingMode(), RenderingMode::multicolor);
    EXPECT_EQ(symbol("circle.fill")->defaultRenderingMode(), RenderingMode::monochrome);

    // 100 x major + minor of the product's first release with the name.
    EXPECT_EQ(symbol("circle")->releaseYearValue(), 100);
    // A first release of 3.0 gives 100 x 3 + 0 = 300.
    EXPECT_EQ(symbol("character.ar")->releaseYearValue(), 300);
    EXPECT_EQ(symbol("badge.plus")->releaseYearValue(), 500);

    // The five fixture symbols cover the orders 0 to 4. The placeholder, without metadata, also
    // gets 0 and so sorts with "circle".
    EXPECT_EQ(symbol("circle")->accessLevelOrder(), 0);
    EXPECT_EQ(symbol("heart")->accessLevelOrder(), 1);
    EXPECT_EQ(symbol("eye")->accessLevelOrder(), 2);
    EXPECT_EQ(symbol("lock")->accessLevelOrder(), 3);
    EXPECT_EQ(symbol("secret.placeholder")->accessLevelOrder(), 4);

    // The sort keys by name.
    const TskSymbolPtr circle = symbol("circle");
    // The expected values are built with explicit types because a sort value holds either a string
    // or a 64-bit integer; names compare as text and the other keys as numbers.
    EXPECT_EQ(circle->sortValue("name"), TskSymbol::SortValue(std::string("circle")));
    EXPECT_EQ(circle->sortValue("publicScalarValue"), TskSymbol::SortValue(std::int64_t{0x25CB}));
    EXPECT_EQ(circle->sortValue("glyphOrder"), TskSymbol::SortValue(circle->glyphOrder()));
    EXPECT_EQ(circle->sortValue("accessLevelOrder"), TskSymbol::SortValue(std::int64_t{0}));
    EXPECT_EQ(circle->sortValue("releaseYearValue"), TskSymbol::SortValue(std::int64_t{100}));
    // A property that is not a sort key gives an empty optional and no error.
    EXPECT_FALSE(circle->sortValue("outlines"));
}

TEST(SymbolObject, VariantNavigation)
{
    // The pair is linked by keys and not by pointers: the base lists the keys of its variants and
    // the variant names the key of its base, so a caller looks the other symbol up.
    const TskSymbolPtr base = symbol("character"), variant = symbol("character.ar");
    EXPECT_TRUE(base->isBaseSymbol());
    EXPECT_TRUE(base->hasVariants());
    EXPECT_EQ(base->variantSymbolKeys(), std::vector<SymbolKey>{keyOf("character.ar")});
    EXPECT_EQ(base->numVariants(), 1);
    EXPECT_FALSE(base->isVariant());
    EXPECT_FALSE(base->baseSymbolKey());

    EXPECT_FALSE(variant->isBaseSymbol());
    EXPECT_FALSE(variant->hasVariants());
    // No variants means an empty optional here and not an empty list, while numVariants() turns
    // the same state into 0.
    EXPECT_FALSE(variant->variantSymbolKeys());
    EXPECT_EQ(variant->numVariants(), 0);
    EXPECT_TRUE(variant->isVariant());
    EXPECT_EQ(variant->baseSymbolKey(), keyOf("character"));

    const TskSymbolPtr plain = symbol("circle");
    EXPECT_TRUE(plain->isBaseSymbol());
    EXPECT_FALSE(plain->hasVariants());
    EXPECT_FALSE(plain->variantSymbolKeys());
}

TEST(SymbolObject, PrototypesAndLegalTexts)
{
    // Each row isolates one rule. The first three are ready for API and differ in access level and
    // text; the three drafts are not ready and differ in access level only.
    const std::string csv =
        "name,privateScalar,accessLevel,isReadyForAPI,mirrorForRTL,useRestrictionsDescription\n"
        "restricted,10004C,publicNonModifiable,true,false,\n"
        "restricted.text,100001,publicNonModifiable,true,false,Only in sample apps.\n"
        "private.text,10014F,private,true,false,Ask first.\n"
        "draft,100002,public,false,false,\n"
        "draft.confidential,100644,confidential,false,false,\n"
        "draft.private,100003,private,false,false,\n";
    const ParsedFont font = SymbolFixture::parse(SymbolFixture::reader(SymbolFixture::options(csv)));
    struct Case {
        const char *name;
        bool isPrototype;
        std::optional<std::string> legalText;
    };
    // A row's own text wins over the generic sentence, as "restricted.text" shows, and it counts
    // for a private symbol too. A row that is not ready for API is a prototype unless it is
    // confidential: "draft" and "draft.private" are, "draft.confidential" is not.
    const Case cases[] = {
        {"restricted", false, "This symbol may not be modified."},
        {"restricted.text", false, "Only in sample apps."},
        {"private.text", false, "Ask first."},
        {"draft", true, std::nullopt},
        {"draft.confidential", false, std::nullopt},
        {"draft.private", true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // at() throws for a name that was not parsed, which fails the test and avoids a null
        // symbol.
        const TskSymbolPtr s = font.allSymbolsByName().at(c.name);
        EXPECT_EQ(s->isPrototype(), c.isPrototype);
        EXPECT_EQ(s->legalText(), c.legalText);
    }
}

TEST(SystemSymbol, TwinsShareTheSymbolAndDifferInWhatTheyDraw)
{
    const ParsedFont &font = SymbolFixture::font();
    const TskSymbolPtr plain = symbol("badge.plus");
    // The map is keyed by the private scalar of the plain symbol, not of the twin: looking up
    // 0x10275A gives the symbol that draws 0x1027D2.
    const TskSymbolPtr twin = font.compositeSymbolsByPrivateScalar().at(0x10275A);
    ASSERT_NE(plain, twin);
    EXPECT_EQ(twin->name(), plain->name());
    EXPECT_EQ(twin->id(), plain->id());
    // The metadata key is shared because both come from one catalogue row; symbolKey() below
    // follows the glyph that is drawn and so tells the two apart.
    EXPECT_EQ(twin->systemMetadata()->key(), plain->systemMetadata()->key());
    EXPECT_EQ(twin->variants(), plain->variants());
    EXPECT_EQ(plain->symbolKey(), SymbolKey::systemPrivateScalar(0x10275A));
    EXPECT_EQ(twin->symbolKey(), SymbolKey::systemPrivateScalar(0x1027D2));
    EXPECT_EQ(plain->minimumRequiredVersion(), 2);
    EXPECT_EQ(twin->minimumRequiredVersion(), 4);
    for (const TskSymbolPtr &either : {plain, twin}) {
        // Either twin leads to the same pair, so a caller need not know which one it holds.
        EXPECT_EQ(either->composite(), twin);
        EXPECT_EQ(either->nonComposite(), plain);
    }
    // Both draw, and not the same outline.
    const auto plainPath = plain->symbolPath(regular), twinPath = twin->symbolPath(regular);
    // Stops here when a path is missing, since both are dereferenced next.
    ASSERT_TRUE(plainPath && twinPath);
    EXPECT_NE(plainPath->sendablePath(), twinPath->sendablePath());

    // A symbol without twin is both of its own twins; without an annotation
    // the required version is still 2.
    const TskSymbolPtr single = symbol("square");
    EXPECT_EQ(single->composite(), single);
    EXPECT_EQ(single->nonComposite(), single);
    EXPECT_FALSE(single->renderingAnnotation());
    EXPECT_EQ(single->minimumRequiredVersion(), 2);
}

TEST(SystemSymbol, AParsedFontReleasesBothTwins)
{
    // Weak pointers watch the symbols without keeping them alive. If the twins owned each other,
    // neither would expire after the block.
    std::weak_ptr<TskSymbol> plain, twin, reader;
    {
        // A parse of its own is needed, because the shared font() is static and would hold its
        // symbols until the program ends.
        const ParsedFont font = SymbolFixture::parse();
        plain = font.allSymbolsByName().at("badge.plus");
        twin = font.compositeSymbolsByPrivateScalar().at(0x10275A);
        // A copy of the set shares its symbols.
        const ParsedFont copy = font;
        EXPECT_EQ(copy.allSymbolsByName().at("badge.plus"), plain.lock());
    }
    EXPECT_TRUE(plain.expired());
    EXPECT_TRUE(twin.expired());

    // The composite twin alone, once its pair is gone, answers itself.
    TskSymbolPtr kept;
    {
        const ParsedFont font = SymbolFixture::parse();
        // Only the composite twin is kept. The plain symbol goes with the font at the end of the
        // block, which shows that the twin does not own it.
        kept = font.compositeSymbolsByPrivateScalar().at(0x10275A);
    }
    EXPECT_EQ(kept->nonComposite(), kept);
    // The version belongs to the composite glyph itself, so it stays 4 when nonComposite() has
    // fallen back to the twin.
    EXPECT_EQ(kept->minimumRequiredVersion(), 4);
}

TEST(SystemSymbol, ExportRule)
{
    struct Case {
        const char *name;
        bool refusedForPublic;
    };
    // Only "heart" is refused. "eye" and "lock" have a higher access order but pass, so the rule
    // is about the use restriction and not about how secret a symbol is.
    for (const Case c : {Case{"heart", true}, Case{"circle", false}, Case{"eye", false}, Case{"lock", false}}) {
        SCOPED_TRACE(c.name);
        const TskSymbolPtr s = symbol(c.name);
        // Both checks have the same signature, so one loop over member pointers holds them to the
        // same rule.
        for (auto check : {&TskSymbol::checkEditableExport, &TskSymbol::checkDeliverableExport}) {
            if (c.refusedForPublic) {
                try {
                    ((*s).*check)(AppAccessLevel::public_);
                    // Reached only when the check returned normally. An exception of another type
                    // is not caught below and fails the test through the framework.
                    ADD_FAILURE() << "not refused";
                } catch (const SystemSymbol::RestrictedUseError &error) {
                    // The error carries the refused symbol itself, compared by pointer, so a
                    // handler can name it.
                    EXPECT_EQ(error.symbol(), s);
                    EXPECT_EQ(error.recoverySuggestion(), "Symbols with use restrictions cannot be modified.");
                    EXPECT_FALSE(error.errorDescription());
                    EXPECT_FALSE(error.failureReason());
                    EXPECT_FALSE(error.helpAnchor());
                }
            } else {
                EXPECT_NO_THROW(((*s).*check)(AppAccessLevel::public_));
            }
            // The refusal depends on the level of the app as well: the same restricted symbol may
            // be exported at the two inner levels.
            EXPECT_NO_THROW(((*s).*check)(AppAccessLevel::internal));
            EXPECT_NO_THROW(((*s).*check)(AppAccessLevel::confidential));
        }
    }
}

TEST(SystemSymbol, TheAnnotationCarriesTheNameOnceAsLastTag)
{
    const TskSymbolPtr circle = symbol("circle");
    const auto first = circle->renderingAnnotation();
    ASSERT_TRUE(first);
    const auto layers = first->layerTree.identifiedLayers();
    ASSERT_FALSE(layers.empty());
    for (const auto &[id, layer] : layers) {
        ASSERT_FALSE(layer.info.tags.empty());
        EXPECT_EQ(layer.info.tags.back(), "circle");
        // The last tag alone could hide a duplicate further up; the count rules that out.
        EXPECT_EQ(std::count(layer.info.tags.begin(), layer.info.tags.end(), "circle"), 1);
    }
    // Asking a second time gives an equal annotation, so the name is not appended again on each
    // call.
    EXPECT_EQ(circle->renderingAnnotation(), first);
    EXPECT_EQ(circle->minimumRequiredVersion(), 2);

    // A font whose annotation table does not decode: no symbol has one.
    auto options = SymbolFixture::options();
    // Spoils the one table and passes each other tag to the usual decryptor, so that names,
    // metadata and glyphs still load.
    options.fontTableDecryptor = [](const VexillaLib::ZtFont &font, std::uint32_t tag) {
        if (tag == VexillaLib::fourCharCode("syls"))
            return std::optional<TessaryShared::FontTable>(TessaryShared::FontTable{'{', 'x'});
        return TessaryShared::cryptonFontTableDecryptor(font, tag);
    };
    const ParsedFont broken = SymbolFixture::parse(SymbolFixture::reader(options));
    // A bad annotation table costs the annotations only; the number of symbols stays the same.
    ASSERT_EQ(broken.allSymbols().size(), SymbolFixture::font().allSymbols().size());
    for (const TskSymbolPtr &s : broken.allSymbols())
        EXPECT_FALSE(s->renderingAnnotation()) << s->name();
}

// Counts the messages of the symbol model's log.
class SymbolsLogCount : public ::testing::Test {
protected:
    // Static because Qt takes a plain function pointer as message handler, which has no fixture
    // object to reach.
    static inline int count = 0;
    static void capture(QtMsgType, const QMessageLogContext &context, const QString &)
    {
        // The category may be null, and building a std::string from a null pointer is undefined,
        // so the pointer is tested first.
        if (context.category && std::string(context.category) == "com.orthane.Tessary.symbols")
            ++count;
    }
    void SetUp() override
    {
        // The counter outlives each test object and has to start from zero again.
        count = 0;
        previous_ = qInstallMessageHandler(capture);
    }
    // Puts the earlier handler back, so that later tests do not log into this counter.
    void TearDown() override { qInstallMessageHandler(previous_); }

private:
    QtMessageHandler previous_ = nullptr;
};

TEST_F(SymbolsLogCount, OutlinesAreReadOnceAndAFailureLeavesThemEmpty)
{
    const auto reader = SymbolFixture::reader();
    const auto metadata = reader->metadataStore().symbolMetadata(*reader->metadataStore().symbolKey("circle"));
    // A code point the font has no glyph for.
    const auto missing = SystemSymbol::make(reader, 0x10FFF0, *metadata, {}, nullptr, std::nullopt);
    EXPECT_FALSE(missing->symbolPath(regular));
    EXPECT_FALSE(missing->outlines().symbolPath(regular));
    EXPECT_EQ(missing->outlines(), missing->outlines());
    // The outlines were asked for four times above, but the failure is logged once: the empty
    // result is kept and the font is not read again.
    EXPECT_EQ(count, 1);
    // The failure touches the outlines only; what comes from the metadata still answers.
    EXPECT_EQ(missing->name(), "circle");

    const auto drawn = SystemSymbol::make(reader, 0x10004C, *metadata, {}, nullptr, std::nullopt);
    const auto path = drawn->symbolPath(regular);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->metrics(), regular);
    EXPECT_EQ(drawn->outlines(), drawn->outlines());
    // Still the one message from the missing glyph, so the successful read logged nothing.
    EXPECT_EQ(count, 1);
}

} // namespace
