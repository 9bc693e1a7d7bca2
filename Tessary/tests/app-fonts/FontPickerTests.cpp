// Loaded fonts parse once; the font picker reads the font pack, keeps the
// choice in user defaults, coalesces reloads and hands the chosen family's
// symbols over, and survives font packs that cannot be used.
#include "Tessary/fonts/FontPickerModel.h"
#include "Tessary/tests/support/AppTest.h"

#include "platform/app/MainLoop.h"

#include <QMenu>

#include <fstream>

namespace {

using namespace Tessary;
namespace fs = std::filesystem;
using AppTestSupport::fixtureResources;
using AppTestSupport::pumpEvents;

// Records what the picker hands over.
struct Receiver final : SystemSymbolReceiver {
    // The parameter hides the member of the same name, so the assignment needs `this->`. Each
    // override appends its own word to `calls`, which lets a test compare the order of the calls
    // as well as their number.
    void setSystemSymbolProvider(std::shared_ptr<const SymbolProvider> provider) override
    {
        this->provider = std::move(provider);
        calls.push_back("provider");
    }
    void renewFilteredSymbolsID() override { calls.push_back("renew"); }
    void reloadSymbols() override { calls.push_back("reload"); }

    std::shared_ptr<const SymbolProvider> provider;
    std::vector<std::string> calls;
};

// The loader given here counts its runs and fails by returning an empty optional. Asking for the
// result twice must still leave the count at 1, so a failure is stored like a success and the
// loader is not tried again.
TEST(LoadedFont, ParsesOnceAndKeepsAFailure)
{
    int runs = 0;
    LoadedFont failing(
        [&](std::string *problem) {
            ++runs;
            *problem = "broken";
            return std::optional<LoadedFont::InnerLoad>();
        },
        {}, nullptr);
    // Checked before the first `innerLoad()`, because that call is what runs the loader;
    // construction alone must not.
    EXPECT_FALSE(failing.hasLoaded());
    EXPECT_FALSE(failing.innerLoad());
    EXPECT_FALSE(failing.innerLoad());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(failing.loadProblem(), "broken");

    // Both calls must yield the same shared object, which stands for a font with nothing in it and
    // can be asked for its parts without a null check.
    EXPECT_EQ(LoadedFont::empty(), LoadedFont::empty());
    EXPECT_FALSE(LoadedFont::empty()->innerLoad());
    EXPECT_TRUE(LoadedFont::empty()->fontDescriptorsByWeight().empty());
    EXPECT_EQ(LoadedFont::empty()->templateFontGroup(), nullptr);
}

TEST(LoadedFont, TheFixtureFontParsesWithAndWithoutTheMetadataFolder)
{
    const fs::path font = fixtureResources() / "Fonts/HaldenFixtureSymbols.ttf";
    for (const std::optional<fs::path> &metadata : {std::optional<fs::path>(fixtureResources() / "Metadata"),
                                                    std::optional<fs::path>()}) {
        auto loaded = LoadedFont::variableFont(std::make_shared<TessaryShared::VariableSymbolFontProvider>(font, true),
                                               metadata);
        // The nine weight descriptors are read before anything is parsed, and the next check
        // confirms that reading them did not set off the parse.
        EXPECT_EQ(loaded->fontDescriptorsByWeight().size(), 9u);
        EXPECT_FALSE(loaded->hasLoaded()) << "making a loaded font parses nothing";
        const auto &load = loaded->innerLoad();
        // An assertion that stops the test, since the lines below dereference both the load and
        // its parsed font.
        ASSERT_TRUE(load && load->parsedFont);
        EXPECT_FALSE(load->parsedFont->baseSymbols().empty());
        EXPECT_TRUE(load->csvData());
        // Compares addresses, not values: a second call must return the stored result itself
        // rather than an equal one parsed again.
        EXPECT_EQ(&loaded->innerLoad(), &load);
    }
}

class FontPickerTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        defaults = std::make_unique<Platform::UserDefaults>();
    }
    void TearDown() override
    {
        // The picker goes first because it was built on `*defaults` and writes the user's choice
        // there; the base class is torn down last, in reverse of `SetUp`.
        picker.reset();
        defaults.reset();
        AppTest::TearDown();
    }

    // Calling this again in one test acts like a relaunch: a new picker reads the same defaults.
    // The new picker is constructed before the old one is destroyed, so the two overlap briefly.
    void make(const fs::path &manifest = fixtureResources() / "Fonts/manifest.json")
    {
        picker = std::make_unique<FontPickerModel>(manifest, *defaults);
    }

    // A font pack of its own: the fixture font and the given manifest text.
    fs::path pack(const std::string &manifest, const std::string &fontBytes = {})
    {
        // The counter gives each pack a folder of its own ("Pack 1", "Pack 2"), so several packs
        // can exist side by side in one test.
        const fs::path fonts = home() / ("Pack " + std::to_string(++packs)) / "Fonts";
        fs::create_directories(fonts);
        // Empty `fontBytes` means "use the real fixture font", so this helper cannot produce an
        // empty font file.
        if (fontBytes.empty())
            fs::copy_file(fixtureResources() / "Fonts/HaldenFixtureSymbols.ttf", fonts / "HaldenFixtureSymbols.ttf",
                          fs::copy_options::overwrite_existing);
        else
            std::ofstream(fonts / "HaldenFixtureSymbols.ttf", std::ios::binary) << fontBytes;
        // The temporary stream is closed at the end of the statement, so the manifest is
        // completely on disk before its path is returned.
        std::ofstream(fonts / "manifest.json") << manifest;
        return fonts / "manifest.json";
    }

    std::unique_ptr<Platform::UserDefaults> defaults;
    std::unique_ptr<FontPickerModel> picker;
    int packs = 0;
};

TEST_F(FontPickerTest, TheStoredChoiceIsRestoredOnlyWhenItIsExact)
{
    // Each row holds the stored family, the stored face and the two expected results. The face
    // must match exactly: "heavy" is restored, while "Heavy" gives regular. Family and face are
    // judged apart, so an unknown family is replaced while its "bold" is kept. Values that are not
    // strings, such as 42 and 3, count as no choice.
    const std::vector<std::tuple<nlohmann::json, nlohmann::json, std::string, HaldenWeight>> cases = {
        {nullptr, nullptr, "Halden Pro", HaldenWeight::regular},
        {"Halden Pro", "heavy", "Halden Pro", HaldenWeight::heavy},
        {"Halden Pro", "Heavy", "Halden Pro", HaldenWeight::regular},
        {"Unknown Family", "bold", "Halden Pro", HaldenWeight::bold},
        {42, 3, "Halden Pro", HaldenWeight::regular},
    };
    for (const auto &[family, face, expectedFamily, expectedWeight] : cases) {
        // The rows share one defaults object, so both keys are overwritten in every round;
        // otherwise a row would see the previous row's choice or its corrected family.
        defaults->set("selectedFamily", family);
        defaults->set("selectedFaceName", face);
        make();
        EXPECT_EQ(picker->selectedFamily(), expectedFamily) << family.dump();
        EXPECT_EQ(picker->selectedWeight(), expectedWeight) << face.dump();
        if (family == "Unknown Family") {
            EXPECT_EQ(defaults->string("selectedFamily"), "Halden Pro") << "a corrected family is saved";
        }
    }
}

TEST_F(FontPickerTest, WeightChangesInOneTurnReloadOnce)
{
    make();
    // Lets anything queued by the construction run before the callback is set, so the counter sees
    // just the weight changes below.
    pumpEvents();
    int reloads = 0;
    picker->setOnReload([&] { ++reloads; });
    picker->setSelectedWeight(HaldenWeight::bold);
    picker->setSelectedWeight(HaldenWeight::light);
    picker->setSelectedWeight(HaldenWeight::black);
    // Still zero after three changes, because the reload waits for the event loop. The next pump
    // runs one reload for all three, and the last weight is the one saved.
    EXPECT_EQ(reloads, 0);
    pumpEvents();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(defaults->string("selectedFaceName"), "black");
}

TEST_F(FontPickerTest, AFamilyIsHandedOverOnlyOnceAReceiverIsAttached)
{
    make();
    Receiver receiver;
    picker->setSelectedFamily("Halden Pro");
    EXPECT_TRUE(receiver.calls.empty());
    // Kept in a named variable so that it lives to the end of the test. It is declared after
    // `receiver` and is therefore destroyed before it.
    const Platform::Cancellable handOver = handSymbolsTo(*picker, receiver);
    // Choosing the family already selected still hands the symbols over, and does so without the
    // event loop being pumped.
    picker->setSelectedFamily("Halden Pro");
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"provider", "renew", "reload"}));
    ASSERT_TRUE(receiver.provider);
    // Pointer equality: the receiver gets the very font that the fallback has parsed, not a second
    // copy.
    EXPECT_EQ(receiver.provider, picker->fallback()->innerLoad()->parsedFont);
    EXPECT_FALSE(picker->loadProblem());
}

TEST_F(FontPickerTest, MenusListTheFamiliesAndFacesAndPickFromThem)
{
    make();
    QMenu faces;
    faces.setObjectName("faceMenu");
    // The menu's object name decides what it is filled with: "faceMenu" gets the faces and
    // "familyMenu" the families, while the unnamed menu further down stays empty.
    picker->menuNeedsUpdate(faces);
    ASSERT_EQ(faces.actions().size(), 9);
    EXPECT_EQ(faces.actions()[3]->text(), "Regular");
    EXPECT_TRUE(faces.actions()[3]->isChecked());
    // Triggering the action does what a user's click would; entry 6 is bold, and the picker's
    // weight changes at once.
    faces.actions()[6]->trigger();
    EXPECT_EQ(picker->selectedWeight(), HaldenWeight::bold);

    QMenu families;
    families.setObjectName("familyMenu");
    picker->menuNeedsUpdate(families);
    ASSERT_EQ(families.actions().size(), 1);
    EXPECT_EQ(families.actions()[0]->text(), "Halden Pro");
    QMenu other;
    picker->menuNeedsUpdate(other);
    EXPECT_TRUE(other.actions().empty());
}

TEST_F(FontPickerTest, UnusableFontPacksLeaveTheWindowWithoutSymbolsAndSaySo)
{
    const std::string manifest = R"({"browsingFontFile": "HaldenFixtureSymbols.ttf",
        "managed": [{"displayName": "Halden Pro", "version": "1.0d0e1", "styles": []}]})";
    // The packs are written while this list is built, before the first picker is made. The
    // "missing" path is the exception: nothing creates its folder.
    const std::vector<std::pair<std::string, fs::path>> cases = {
        {"missing", home() / "nowhere/manifest.json"},
        {"corrupt", pack("{ not json")},
        {"no browsing font", pack(R"({"managed": []})")},
        {"font outside", pack(R"({"browsingFontFile": "../../etc/passwd"})")},
        {"refused font", pack(manifest, "this is no font")},
    };
    for (const auto &[what, path] : cases) {
        make(path);
        Receiver receiver;
        const Platform::Cancellable handOver = handSymbolsTo(*picker, receiver);
        picker->reloadSymbolProvider();
        EXPECT_EQ(receiver.provider, nullptr) << what;
        EXPECT_TRUE(picker->loadProblem()) << what;
        // The family name survives even when no manifest can be read, so it cannot depend on the
        // pack's contents.
        EXPECT_EQ(picker->selectedFamily(), "Halden Pro") << what;
    }
}

TEST_F(FontPickerTest, AFamilyWithoutWeightsFallsBackToRegular)
{
    defaults->set("selectedFaceName", "bold");
    make(pack(R"({"browsingFontFile": "HaldenFixtureSymbols.ttf",
        "managed": [{"displayName": "Halden Pro", "version": "1.0d0e1", "styles": []}]})"));
    // The family is listed but with no styles, so no weight is on offer and the stored "bold"
    // cannot be honoured.
    EXPECT_TRUE(picker->availableWeights().empty());
    EXPECT_EQ(picker->selectedWeight(), HaldenWeight::regular);

    // Here the family is not listed at all, which is a different case from being listed without
    // styles: all nine weights are offered.
    make(pack(R"({"browsingFontFile": "HaldenFixtureSymbols.ttf", "managed": []})"));
    EXPECT_EQ(picker->availableWeights().size(), 9u) << "no family matches: every weight";
}

} // namespace

// A first launch reads the catalogue from the index the bundle carries: the
// same symbols, and nothing written to the user's cache folder.
TEST_F(FontPickerTest, AFirstLaunchReadsTheBundlesIndex)
{
    const fs::path resources = home() / "Resources";
    // Works on a copy, because the index is later written into the resource folder.
    fs::copy(fixtureResources(), resources, fs::copy_options::recursive);
    const fs::path cache = home() / "cache";
    // Every call builds a new picker and so reads the font anew. Each entry joins a symbol's name
    // with its number of variants, so a lost variant shows up as well as a lost symbol.
    auto symbolNames = [&] {
        make(resources / "Fonts/manifest.json");
        const auto &load = picker->fallback()->innerLoad();
        std::vector<std::string> names;
        if (load && load->parsedFont)
            for (const TskSymbolPtr &symbol : load->parsedFont->baseSymbols())
                names.push_back(symbol->name() + " " + std::to_string(symbol->variants().size()));
        return names;
    };
    const std::vector<std::string> fromSources = symbolNames();
    // Guards the comparison at the end: a failed load gives an empty list, and two empty lists
    // would be equal.
    ASSERT_EQ(fromSources.size(), 18u);
    // Drops whatever the first reading cached, so the second cannot be served from it and the last
    // check sees only what the second reading wrote.
    fs::remove_all(cache);

    // As the build writes it for the application's reading options.
    const TessaryShared::FontPackReader pack(resources / "Fonts/manifest.json");
    TessaryShared::SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = LoadedFont::fontTableDecryptor;
    options.metadataDirectory = resources / "Metadata";
    ASSERT_TRUE(pack.makeBrowsingFontReader(options)->writeBundledIndex(pack.bundledIndexFolder()));

    EXPECT_EQ(symbolNames(), fromSources);
    std::error_code error;
    // With an error code, `is_empty` returns false for a missing folder instead of throwing; the
    // second half then accepts a cache folder that does not exist.
    EXPECT_TRUE(fs::is_empty(cache / "com.orthane.Tessary", error) || !fs::exists(cache, error));
}
