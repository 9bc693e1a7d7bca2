// The library's kept index of custom symbols: whatever state it is found in,
// a start gives the symbols (and the damaged items) of a read of every
// package; with an index that matches, nothing is read or parsed before a
// symbol is used, and a symbol used later is the one a full read makes, down
// to its pictures.
#include "LibraryFixture.h"

#include "Tessary/library/CustomSymbolIndex.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/ParsedTemplates.h"
#include "Tessary/symbols/TskCustomSymbol.h"
#include "TessaryShared/drawing/SymbolImages.h"
#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include <QImage>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace LibraryTest;
using Platform::Uuid;
using Tessary::CustomSymbolIndex;
using Tessary::CustomSymbolPackage;
using Tessary::LibraryCustomSymbolManager;

namespace {

std::string goodTemplate() { return readText(fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/area-import/templates/good.svg"); }

// What a start makes of a library, as far as a user can tell.
struct Listing {
    std::vector<std::string> symbols;                 // "name: kind, base, template"
    std::set<std::pair<std::string, std::string>> damaged; // path, reason

    friend bool operator==(const Listing &, const Listing &) = default;
};

std::ostream &operator<<(std::ostream &out, const Listing &listing)
{
    for (const auto &symbol : listing.symbols)
        out << symbol << "\n";
    for (const auto &[path, reason] : listing.damaged)
        out << "damaged " << path << ": " << reason << "\n";
    return out;
}

class CustomSymbolIndexTest : public LibraryFolder {
protected:
    fs::path symbols() const { return library() / "Custom Symbols"; }
    fs::path packageOf(const Uuid &uuid) const { return symbols() / (uuid.uuidString() + ".customsymbol"); }
    fs::path index() const { return CustomSymbolIndex::fileURL(library()); }

    void put(const Uuid &uuid, const CustomSymbolPackage &package)
    {
        fs::create_directories(symbols());
        Tessary::writeFileWrapperAtomically(packageOf(uuid), Tessary::CustomSymbolInfoSyncHandler{}.encode(package, {}));
    }

    std::shared_ptr<LibraryCustomSymbolManager> open()
    {
        // The symbol model's drawn symbols; derived ones by name only, which
        // needs no treatment table made from a font.
        auto builders = LibraryCustomSymbolManager::symbolModelBuilders();
        builders.derived = namedBuilders().derived;
        auto manager = LibraryCustomSymbolManager::make(library(), builders);
        manager->derivedSymbolTreatments()["slash"] = nullptr;
        return manager;
    }

    // Every symbol in full (each package read, each template parsed) and
    // the damaged items once the templates are checked; the manager then
    // goes, writing its index.
    static Listing listing(const std::shared_ptr<LibraryCustomSymbolManager> &manager)
    {
        Listing made;
        manager->checkTemplatesNow();
        for (const Tessary::TskSymbolPtr &symbol : manager->allSymbols()) {
            std::string line = symbol->name() + ": ";
            if (const auto drawn = std::dynamic_pointer_cast<Tessary::DrawnSymbol>(symbol))
                line += "drawn, " + std::to_string(drawn->templateSVG().size()) + " template bytes, " +
                        (drawn->templateProblem() ? "unreadable" : "readable") + ", " +
                        std::to_string(drawn->unifiedAnnotation().layerTree.layerSet().layers.size()) + " layers";
            else
                line += "derived";
            made.symbols.push_back(std::move(line));
        }
        for (const Tessary::DamagedItem &item : manager->damagedItems().items())
            made.damaged.emplace(item.path.string(), item.reason);
        return made;
    }

    // A library of drawn symbols (one whose template does not read, one
    // whose record does not), a derived one, and an index written by a start.
    void SetUp() override
    {
        const std::string svg = goodTemplate();
        for (int index = 0; index < 6; ++index) {
            const Uuid uuid = Uuid::random();
            put(uuid, drawn("Symbol " + std::to_string(index), svg));
            drawnSymbols.push_back(uuid);
        }
        put(badTemplate, drawn("Bad template", "<svg/>"));
        put(derivedOne, derived(drawnSymbols[0]));
        fs::create_directories(packageOf(badRecord));
        writeText(packageOf(badRecord) / "CustomSymbol.json", "{not json");
        (void)listing(open());
        ASSERT_TRUE(fs::is_regular_file(index()));
    }

    // The library copied back from pristine, with the index a start writes
    // for the copy: a copy gives every file a new stamp, so the index copied
    // with it no longer matches any package.
    void restore(const fs::path &pristine)
    {
        fs::remove_all(library());
        fs::copy(pristine, library(), fs::copy_options::recursive);
        (void)listing(open());
    }

    // Another program renames the second drawn symbol: same size, other time.
    void renameSecondBehind()
    {
        auto package = Tessary::CustomSymbolInfoSyncHandler{}.decode(Tessary::readFileWrapper(packageOf(drawnSymbols[1])));
        auto info = package.drawnContent()->info;
        info.displayName = "Renamed";
        put(drawnSymbols[1], CustomSymbolPackage::drawn(info, package.drawnContent()->svgTemplateData));
    }

    std::vector<Uuid> drawnSymbols;
    const Uuid badTemplate = Uuid::random(), derivedOne = Uuid::random(), badRecord = Uuid::random();
};

TEST_F(CustomSymbolIndexTest, AStartGivesWhatAFullReadGivesWhateverStateTheIndexIsIn)
{
    const auto renameBehind = [this] { renameSecondBehind(); };
    const struct {
        const char *what;
        std::function<void()> change;
        std::size_t symbols = 8;
    } cases[] = {
        {"the index as written", [] {}},
        {"no index", [this] { fs::remove(index()); }},
        {"a record changed behind it", renameBehind},
        {"a template made unreadable behind it",
         [this] { writeText(packageOf(drawnSymbols[2]) / "customsymbol.svg", "<svg/>"); }},
        {"a template mended behind it",
         [this] { writeText(packageOf(badTemplate) / "customsymbol.svg", goodTemplate()); }},
        {"a symbol added behind it", [this] { put(Uuid::random(), drawn("Added", goodTemplate())); }, 9},
        {"a symbol removed behind it", [this] { fs::remove_all(packageOf(drawnSymbols[3])); }, 7},
        {"a drawn symbol replaced by a derived one", [this] {
             fs::remove_all(packageOf(drawnSymbols[4]));
             put(drawnSymbols[4], derived(drawnSymbols[5]));
         }},
        {"a record made unreadable behind it",
         [this] { writeText(packageOf(drawnSymbols[5]) / "CustomSymbol.json", "{\"template\":"); }, 7},
        {"a truncated index", [this] {
             const std::string bytes = readText(index());
             writeText(index(), bytes.substr(0, bytes.size() / 2));
         }},
        {"an index of another version", [this] {
             auto json = nlohmann::json::parse(readText(index()));
             json["version"] = CustomSymbolIndex::formatVersion + 1;
             writeText(index(), json.dump());
         }},
        {"an index whose entries are of the wrong kinds", [this] {
             auto json = nlohmann::json::parse(readText(index()));
             for (auto &[uuid, entry] : json["symbols"].items())
                 entry["stamp"] = 7;
             writeText(index(), json.dump());
         }},
        {"an index that is not JSON", [this] { writeText(index(), "\x01\x02 not an index"); }},
    };
    const fs::path pristine = library().parent_path() / (library().filename().string() + "-pristine");
    fs::remove_all(pristine);
    fs::copy(library(), pristine, fs::copy_options::recursive);
    for (const auto &c : cases) {
        restore(pristine);
        c.change();
        const Listing started = listing(open());
        fs::remove(index());
        const Listing fresh = listing(open());
        EXPECT_EQ(started, fresh) << c.what;
        EXPECT_EQ(fresh.symbols.size(), c.symbols) << c.what << "\n" << fresh;
        // And the index the start wrote serves the next start as well.
        EXPECT_EQ(listing(open()), fresh) << c.what;
    }
    fs::remove_all(pristine);
}

TEST_F(CustomSymbolIndexTest, AStartWithAMatchingIndexReadsNoPackageAndParsesNoTemplate)
{
    auto manager = open();
    const auto all = manager->allSymbols();
    ASSERT_EQ(all.size(), 8u);
    std::size_t deferred = 0;
    for (const auto &symbol : all)
        if (const auto drawn = std::dynamic_pointer_cast<Tessary::DrawnSymbol>(symbol)) {
            EXPECT_FALSE(drawn->isLoaded()) << drawn->name();
            EXPECT_FALSE(drawn->isTemplateParsed()) << drawn->name();
            ++deferred;
        }
    EXPECT_EQ(deferred, 7u);
    // The damaged items are named from the index at once: nothing waits for a check.
    std::set<fs::path> damaged;
    for (const auto &item : manager->damagedItems().items())
        damaged.insert(item.path);
    EXPECT_TRUE(damaged.contains(packageOf(badTemplate)));
    // Once the index's stamps are found to match, nothing else waits.
    manager->finishIndexCheckNow();
    bool ran = false;
    manager->whenTemplatesChecked([&ran] { ran = true; });
    EXPECT_TRUE(ran) << "the index knew every template";
    for (const auto &symbol : all)
        if (const auto drawn = std::dynamic_pointer_cast<Tessary::DrawnSymbol>(symbol)) {
            EXPECT_FALSE(drawn->isLoaded()) << drawn->name() << " was read by the check of the stamps";
        }
}

// Symbols imported after the check are indexed as the manager goes, not by
// the check's own write; a start whose index lacks them (the last run ended
// before it could write) lists them all the same, in their places.
TEST_F(CustomSymbolIndexTest, ImportsAfterTheCheckAreIndexedWhenTheManagerGoesAndListedWithoutIt)
{
    const Listing before = listing(open());
    std::vector<Uuid> imported;
    std::string checkedIndex;
    {
        auto manager = open();
        manager->checkTemplatesNow();
        for (const char *name : {"Anchor", "Symbol 3", "Zebra"})
            imported.push_back(manager->makeNewDrawnSymbol(name, std::nullopt, goodTemplate(), true, std::nullopt));
        // Their templates checked too, and the index written for that.
        manager->checkTemplatesNow();
        for (const Uuid &uuid : imported)
            EXPECT_FALSE(CustomSymbolIndex::read(index()).contains(uuid)) << "not by the check's write";
        checkedIndex = readText(index());
    }
    const CustomSymbolIndex::Entries written = CustomSymbolIndex::read(index());
    for (const Uuid &uuid : imported)
        EXPECT_TRUE(written.contains(uuid)) << "by the manager as it goes";

    const Listing full = listing(open());
    EXPECT_EQ(full.symbols.size(), before.symbols.size() + imported.size());
    EXPECT_TRUE(std::ranges::any_of(full.symbols, [](const std::string &line) {
        return line.starts_with("Symbol 3.2: drawn") && line.find("readable") != std::string::npos;
    })) << full;
    // The index as the check left it, as if the run had ended there.
    writeText(index(), checkedIndex);
    EXPECT_EQ(listing(open()), full);
    fs::remove(index());
    EXPECT_EQ(listing(open()), full);
}

// A template an import parsed to check it is not checked again by later
// starts: the index learns it checked as the manager goes. A symbol made of
// bytes nothing parsed, or whose template changed since, is checked after
// the next start as before.
TEST_F(CustomSymbolIndexTest, TemplatesAnImportParsedAreNotCheckedAgainAfterTheNextStart)
{
    // Bytes of their own in each case: the parses kept are shared by the process.
    const auto uniqueTemplate = [] {
        std::string svg = goodTemplate();
        svg.insert(svg.rfind("</svg>"), "<!-- " + Uuid::random().uuidString() + " -->");
        return svg;
    };
    const auto keepParse = [](const std::string &svg) {
        Tessary::ParsedTemplates::keep(svg, TessaryShared::SVGSymbol::fromSVGData(svg));
    };
    struct Case {
        const char *what;
        std::function<Uuid(LibraryCustomSymbolManager &)> make;
        bool checkedAfterTheStart;
    };
    const std::vector<Case> cases = {
        {"an import of a file",
         [&](LibraryCustomSymbolManager &manager) {
             const fs::path file = library() / "Imported.svg";
             writeText(file, uniqueTemplate());
             return manager.importSymbol(file);
         },
         false},
        {"bytes an import parsed",
         [&](LibraryCustomSymbolManager &manager) {
             const std::string svg = uniqueTemplate();
             keepParse(svg);
             return manager.makeNewDrawnSymbol("Parsed", std::nullopt, svg, true, std::nullopt);
         },
         false},
        {"bytes an import parsed, its file's change told after the write",
         [&](LibraryCustomSymbolManager &manager) {
             const std::string svg = uniqueTemplate();
             keepParse(svg);
             const Uuid uuid = manager.makeNewDrawnSymbol("Told", std::nullopt, svg, true, std::nullopt);
             // What the store's presenter does when the write's own change of
             // the file reaches it on the window's loop.
             manager.waitForPendingWrites();
             manager.customSymbolInfoFileSync().itemDidChange(uuid);
             return uuid;
         },
         false},
        {"bytes nothing parsed",
         [&](LibraryCustomSymbolManager &manager) {
             return manager.makeNewDrawnSymbol("Unparsed", std::nullopt, uniqueTemplate(), true, std::nullopt);
         },
         true},
        {"a template changed after the import",
         [&](LibraryCustomSymbolManager &manager) {
             const std::string svg = uniqueTemplate();
             keepParse(svg);
             const Uuid uuid = manager.makeNewDrawnSymbol("Changed", std::nullopt, svg, true, std::nullopt);
             manager.scheduleWrite(uuid, CustomSymbolPackage::drawn(manager.package(uuid)->drawnContent()->info, "<svg/>"));
             return uuid;
         },
         true},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        Uuid made;
        {
            auto manager = open();
            manager->checkTemplatesNow();
            made = each.make(*manager);
        }
        const CustomSymbolIndex::Entries written = CustomSymbolIndex::read(index());
        ASSERT_TRUE(written.contains(made));
        EXPECT_EQ(written.at(made).templateChecked, !each.checkedAfterTheStart);

        auto manager = open();
        (void)manager->allSymbols();
        manager->finishIndexCheckNow();
        bool ran = false;
        manager->whenTemplatesChecked([&ran] { ran = true; });
        EXPECT_EQ(ran, !each.checkedAfterTheStart) << "the check after the start waited for nothing";
        // What the check finds is what it would have found of every symbol.
        const Listing started = listing(manager);
        manager.reset();
        fs::remove(index());
        EXPECT_EQ(listing(open()), started);
        // The next case starts from an index that knows every template.
        (void)listing(open());
    }
}

TEST_F(CustomSymbolIndexTest, WithoutAnIndexAStartReadsEachPackageButKeepsOnlyItsName)
{
    fs::remove(index());
    auto manager = open();
    const auto all = manager->allSymbols();
    ASSERT_EQ(all.size(), 8u);
    for (const auto &symbol : all)
        if (const auto drawn = std::dynamic_pointer_cast<Tessary::DrawnSymbol>(symbol)) {
            EXPECT_FALSE(drawn->isLoaded()) << drawn->name() << " holds its record";
            EXPECT_FALSE(manager->customSymbolInfoFileSync().cachedContent(drawn->uuid())) << drawn->name();
        }
    // Used later, it reads its package again.
    const auto used = std::dynamic_pointer_cast<Tessary::DrawnSymbol>(manager->symbol(drawnSymbols[0]));
    ASSERT_TRUE(used);
    EXPECT_EQ(used->templateSVG(), goodTemplate());
    EXPECT_TRUE(used->svgSymbol());
}

TEST_F(CustomSymbolIndexTest, ASymbolFirstUsedAfterTheStartIsTheOneAFullReadMakes)
{
    auto manager = open();
    const auto late = std::dynamic_pointer_cast<Tessary::DrawnSymbol>(manager->symbol(drawnSymbols[0]));
    ASSERT_TRUE(late);
    ASSERT_FALSE(late->isTemplateParsed());

    const auto package = Tessary::CustomSymbolInfoSyncHandler{}.decode(Tessary::readFileWrapper(packageOf(drawnSymbols[0])));
    const auto early = Tessary::DrawnSymbol::make(drawnSymbols[0], package.drawnContent()->info,
                                                  package.drawnContent()->svgTemplateData, nullptr);
    ASSERT_TRUE(early->svgSymbol());

    // What drawing takes: the outlines at every master and size, and the
    // annotation with its path tag.
    EXPECT_EQ(late->renderingAnnotation(), early->renderingAnnotation());
    EXPECT_EQ(late->cachedPathTag(), early->cachedPathTag());
    EXPECT_EQ(late->customSymbolPackage(), early->customSymbolPackage());
    EXPECT_EQ(Tessary::customLayerPathText(*late), Tessary::customLayerPathText(*early));
    for (const auto weight : {TessaryShared::HaldenWeight::ultralight, TessaryShared::HaldenWeight::medium,
                              TessaryShared::HaldenWeight::black})
        for (const double pointSize : {12.0, 100.0}) {
            const TessaryShared::SymbolRenderingMetrics metrics(weight, pointSize, TessaryShared::HaldenScale::large);
            const auto a = late->symbolPath(metrics), b = early->symbolPath(metrics);
            ASSERT_EQ(a.has_value(), b.has_value());
            ASSERT_TRUE(a);
            EXPECT_EQ(a->advance(), b->advance()) << pointSize;
            EXPECT_EQ(a->capHeight(), b->capHeight()) << pointSize;
        }

    // And the images themselves, in every rendering mode.
    for (const auto mode : {TessaryShared::RenderingModel::Mode::monochrome, TessaryShared::RenderingModel::Mode::hierarchical,
                            TessaryShared::RenderingModel::Mode::palette, TessaryShared::RenderingModel::Mode::multicolor}) {
        TessaryShared::RenderingModel rendering;
        rendering.mode = mode;
        const TessaryShared::SymbolRenderingMetrics metrics(TessaryShared::HaldenWeight::bold, 64,
                                                            TessaryShared::HaldenScale::medium);
        const auto lateImage = TessaryShared::SymbolImages::makePNGData(*late, rendering, metrics, 2);
        const auto earlyImage = TessaryShared::SymbolImages::makePNGData(*early, rendering, metrics, 2);
        ASSERT_TRUE(lateImage && earlyImage) << static_cast<int>(mode);
        EXPECT_TRUE(*lateImage == *earlyImage) << "the same picture in mode " << static_cast<int>(mode);
        const QImage picture = QImage::fromData(*lateImage, "PNG");
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                inked += picture.pixelColor(x, y).alpha() > 0;
        EXPECT_GT(inked, picture.width() * picture.height() / 20) << "the symbol is drawn";
    }
}

TEST_F(CustomSymbolIndexTest, PackagesChangedBehindTheIndexAreReadAnewOnceItsStampsAreChecked)
{
    // Another program renames two symbols and turns a third into a derived one.
    const auto rename = [this](const Uuid &uuid, const std::string &name) {
        auto package = Tessary::CustomSymbolInfoSyncHandler{}.decode(Tessary::readFileWrapper(packageOf(uuid)));
        auto info = package.drawnContent()->info;
        info.displayName = name;
        put(uuid, CustomSymbolPackage::drawn(info, package.drawnContent()->svgTemplateData));
    };
    rename(drawnSymbols[1], "Renamed unused");
    rename(drawnSymbols[2], "Renamed used");
    fs::remove_all(packageOf(drawnSymbols[3]));
    put(drawnSymbols[3], derived(drawnSymbols[0]));

    auto manager = open();
    int announcements = 0;
    const Platform::Cancellable counting = manager->knownUUIDsDidChange().sink([&] { ++announcements; });
    const auto names = [&manager] {
        std::set<std::string> made;
        for (const auto &symbol : manager->allSymbols())
            made.insert(symbol->name());
        return made;
    };
    // Used before the check ends: the record is read from the package as it is now.
    const auto used = std::dynamic_pointer_cast<Tessary::DrawnSymbol>(manager->symbol(drawnSymbols[2]));
    ASSERT_TRUE(used);
    ASSERT_FALSE(used->templateSVG().empty());
    const auto unused = manager->symbol(drawnSymbols[1]);

    manager->finishIndexCheckNow();
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(manager->symbol(drawnSymbols[2]), used) << "a symbol in use keeps its identity";
    EXPECT_EQ(used->name(), "Renamed used");
    EXPECT_NE(manager->symbol(drawnSymbols[1]), unused) << "one not used yet is made again from its package";
    EXPECT_EQ(manager->symbol(drawnSymbols[1])->name(), "Renamed unused");
    EXPECT_FALSE(std::dynamic_pointer_cast<Tessary::DrawnSymbol>(manager->symbol(drawnSymbols[3])));
    EXPECT_TRUE(names().contains("Renamed unused"));
    EXPECT_FALSE(names().contains("Symbol 1"));

    // The index written then serves the next start as it is.
    manager.reset();
    const Listing started = listing(open());
    fs::remove(index());
    EXPECT_EQ(started, listing(open()));
}

// The index is read on a thread and taken when first needed: a manager that
// goes before it asked for anything, or before the check of the stamps
// ended, leaves an index that the next start serves as a full read does,
// and one that asked for nothing rewrites nothing.
TEST_F(CustomSymbolIndexTest, AManagerThatGoesBeforeItTookItsIndexLeavesOneTheNextStartServes)
{
    const auto renameBehind = [this] { renameSecondBehind(); };
    const struct {
        const char *what;
        std::function<void()> change;
        bool unchanged; // whether a manager that asks nothing leaves the index file as it was
    } changes[] = {
        {"nothing changed", [] {}, true},
        {"a record changed behind it", renameBehind, false},
        {"a symbol removed behind it", [this] { fs::remove_all(packageOf(drawnSymbols[3])); }, false},
        {"no index", [this] { fs::remove(index()); }, true},
    };
    const struct {
        const char *what;
        std::function<void(LibraryCustomSymbolManager &)> use;
        bool asksNothing = false;
    } uses[] = {
        {"asked for nothing", [](LibraryCustomSymbolManager &) {}, true},
        {"listed its symbols", [](LibraryCustomSymbolManager &manager) { (void)manager.allSymbols(); }},
        {"used a symbol", [this](LibraryCustomSymbolManager &manager) { (void)manager.symbol(drawnSymbols[1]); }},
    };
    const fs::path pristine = library().parent_path() / (library().filename().string() + "-pristine");
    fs::remove_all(pristine);
    fs::copy(library(), pristine, fs::copy_options::recursive);
    for (const auto &change : changes)
        for (const auto &use : uses) {
            SCOPED_TRACE(std::string(change.what) + ", " + use.what);
            restore(pristine);
            change.change();
            const std::optional<std::string> before =
                fs::exists(index()) ? std::optional(readText(index())) : std::nullopt;
            use.use(*open());
            if (use.asksNothing && change.unchanged)
                EXPECT_EQ(fs::exists(index()) ? std::optional(readText(index())) : std::nullopt, before);
            const Listing started = listing(open());
            fs::remove(index());
            EXPECT_EQ(started, listing(open()));
        }
    fs::remove_all(pristine);
}

TEST_F(CustomSymbolIndexTest, APackageGoneBeforeItsSymbolIsUsedIsNotWrittenBackEmpty)
{
    auto manager = open();
    const auto symbol = std::dynamic_pointer_cast<Tessary::DrawnSymbol>(manager->symbol(drawnSymbols[1]));
    ASSERT_TRUE(symbol);
    ASSERT_FALSE(symbol->isLoaded());
    fs::remove_all(packageOf(drawnSymbols[1]));
    EXPECT_EQ(symbol->name(), "Symbol 1");
    EXPECT_FALSE(symbol->svgSymbol());
    symbol->setName("Moved");
    manager->flushQueuedWrites();
    manager->waitForPendingWrites();
    EXPECT_FALSE(fs::exists(packageOf(drawnSymbols[1]))) << "no package without its template is made";
}

TEST_F(CustomSymbolIndexTest, AnIndexThatIsNoRegularFileIsIgnoredWithOneLogLine)
{
    const Listing fresh = [this] {
        fs::remove(index());
        return listing(open());
    }();
    const struct {
        const char *what;
        std::function<void()> make;
    } cases[] = {
        {"a FIFO", [this] { ASSERT_EQ(::mkfifo(index().c_str(), 0600), 0); }},
        {"a link", [this] {
             writeText(library() / "elsewhere.json", readText(library().parent_path() / "saved-index.json"));
             fs::create_symlink(library() / "elsewhere.json", index());
         }},
    };
    // An index worth reading, behind the link.
    (void)listing(open());
    fs::copy_file(index(), library().parent_path() / "saved-index.json", fs::copy_options::overwrite_existing);
    for (const auto &c : cases) {
        fs::remove(index());
        c.make();
        const LoggedWarnings warnings;
        EXPECT_EQ(listing(open()), fresh) << c.what;
        EXPECT_EQ(warnings.containing("custom symbols' index").size(), 2u)
            << c.what << ": one when it is not read, one when it is not written";
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(index()))) << c.what << " is left as it is";
    }
    fs::remove(library().parent_path() / "saved-index.json");

    // A library folder that cannot be written: the index is not made.
    if (::geteuid() != 0) {
        fs::remove(index());
        fs::permissions(library(), fs::perms::owner_write, fs::perm_options::remove);
        const LoggedWarnings warnings;
        (void)listing(open());
        EXPECT_EQ(warnings.containing("custom symbols' index").size(), 1u);
        fs::permissions(library(), fs::perms::owner_write, fs::perm_options::add);
    }
}

// The index is read by a reader of the plain JSON its writer makes, and by
// the general parser when it holds anything else: both give the same
// entries, and what is no JSON is no index for either.
TEST(CustomSymbolIndexReadTest, PlainAndOtherJSONGiveTheSameEntriesAndWhatIsNoJSONIsNoIndex)
{
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "index.json";
    const Uuid first = Uuid::random(), second = Uuid::random();
    CustomSymbolIndex::Entries written;
    written[first] = {.stamp = "12-00ab", .name = "Plain", .templateChecked = true};
    written[second] = {.stamp = "9-ff", .derived = true, .derivedRecord = "{\"base\":1}"};
    ASSERT_TRUE(CustomSymbolIndex::write(file, written));
    const std::string plain = readText(file);
    ASSERT_EQ(CustomSymbolIndex::read(file), written);

    const auto entry = [&](const std::string &fields) {
        return "{\"version\":" + std::to_string(CustomSymbolIndex::formatVersion) + ",\"symbols\":{\"" +
               first.uuidString() + "\":{" + fields + "}}}";
    };
    const auto named = [](const std::string &name) {
        CustomSymbolIndex::Entries entries;
        entries[Uuid()] = {.stamp = "s", .name = name, .templateChecked = false};
        return entries;
    };
    const struct {
        const char *what;
        std::string text;
        std::optional<std::string> name; // of the one entry read; none: no entry
    } cases[] = {
        {"plain", entry("\"stamp\":\"s\",\"kind\":\"drawn\",\"name\":\"A\",\"checked\":false"), "A"},
        {"spaced and with fields it does not know, however deep",
         " {\n\t\"symbols\" : {\"" + first.uuidString() +
             "\" : {\"stamp\":\"s\", \"kind\":\"drawn\", \"name\":\"A\", \"checked\":false, \"more\":[1,-2,{},[],null,true,{\"x\":[]}]}},\r\n"
             "\"version\" : " + std::to_string(CustomSymbolIndex::formatVersion) + ", \"other\": [] } ",
         "A"},
        {"an escape", entry("\"stamp\":\"s\",\"kind\":\"drawn\",\"name\":\"A \\\"quoted\\\" \\u00e9\",\"checked\":false"),
         "A \"quoted\" \u00e9"},
        {"letters beyond ASCII", entry("\"stamp\":\"s\",\"kind\":\"drawn\",\"name\":\"\u00e9t\u00e9\",\"checked\":false"),
         "\u00e9t\u00e9"},
        {"a fraction beside it", entry("\"stamp\":\"s\",\"kind\":\"drawn\",\"name\":\"A\",\"checked\":false,\"x\":1.5e3"), "A"},
        {"a number too large beside it",
         entry("\"stamp\":\"s\",\"kind\":\"drawn\",\"name\":\"A\",\"checked\":false,\"x\":123456789012345678901234567890"), "A"},
        {"a checked of the wrong kind", entry("\"stamp\":\"s\",\"kind\":\"drawn\",\"name\":\"A\",\"checked\":0"), std::nullopt},
        {"a leading zero", entry("\"stamp\":\"s\",\"kind\":\"drawn\",\"name\":\"A\",\"checked\":false,\"x\":01"),
         std::nullopt},
        {"something after it", entry("\"stamp\":\"s\",\"kind\":\"drawn\",\"name\":\"A\",\"checked\":false") + " {}",
         std::nullopt},
        {"a control character in a string", entry("\"stamp\":\"s\",\"kind\":\"drawn\",\"name\":\"A\x01\",\"checked\":false"),
         std::nullopt},
    };
    for (const auto &c : cases) {
        writeText(file, c.text);
        const LoggedWarnings warnings;
        const CustomSymbolIndex::Entries read = CustomSymbolIndex::read(file);
        if (c.name) {
            ASSERT_EQ(read.size(), 1u) << c.what;
            EXPECT_EQ(read.begin()->second, named(*c.name).begin()->second) << c.what;
            EXPECT_EQ(read.begin()->first, first) << c.what;
        } else {
            EXPECT_TRUE(read.empty()) << c.what;
        }
        const bool usable = nlohmann::json::accept(c.text);
        EXPECT_EQ(warnings.containing("custom symbols' index").size(), usable ? 0u : 1u) << c.what;
    }
    // Cut short anywhere, the file the writer made is no index: one log line, no entry.
    for (std::size_t length = 0; length < plain.size(); ++length) {
        writeText(file, plain.substr(0, length));
        const LoggedWarnings warnings;
        EXPECT_TRUE(CustomSymbolIndex::read(file).empty()) << length;
        EXPECT_EQ(warnings.containing("custom symbols' index").size(), 1u) << length;
    }
}

TEST(CustomSymbolIndexStampTest, AnyChangeOfAPackagesFilesChangesItsStamp)
{
    QTemporaryDir folder;
    const fs::path package = fs::path(folder.path().toStdString()) / "p.customsymbol";
    writeText(package / "CustomSymbol.json", "{}");
    writeText(package / "customsymbol.svg", "<svg/>");
    const auto before = CustomSymbolIndex::stampOf(package);
    ASSERT_TRUE(before);
    EXPECT_EQ(CustomSymbolIndex::stampOf(package), before) << "nothing changed";
    const struct {
        const char *what;
        std::function<void()> change;
    } cases[] = {
        {"a file rewritten with the same size", [&] {
             const auto time = fs::last_write_time(package / "customsymbol.svg");
             writeText(package / "customsymbol.svg", "<svh/>");
             fs::last_write_time(package / "customsymbol.svg", time + std::chrono::seconds(1));
         }},
        {"a file added", [&] { writeText(package / "extra", ""); }},
        {"a file removed", [&] { fs::remove(package / "extra"); }},
        {"the package replaced", [&] {
             const fs::path other = package.parent_path() / "q";
             fs::copy(package, other, fs::copy_options::recursive);
             fs::remove_all(package);
             fs::rename(other, package);
         }},
    };
    std::optional<std::string> last = before;
    for (const auto &c : cases) {
        c.change();
        const auto now = CustomSymbolIndex::stampOf(package);
        EXPECT_NE(now, last) << c.what;
        last = now;
    }
    EXPECT_FALSE(CustomSymbolIndex::stampOf(package / "CustomSymbol.json")) << "a file is no package";
    EXPECT_FALSE(CustomSymbolIndex::stampOf(package.parent_path() / "missing"));
}

} // namespace
