// Custom symbols: the path tag, the unique undoable name, and drawn symbols
// with their change rules (exact undo and save counts), their package and the
// annotation model over them.
#include "CustomSymbolFixture.h"

#include "Tessary/symbols/AnnotationModel.h"
#include "Tessary/symbols/ParsedTemplates.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace Tessary;
using namespace CustomSymbolFixture;
using TessaryShared::UnifiedLayerInfo;

// A symbol that has no outlines at all.
struct NoOutlines final : TessaryShared::RenderableSymbol {
    // An empty span means no path for any master, which gives the path text below nothing but its
    // separators.
    SymbolOutlines outlines() const override { return SymbolOutlines(std::span<const SymbolPath>()); }
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override { return std::nullopt; }
    std::optional<RenderingMode> defaultRenderingMode() const override { return std::nullopt; }
    std::shared_ptr<DrawCache> drawCache() const override { return nullptr; }
};

TEST(PathTag, HashAndTextForm)
{
    // The masters' texts are joined by '!', so three empty ones leave "!!". Hashing starts at 5381
    // and takes hash * 33 + byte for each byte: '!' is 33, giving 177606 and then 5861031, which
    // is 596ea7 in hexadecimal. The same tag turns up below for templates that cannot be parsed.
    EXPECT_EQ(customLayerPathText(NoOutlines()), "!!");
    EXPECT_EQ(customLayerPathHash(NoOutlines()), 5861031);
    EXPECT_EQ(pathTag(5861031), "596ea7");
    // Negative hashes are written as a minus sign and the magnitude, not as two's complement: -255
    // is "-ff". The smallest value needs care, since its magnitude 2^63 does not fit a signed
    // 64-bit integer and plain negation would overflow.
    const struct {
        std::int64_t hash;
        const char *tag;
    } tags[] = {{0, "0"}, {-255, "-ff"}, {255, "ff"}, {INT64_MIN, "-8000000000000000"}, {INT64_MAX, "7fffffffffffffff"}};
    for (const auto &t : tags)
        EXPECT_EQ(pathTag(t.hash), t.tag) << t.hash;
    // The arithmetic wraps at 64 bits and takes bytes as unsigned.
    EXPECT_EQ(djb2Hash(""), 5381);
    // Gives 177828. If the byte were taken as a signed char it would count as -1 and give 177572,
    // so tags would depend on the platform's char.
    EXPECT_EQ(djb2Hash("\xff"), 5381 * 33 + 255);
    // Forty multiplications by 33 go far beyond 64 bits, so this runs through the wrap-around and
    // expects the same tag both times.
    EXPECT_EQ(pathTag(djb2Hash(std::string(40, 'z'))), pathTag(djb2Hash(std::string(40, 'z'))));
}

TEST(PathTag, OfATemplateOutline)
{
    auto manager = RecordingManager::make();
    const auto square = manager->drawn("square");
    const std::string text = customLayerPathText(*square);
    // Three masters, each "M ... Z;advance".
    EXPECT_EQ(std::count(text.begin(), text.end(), '!'), 2) << text;
    EXPECT_EQ(text.substr(0, 2), "M ") << text;
    // Recomputes the tag from the public pieces, so the cached value cannot come from another text
    // than customLayerPathText gives.
    EXPECT_EQ(square->cachedPathTag(), pathTag(djb2Hash(text)));
    EXPECT_EQ(square->pathHashString(), *square->cachedPathTag());
    // A pinned value. It moves with the template's geometry, the way numbers are formatted in the
    // path text and the hash itself, so a change in any of these alters the tags of existing
    // symbols.
    EXPECT_EQ(square->cachedPathTag(), "23c0ba1afc5c6acf");
    EXPECT_NE(manager->drawn("bigger", squareTemplate(50))->cachedPathTag(), square->cachedPathTag());
}

TEST(CustomSymbolName, RenameIsUniqueUndoableAndSaved)
{
    // The session pairs a manager with an undo stack, so that changes to its symbols can be
    // undone. The other tests make a RecordingManager on its own when undo does not matter.
    ManagedUndo session;
    auto &manager = *session.manager;
    const auto star = manager.drawn("star");
    const auto other = manager.drawn("moon");

    // "moon" is already taken by the other symbol, so the setter stores the first free variant,
    // "moon.2", and saves once.
    star->setName("moon");
    EXPECT_EQ(star->name(), "moon.2");
    EXPECT_EQ(manager.writeCount(star->uuid()), 1);

    // The same name again: kept as it is, not saved, but undoable.
    star->setName("moon.2");
    EXPECT_EQ(star->name(), "moon.2");
    EXPECT_EQ(manager.writeCount(star->uuid()), 1);

    // The first undo takes back the rename to the same name: nothing changes and nothing is saved.
    // The second one takes back the real rename, which is a change like any other and is saved,
    // bringing the count to 2. The redo below makes it 3.
    session.undo.undo();
    EXPECT_EQ(star->name(), "moon.2");
    EXPECT_EQ(manager.writeCount(star->uuid()), 1);
    session.undo.undo();
    EXPECT_EQ(star->name(), "star");
    EXPECT_EQ(manager.writeCount(star->uuid()), 2);
    EXPECT_FALSE(session.undo.canUndo());
    session.undo.redo();
    EXPECT_EQ(star->name(), "moon.2");
    EXPECT_EQ(manager.writeCount(star->uuid()), 3);
    EXPECT_EQ(other->name(), "moon");
}

TEST(CustomSymbolName, SuppressedRenamesAreSavedButNotUndoable)
{
    ManagedUndo session;
    const auto star = session.manager->drawn("star");
    // Suppression is counted. Two calls to disableUndo() need two to enableUndo(), so "moon", set
    // after the first of them, still leaves no undo step although both renames are saved.
    star->disableUndo();
    star->disableUndo();
    star->setName("sun");
    star->enableUndo();
    star->setName("moon");
    EXPECT_EQ(star->name(), "moon");
    EXPECT_EQ(session.manager->writeCount(star->uuid()), 2);
    EXPECT_FALSE(session.undo.canUndo());
    star->enableUndo();
    star->setName("planet");
    EXPECT_TRUE(session.undo.canUndo());
    // Goes back to "moon", the name held when undo was switched on again, and not to "star",
    // because the suppressed renames left nothing on the stack.
    session.undo.undo();
    EXPECT_EQ(star->name(), "moon");
}

TEST(CustomSymbolName, WithoutManagerTheNameIsStoredOnly)
{
    // Declared outside the block so that the symbol outlives its manager. The symbol does not keep
    // the manager alive, and each accessor that goes through it has to cope with finding none.
    std::shared_ptr<DrawnSymbol> star;
    {
        auto manager = RecordingManager::make();
        star = manager->drawn("star");
    }
    EXPECT_FALSE(star->manager());
    EXPECT_FALSE(star->undoManager());
    EXPECT_FALSE(star->templateFontGroup());
    // With no manager there is nobody to ask for a unique name, to record an undo step or to save,
    // but the rename itself must still take effect.
    star->setName("moon");
    EXPECT_EQ(star->name(), "moon");
}

TEST(CustomSymbolName, IdentityAndChangesReachTheManager)
{
    auto manager = RecordingManager::make();
    std::vector<Platform::Uuid> announced;
    const auto sink = manager->uuidWillChange().sink([&](const Platform::Uuid &uuid) { announced.push_back(uuid); });
    const auto star = manager->drawn("star");
    // Creation announces nothing, nor does the first parse of its template
    // (no one can have seen the symbol without it).
    EXPECT_TRUE(star->svgSymbol() == nullptr || star->isTemplateParsed());
    // Asking for svgSymbol() above forces the first parse. Announcing it would make listeners
    // react to a change that did not happen, and would also end in a needless save.
    EXPECT_EQ(announced, std::vector<Platform::Uuid>{});
    EXPECT_EQ(manager->writeCount(star->uuid()), 0);

    std::string nameSeen;
    // Reads the name from inside the announcement. It still sees "star", which shows that
    // listeners are told before the value is replaced and can still look at the old state.
    const auto seen = manager->uuidWillChange().sink([&](const Platform::Uuid &) { nameSeen = star->name(); });
    star->setName("sun");
    EXPECT_EQ(nameSeen, "star") << "announced before the change";
    EXPECT_EQ(announced, std::vector<Platform::Uuid>{star->uuid()});
    // Both the identifier and the key are built from the UUID alone, so the rename just made
    // leaves them as they were.
    EXPECT_EQ(star->id(), TskSymbol::Identifier::customUUID(star->uuid()));
    EXPECT_EQ(star->symbolKey(), SymbolKey::customUUID(star->uuid()));
    EXPECT_EQ(star->defaultRenderingMode(), RenderingMode::monochrome);
}

// A symbol subscribes to its own announcements only once they are first
// asked for; its changes reach the manager and count in its revision
// whoever asked first, and whether it was made from its package or listed by
// its name alone.
TEST(CustomSymbolName, ChangesReachTheManagerWhoeverFirstListensToTheSymbol)
{
    // The four cases combine two ways of making the symbol with whether something else subscribes
    // first. The route to the manager must not depend on either.
    struct Case {
        const char *what;
        bool listed;       // listed by its name, its package read on first use
        bool viewListens;  // something subscribed to the symbol before the change
    };
    for (const Case &c : std::vector<Case>{{"made, nobody listening", false, false},
                                           {"made, a view listening", false, true},
                                           {"listed, nobody listening", true, false},
                                           {"listed, a view listening", true, true}}) {
        SCOPED_TRACE(c.what);
        auto manager = RecordingManager::make();
        std::vector<Platform::Uuid> announced;
        const auto sink = manager->uuidWillChange().sink([&](const Platform::Uuid &uuid) { announced.push_back(uuid); });
        std::shared_ptr<DrawnSymbol> star;
        if (c.listed) {
            // The symbol knows just its UUID and name here. The loader supplies the record and the
            // template when something first needs them.
            star = DrawnSymbol::makeDeferred(
                Platform::Uuid::random(), "star",
                [] {
                    return std::optional<CustomSymbolPackage::Drawn>(
                        CustomSymbolPackage::Drawn{DrawnSymbolInfo::defaultInfo("star"), squareTemplate()});
                },
                manager);
            manager->keep(star);
        } else {
            star = manager->drawn("star");
        }
        int viewSaw = 0;
        Platform::Cancellable view;
        // Without a listener the cancellable stays empty and nobody has asked the symbol for its
        // announcements when the rename comes. That is the case in which its own subscription
        // could be missed.
        if (c.viewListens)
            view = star->objectWillChange().sink([&] { ++viewSaw; });
        // Taken after the view has subscribed and right before the rename, so that the difference
        // counts the rename alone.
        const std::uint64_t before = star->contentRevision();
        star->setName("sun");
        EXPECT_EQ(announced, std::vector<Platform::Uuid>{star->uuid()});
        EXPECT_EQ(star->contentRevision(), before + 1);
        EXPECT_EQ(viewSaw, c.viewListens ? 1 : 0);
        star->setName("moon");
        // A second rename shows a doubled subscription, which would push the count past two.
        EXPECT_EQ(announced.size(), 2u) << "once per change, never twice";
    }
}

// Builds an annotation of count layers in which layer i holds just subpath i, so withLayers(2,
// true) gives one layer for subpath 0 and one for subpath 1, both with the autovariable flag. The
// layers go through the legacy flat form and are turned into a tree.
UnifiedSymbolAnnotation withLayers(int count, bool autovariable)
{
    UnifiedSymbolAnnotation annotation;
    std::vector<TessaryShared::Layer<UnifiedLayerInfo>> layers;
    for (int i = 0; i < count; ++i) {
        UnifiedLayerInfo info = UnifiedLayerInfo::defaultValue();
        info.useAutovariable = autovariable;
        layers.emplace_back(info, TessaryShared::SubpathIndexSet{TessaryShared::SubpathIndex(i)});
    }
    return UnifiedSymbolAnnotation::fromLegacyLayerSet(TessaryShared::LayerSet<UnifiedLayerInfo>(layers));
}

TEST(DrawnSymbol, ChangeRulesCountUndoAndSaves)
{
    ManagedUndo session;
    auto &manager = session.manager;
    const auto star = manager->drawn("star");
    const Platform::Uuid uuid = star->uuid();

    // The steps run in order on one symbol and writes is a running total, so inserting or moving a
    // step shifts the numbers after it. Setting an equal value adds no write: eight steps, three
    // of them without change, end at five. The source name and version do count as writes, even
    // though the record's JSON leaves them out.
    const struct {
        const char *what;
        std::function<void()> change;
        int writes; // after the change
    } steps[] = {
        {"same annotation", [&] { star->setUnifiedAnnotation(star->unifiedAnnotation()); }, 0},
        {"new annotation", [&] { star->setUnifiedAnnotation(withLayers(1, false)); }, 1},
        {"same flag", [&] { star->setHasConcreteSource(false); }, 1},
        {"flag", [&] { star->setHasConcreteSource(true); }, 2},
        {"template name", [&] { star->setTemplateName("customsymbol.svg"); }, 3},
        {"source name", [&] { star->setSystemSourceName("star.fill"); }, 4},
        {"same source name", [&] { star->setSystemSourceName("star.fill"); }, 4},
        {"source version", [&] { star->setSystemSourceVersion("1.0"); }, 5},
    };
    int expectedSteps = 0;
    for (const auto &step : steps) {
        step.change();
        // Counted for unchanged values too. Each setter call leaves one undo step, whether or not
        // it saves.
        ++expectedSteps;
        EXPECT_EQ(manager->writeCount(uuid), step.writes) << step.what;
    }
    EXPECT_EQ(undoSteps(session.undo), expectedSteps);
    // Undoing everything restores the record it started with.
    while (session.undo.canUndo())
        session.undo.undo();
    // The last package queued during the steps named customsymbol.svg, so finding template.svg
    // here shows that undoing saves as well.
    EXPECT_EQ(manager->queued.at(uuid).drawnContent()->info.template_, "template.svg");
    EXPECT_FALSE(star->hasConcreteSource());
    EXPECT_FALSE(star->systemSourceName());
}

TEST(DrawnSymbol, TemplateChangesRebuildBeforeSaving)
{
    auto manager = RecordingManager::make();
    const auto star = manager->drawn("star");
    // Held so that the checks below can compare identity: the same pointer means the template was
    // not parsed again.
    const auto before = star->svgSymbol();
    ASSERT_TRUE(before);
    // An equal template keeps the parsed symbol and saves nothing.
    star->setTemplateSVG(star->templateSVG());
    EXPECT_EQ(star->svgSymbol(), before);
    EXPECT_EQ(manager->writeCount(star->uuid()), 0);

    star->setTemplateSVG(squareTemplate(50));
    EXPECT_NE(star->svgSymbol(), before);
    EXPECT_EQ(manager->writeCount(star->uuid()), 1);
    // The queued package carries the new template text, so what is saved matches the outlines the
    // symbol now shows.
    EXPECT_EQ(manager->queued.at(star->uuid()).drawnContent()->svgTemplateData, squareTemplate(50));

    // Text that cannot be parsed is accepted and leaves the symbol without outlines. Its tag
    // becomes the one of the empty path text "!!", and both annotating and drawing report that
    // there is nothing to work on.
    star->setTemplateSVG("not a template");
    EXPECT_FALSE(star->svgSymbol());
    EXPECT_EQ(star->cachedPathTag(), "596ea7");
    EXPECT_FALSE(star->canAnnotate());
    EXPECT_FALSE(star->symbolPath(SymbolRenderingMetrics::defaultValue));
}

TEST(DrawnSymbol, AParseKeptForItsExactTemplateIsTakenOnceInsteadOfParsingAgain)
{
    // As an import keeps the parse it made while checking the file.
    const std::string data = squareTemplate(40);
    const auto kept = TessaryShared::SVGSymbol::fromSVGData(data);
    // Kept under the exact template text and shared by whatever symbol asks next, not bound to one
    // symbol. The size 40 differs from the 41 used next, so a lookup by anything looser than the
    // whole text would be noticed.
    ParsedTemplates::keep(data, kept);
    auto manager = RecordingManager::make();
    EXPECT_NE(manager->drawn("other", squareTemplate(41))->svgSymbol(), kept) << "another template parses itself";
    const auto first = manager->drawn("first", data);
    EXPECT_EQ(first->svgSymbol(), kept);
    EXPECT_FALSE(first->templateProblem());
    // "again" comes after the kept parse has been handed out and parses for itself, so equal tags
    // show that both ways give the same outlines.
    EXPECT_EQ(first->cachedPathTag(), manager->drawn("again", data)->cachedPathTag());
    EXPECT_NE(manager->drawn("second", data)->svgSymbol(), kept) << "handed over once";
    // The entry is gone once taken. This also matters for the next test, which uses the same
    // template text and expects its symbols to do their own parsing.
    EXPECT_FALSE(ParsedTemplates::take(data));
}

// What a symbol needs before it is first drawn, prepared on another thread,
// is what it makes itself: its package read there (by its detached reader)
// or here (by its loader, when there is no detached read), its template
// parsed there, readable or not. A package that does not read, or names a
// template outside itself, leaves the symbol as its loader's would. A
// preparation comes to nothing once the symbol is parsed, and the package
// a symbol read here meanwhile is kept.
TEST(DrawnSymbol, APreparationMadeOnAnotherThreadIsWhatTheSymbolMakesItself)
{
    // How a symbol comes to its package: given at creation, read by the loader on the symbol's own
    // thread, or read by a detached reader that may run elsewhere. In the last case a reader
    // exists but hands back an empty function, which must lead to the loader.
    enum class Listed { no, loader, detached, detachedNone };
    struct Case {
        const char *what;
        std::string data;
        Listed listed;
        std::optional<std::string> templateName; // of the package the reads find
        bool reads = true;                      // whether the package reads at all
    };
    // Layers with autovariable and a set flag differ from a default record, so a preparation that
    // lost the record could not pass the comparisons below by accident.
    DrawnSymbolInfo annotated = DrawnSymbolInfo::defaultInfo("star");
    annotated.annotations.unifiedTree = withLayers(2, true);
    annotated.hasConcreteSource = true;
    for (const Case &c : std::vector<Case>{
             {"a square, made", squareTemplate(40), Listed::no, std::nullopt},
             {"a square, listed, read here", squareTemplate(30), Listed::loader, std::nullopt},
             {"a square, listed, read there", squareTemplate(30), Listed::detached, std::nullopt},
             {"a square, the detached reader declines", squareTemplate(30), Listed::detachedNone, std::nullopt},
             {"no template, read there", "no template", Listed::detached, std::nullopt},
             {"a package that does not read, read there", squareTemplate(30), Listed::detached, std::nullopt, false},
             {"a template outside the package, read there", squareTemplate(30), Listed::detached, "../x.svg"}}) {
        SCOPED_TRACE(c.what);
        auto manager = RecordingManager::make();
        DrawnSymbolInfo info = annotated;
        if (c.templateName)
            info.template_ = *c.templateName;
        const std::optional<CustomSymbolPackage::Drawn> package =
            c.reads ? std::optional(CustomSymbolPackage::Drawn{info, c.data}) : std::nullopt;
        // The closures made below capture these counters by reference, and all symbols of a case
        // share them. They are therefore set back to 0 between the phases.
        int loads = 0;
        int taken = 0;
        std::thread::id readOn;
        // Makes one symbol in the given way. The loader counts its calls and the detached read
        // notes its thread, which is how the test can tell who read the package and where.
        const auto make = [&](const std::string &name, Listed listed) {
            if (listed == Listed::no) {
                auto symbol = DrawnSymbol::make(Platform::Uuid::random(), annotated, c.data, manager);
                manager->keep(symbol);
                return symbol;
            }
            DetachedDrawnReader reader;
            if (listed == Listed::detached)
                reader = [&] {
                    return std::function<DetachedDrawnRead()>([&] {
                        readOn = std::this_thread::get_id();
                        return DetachedDrawnRead{package, [&] { ++taken; }};
                    });
                };
            else if (listed == Listed::detachedNone)
                reader = [] { return std::function<DetachedDrawnRead()>(); };
            auto symbol = DrawnSymbol::makeDeferred(
                Platform::Uuid::random(), name,
                [&] {
                    ++loads;
                    return package;
                },
                manager, reader);
            manager->keep(symbol);
            return symbol;
        };
        // The yardstick: a symbol that reads through its loader, or is given its package, and
        // parses on this thread. Asking for svgSymbol() forces both now, so its load has to be
        // taken off the count before the prepared symbol is made.
        const auto itself = make("itself", c.listed == Listed::no ? Listed::no : Listed::loader);
        (void)itself->svgSymbol();
        loads = 0;
        const auto preparing = make("preparing", c.listed);
        // Asked for on the symbol's own thread. When there is no detached read, the loader has to
        // run here, since the other thread is not to call it.
        std::optional<DrawnSymbol::Preparation> preparation = preparing->preparation();
        ASSERT_TRUE(preparation);
        // Runs the work and hands over its result on the other thread. Joining at once makes both
        // complete and visible here, so the checks that follow need no lock.
        std::thread([&] {
            preparation->run();
            preparing->takePreparation(*preparation);
        }).join();
        EXPECT_EQ(taken, 0) << "the store is told on the symbol's thread";
        // The closing step belongs to the symbol's own thread, because it runs the callback of the
        // detached read. Before it, taken is still 0 even though the symbol already has its
        // package.
        preparation->finish();
        EXPECT_TRUE(preparing->isLoaded());
        EXPECT_TRUE(preparing->isTemplateParsed()) << "parsed there";
        const bool there = c.listed == Listed::detached;
        // The loader runs once when it is the one reading, and not at all when the package was
        // given or read on the other thread.
        EXPECT_EQ(loads, c.listed == Listed::loader || c.listed == Listed::detachedNone ? 1 : 0);
        EXPECT_EQ(taken, there ? 1 : 0);
        if (there)
            EXPECT_NE(readOn, std::this_thread::get_id());
        // From here the prepared symbol is compared with the yardstick in what callers can see,
        // including the cases whose package is missing or names a template outside itself.
        EXPECT_EQ(preparing->savesPackage(), itself->savesPackage());
        EXPECT_EQ(preparing->templateSVG(), itself->templateSVG());
        EXPECT_EQ(preparing->templateName(), itself->templateName());
        EXPECT_EQ(preparing->unifiedAnnotation(), itself->unifiedAnnotation());
        EXPECT_EQ(preparing->hasConcreteSource(), itself->hasConcreteSource());
        EXPECT_EQ(preparing->allowsVariableColor(), itself->allowsVariableColor());
        EXPECT_EQ(preparing->cachedPathTag(), itself->cachedPathTag());
        EXPECT_EQ(preparing->templateProblem(), itself->templateProblem());
        // Compared as present or absent, because the two symbols parsed separately and hold
        // different objects.
        EXPECT_EQ(bool(preparing->svgSymbol()), bool(itself->svgSymbol()));
        EXPECT_EQ(preparing->renderingAnnotation(), itself->renderingAnnotation());
        EXPECT_FALSE(preparing->preparation()) << "nothing is left to prepare";

        // Read here between the preparation and its taking: what was read here stays.
        taken = 0;
        loads = 0;
        const auto readHere = make("read here", c.listed);
        std::optional<DrawnSymbol::Preparation> late = readHere->preparation();
        ASSERT_TRUE(late);
        // The order is the point: the preparation finishes its work first, then templateSVG()
        // makes the symbol read its package here, and the preparation is offered last. By then it
        // is out of date and must not replace anything.
        late->run();
        const std::string &held = readHere->templateSVG();
        readHere->takePreparation(*late);
        late->finish();
        // Compares addresses, not text. Callers may hold a reference to the template, so even an
        // equal string must not take its place.
        EXPECT_EQ(&readHere->templateSVG(), &held);
        EXPECT_EQ(taken, 0) << "the store is told of one read only";
        EXPECT_EQ(readHere->cachedPathTag(), itself->cachedPathTag());

        const auto parsedAlready = make("parsed already", c.listed);
        // Parsing here leaves nothing to prepare, so preparation() comes back empty and the parsed
        // symbol stays the same object.
        const auto own = parsedAlready->svgSymbol();
        EXPECT_FALSE(parsedAlready->preparation());
        EXPECT_EQ(parsedAlready->svgSymbol(), own);
    }
}

TEST(DrawnSymbol, TemplateNamesOutsideThePackageAreRefused)
{
    auto manager = RecordingManager::make();
    const auto star = manager->drawn("star");
    for (const char *name : {"../x", "CustomSymbol.json", "", "a/b"}) {
        // The check comes before any change: after the throw the old name is still there, and the
        // write count below stays at 0.
        EXPECT_THROW(star->setTemplateName(name), CustomSymbolRecordError) << name;
        EXPECT_EQ(star->templateName(), "template.svg");
    }
    EXPECT_EQ(manager->writeCount(star->uuid()), 0);
    // Creating a symbol from a record applies the same rule as the setter, so a record filled in
    // by hand cannot bring a bad name in.
    DrawnSymbolInfo bad = DrawnSymbolInfo::defaultInfo("x");
    bad.template_ = "../x";
    EXPECT_THROW(DrawnSymbol::make(Platform::Uuid::random(), bad, squareTemplate(), manager), CustomSymbolRecordError);
}

TEST(DrawnSymbol, SwitchingVariableColorOffClearsEveryLayer)
{
    ManagedUndo session;
    auto info = DrawnSymbolInfo::defaultInfo("star");
    info.annotations.unifiedTree = withLayers(2, true);
    const auto star = DrawnSymbol::make(Platform::Uuid::random(), info, squareTemplate(), session.manager);
    session.manager->keep(star);
    // Not stored in the record but derived from the annotation: a symbol starts out allowing
    // variable color if one of its layers uses autovariable.
    EXPECT_TRUE(star->allowsVariableColor());

    star->setAllowsVariableColor(false);
    EXPECT_EQ(session.manager->writeCount(star->uuid()), 1);
    // Two steps for one save: the switch and the cleared annotation are recorded separately, while
    // just the annotation is part of the package.
    EXPECT_EQ(undoSteps(session.undo), 2);
    const int writes = session.manager->writeCount(star->uuid());
    EXPECT_FALSE(star->unifiedAnnotation().layerTree.containsInfo(
        [](const UnifiedLayerInfo &layer) { return layer.useAutovariable; }));
    // Switching back on does not bring the cleared layer flags back. The annotation stays as it
    // was, so there is nothing to save.
    star->setAllowsVariableColor(true);
    EXPECT_EQ(session.manager->writeCount(star->uuid()), writes);
    EXPECT_FALSE(star->unifiedAnnotation().layerTree.containsInfo(
        [](const UnifiedLayerInfo &layer) { return layer.useAutovariable; }));

    auto plain = DrawnSymbolInfo::defaultInfo("plain");
    plain.annotations.unifiedTree = withLayers(2, false);
    EXPECT_FALSE(DrawnSymbol::make(Platform::Uuid::random(), plain, "", session.manager)->allowsVariableColor());
}

TEST(DrawnSymbol, RenderingAnnotationCarriesThePathTag)
{
    auto manager = RecordingManager::make();
    auto info = DrawnSymbolInfo::defaultInfo("broken");
    // The layers start without tags, so whatever tag shows up below was added for rendering.
    info.annotations.unifiedTree = withLayers(2, false);
    const auto broken = DrawnSymbol::make(Platform::Uuid::random(), info, "no template", manager);
    const auto rendering = broken->renderingAnnotation();
    ASSERT_TRUE(rendering);
    const auto layers = rendering->layerTree.allLayers();
    EXPECT_EQ(layers.size(), 2u);
    for (const auto &layer : layers) {
        // Asserted because back() on an empty list is undefined. The tag goes last, and for this
        // unparsable template it is the one of the empty path text.
        ASSERT_FALSE(layer.info.tags.empty());
        EXPECT_EQ(layer.info.tags.back(), "596ea7");
    }
    // The symbol's own annotation stays untagged. The tag is put on the rendering copy alone, so
    // it does not end up in the saved record.
    EXPECT_FALSE(broken->unifiedAnnotation().layerTree.containsInfo(
        [](const UnifiedLayerInfo &layer) { return !layer.tags.empty(); }));
}

TEST(DrawnSymbol, AnnotationComesFromTheRecordsBestForm)
{
    auto manager = RecordingManager::make();
    auto info = DrawnSymbolInfo::defaultInfo("star");
    // The two forms get different layer counts to show which one is used: the tree with 3 wins
    // while it is there, and the flat set with 1 takes over once the tree is removed.
    info.annotations.unified = withLayers(1, false).layerTree.layerSet();
    info.annotations.unifiedTree = withLayers(3, false);
    EXPECT_EQ(DrawnSymbol::make(Platform::Uuid::random(), info, "", manager)->unifiedLayerSet().layers.size(), 3u);
    info.annotations.unifiedTree.reset();
    EXPECT_EQ(DrawnSymbol::make(Platform::Uuid::random(), info, "", manager)->unifiedLayerSet().layers.size(), 1u);
    // With neither form in the record the symbol must still be made, as a freshly created one has
    // no annotations either.
    info.annotations.unified.reset();
    EXPECT_NO_THROW(DrawnSymbol::make(Platform::Uuid::random(), info, "", manager));
}

TEST(DrawnSymbol, CompatibilityChangesReachTheManager)
{
    auto manager = RecordingManager::make();
    const auto star = manager->drawn("star");
    std::vector<std::optional<std::int64_t>> heard;
    TskSymbolPtr from;
    manager->setOnDrawnSymbolCompatibilityDidChange(
        [&](const TskSymbolPtr &symbol, std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
            from = symbol;
            heard = {a, b};
        });
    // Called through the interface, as code that knows nothing of DrawnSymbol would. The symbol
    // passes itself and both values on to the manager's callback, an empty old value included.
    CompatibilitySensitiveSymbol &sensitive = *star;
    sensitive.userDidChangeCompatibility(std::nullopt, 2);
    EXPECT_EQ(from, star);
    EXPECT_EQ(heard, (std::vector<std::optional<std::int64_t>>{std::nullopt, 2}));
}

TEST(DrawnSymbol, EditedSymbolIsSavedAndReadBackEqual)
{
    ManagedUndo session;
    auto &manager = session.manager;
    const auto star = manager->drawn("star");
    star->setName("sun");
    star->setUnifiedAnnotation(withLayers(1, false));
    star->setUnifiedAnnotation(withLayers(2, false));
    // Undo and redo sit between the edits on purpose: they bring back the two-layer annotation,
    // and the saved package has to follow them as it follows direct changes.
    session.undo.undo();
    session.undo.redo();
    star->setHasConcreteSource(true);
    star->setSystemSourceName("sun.max");

    const auto package = manager->queued.at(star->uuid());
    // The queue holds the latest state, so after the last edit it must equal a package built from
    // the symbol now.
    EXPECT_EQ(package, star->customSymbolPackage());
    const auto *drawn = package.drawnContent();
    ASSERT_TRUE(drawn);
    // Saving writes the flat set next to the tree, so a reader that knows just the older form
    // still finds an annotation.
    EXPECT_TRUE(drawn->info.annotations.unified && drawn->info.annotations.unifiedTree);

    const auto back = std::dynamic_pointer_cast<DrawnSymbol>(manager->readBack(star->uuid()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "sun");
    // Reading gives the tree's nodes fresh identifiers.
    EXPECT_EQ(back->unifiedAnnotation().encode(), star->unifiedAnnotation().encode());
    // This and the next check show the border between what is saved and what lives in memory: the
    // flag survives the trip, the source name does not.
    EXPECT_TRUE(back->hasConcreteSource());
    EXPECT_FALSE(back->systemSourceName()) << "the source stays in memory";
    EXPECT_EQ(back->templateSVG(), star->templateSVG());
    EXPECT_EQ(back->cachedPathTag(), star->cachedPathTag());
}

TEST(AnnotationModel, FollowsItsSymbolAndKeepsTheSelection)
{
    auto manager = RecordingManager::make();
    const auto first = manager->drawn("first");
    const auto second = manager->drawn("second");
    const auto model = AnnotationModel::make(first);
    EXPECT_TRUE(model->unifiedSelection().empty());
    int announcements = 0;
    const auto sink = model->objectWillChange().sink([&] { ++announcements; });

    first->setName("renamed");
    EXPECT_EQ(announcements, 1);

    TessaryShared::AnnotationSelectionSet selection;
    selection.insert(TessaryShared::AnnotationSelection::layer("x"));
    model->setUnifiedSelection(selection);
    // The selection belongs to the model and not to the symbol, so it must outlast the switch even
    // though it was made on the first one.
    model->setCustomSymbol(second);
    // Setting the selection and the symbol may have announced changes of their own. Starting from
    // 0 leaves just what the renames cause: none from the old symbol, one from the new.
    announcements = 0;
    first->setName("again");
    EXPECT_EQ(announcements, 0);
    second->setName("other");
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(model->unifiedSelection(), selection);
}

TEST(AnnotationModel, EditorWritesGoThroughTheSymbol)
{
    ManagedUndo session;
    const auto star = session.manager->drawn("star");
    const auto model = AnnotationModel::make(star);
    // The editor sees the model through this interface, so the checks go through it to cover the
    // calls the editor makes.
    TessaryShared::AnnotationEditingModel &editing = *model;
    // Built from the symbol's UUID, so a rename does not end the editing session, while another
    // symbol gets another one.
    EXPECT_EQ(editing.editingSessionID(), star->uuid().uuidString() + "-unified");
    EXPECT_EQ(editing.editingUndoManager(), &session.undo);
    EXPECT_EQ(editing.annotatedSymbol(), star);

    int announcements = 0;
    const auto sink = editing.editingChanges().sink([&] { ++announcements; });
    const UnifiedSymbolAnnotation before = editing.editedAnnotation();
    const UnifiedSymbolAnnotation two = withLayers(2, false);
    editing.setEditedAnnotation(two);
    // Asks for at least one announcement and leaves open how many a single edit sends.
    EXPECT_GT(announcements, 0);
    EXPECT_EQ(star->unifiedAnnotation(), two);
    const auto *saved = session.manager->queued.at(star->uuid()).drawnContent();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->info.annotations.unifiedTree);
    // The edit was recorded on the symbol's own undo stack, so undoing there takes back what the
    // editor wrote, and the model shows the earlier annotation without being told.
    session.undo.undo();
    EXPECT_EQ(editing.editedAnnotation(), before);

    // A model without a symbol drops writes and reads as an empty annotation with an empty session
    // id, so the editor can stay open with nothing selected.
    const auto empty = AnnotationModel::make(nullptr);
    empty->setEditedAnnotation(withLayers(1, false)); // nothing to write to
    EXPECT_EQ(empty->editedAnnotation(), UnifiedSymbolAnnotation());
    EXPECT_EQ(empty->editingSessionID(), "");
}

TEST(AnnotationModel, ReportsSymbolsThatCannotBeAnnotated)
{
    auto manager = RecordingManager::make();
    const auto model = AnnotationModel::make(manager->drawn("square"));
    EXPECT_FALSE(model->annotationError());
    // The error follows the symbol set on the model: none for a readable square, one as soon as a
    // symbol without usable outlines takes its place.
    model->setCustomSymbol(manager->drawn("broken", "not a template"));
    const auto error = model->annotationError();
    // The error is optional, so it has to be present before its texts are read.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorDescription(), "Incompatible Variants");
    EXPECT_EQ(error->recoverySuggestion(),
              "Symbols must have the same number of paths between design variants to be annotated.");
    EXPECT_FALSE(error->failureReason());
}

} // namespace
