/*
 * Tests the library's custom symbol manager against real packages on disk: naming, reading,
 * writing, deriving, deleting, undoing and importing. A test writes packages directly or through a
 * manager, lets the main loop and the writing queue run, then compares the manager's answers with
 * the folder's contents. Writes go through a queue with a delay, so a test that looks at the disk
 * first flushes or waits for pending writes. Undo steps are closed by hand with endOfEvent. The
 * larger fixtures fill a mounted memory disk with well over a thousand packages. The kill tests
 * run a second process that reports a line when it reaches a known point and is then killed, after
 * which the parent opens what is left.
 */
#include "LibraryFixture.h"

#include "Tessary/library/CollectionReferences.h"
#include "Tessary/library/FileCoordination.h"
#include "Tessary/library/LibraryUserSymbolCollectionsManager.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/library/TemplateFiles.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "VexillaLib/templates/Template.h"
#include "platform/app/UndoManager.h"
#include "platform/app/UserDefaults.h"

#include <QEventLoop>
#include <QTimer>

#include <future>
#include <map>
#include <set>

#include <sys/stat.h>
#include <thread>

using namespace LibraryTest;
using Platform::Uuid;
using Tessary::CustomSymbolPackage;
using Tessary::DerivedSymbolInfo;
using Tessary::DrawnSymbolInfo;
using Tessary::LibraryCustomSymbolManager;

namespace {

// Gives a test a library folder, the paths inside it and a manager set up for naming tests.
// Managers are locals of the test bodies, so they are gone before the fixture's members, including
// the undo manager they point to.
class CustomSymbolsTest : public LibraryFolder {
protected:
    fs::path symbols() const { return library() / "Custom Symbols"; }
    // The path depends on the UUID alone, so a test can name a package before it exists or after
    // it has been deleted.
    fs::path packageOf(const Uuid &uuid) const { return symbols() / (uuid.uuidString() + ".customsymbol"); }

    // Opens the library with the light named builders and one registered treatment, "slash". The
    // null value is enough for the tests here: derived symbols can be made with that name, while
    // "unknown" is refused and "sparkle" is reported as damage.
    std::shared_ptr<LibraryCustomSymbolManager> open()
    {
        auto manager = LibraryCustomSymbolManager::make(library(), namedBuilders());
        manager->derivedSymbolTreatments()["slash"] = nullptr;
        manager->setUndoManager(&undo);
        return manager;
    }
    // Writes a package as another program would.
    void put(const Uuid &uuid, const CustomSymbolPackage &package)
    {
        // This goes past the manager, so no check is made on what is written. Tests use that to
        // place loops and missing bases. The Custom Symbols folder is created by the tests before
        // they call this.
        Tessary::writeFileWrapperAtomically(packageOf(uuid), Tessary::CustomSymbolInfoSyncHandler{}.encode(package, {}));
    }
    // Keeps the order of allSymbols, which the tests rely on: symbols made as Star, Star, Arrow.2
    // come back as Arrow.2, Star, Star.2, by name and not by time of creation.
    std::vector<std::string> names(LibraryCustomSymbolManager &manager)
    {
        std::vector<std::string> result;
        for (const auto &symbol : manager.allSymbols())
            result.push_back(symbol->name());
        return result;
    }

    // The manager receives this by pointer, and a test calls endOfEvent on it wherever one undo
    // step has to end.
    Platform::UndoManager undo;
};

// Places one proper package beside three near misses: a name that is no UUID, a UUID with another
// extension, and a UUID hidden behind a leading dot. The first alone may count as known.
TEST_F(CustomSymbolsTest, OnlyPackagesNamedByUUIDAreKnownAndNoneIsReadAtStart)
{
    const Uuid star = Uuid::random();
    fs::create_directories(symbols());
    put(star, drawn("Star"));
    fs::create_directories(symbols() / "Heart.customsymbol");
    fs::create_directories(symbols() / (Uuid::random().uuidString() + ".symbol"));
    writeText(symbols() / ("." + Uuid::random().uuidString() + ".customsymbol"), "");

    auto manager = open();
    EXPECT_EQ(manager->knownUUIDs(), std::unordered_set<Uuid>{star});
    EXPECT_EQ(names(*manager), std::vector<std::string>{"Star"});
    // Compares the shared pointers, not the contents, so building a second object for the same
    // UUID would fail here.
    EXPECT_EQ(manager->symbol(star), manager->symbol(star)) << "built once, then kept";
}

// The library tells each announcement's change; the collections' keeper
// takes only that and drops exactly the symbols deleted, including those
// deleted within another announcement.
TEST_F(CustomSymbolsTest, TheCollectionsKeeperDropsWhatEachAnnouncementDeleted)
{
    const auto manager = open();
    std::vector<Uuid> many;
    // These forty exist before the keeper is made, so its knowledge of them cannot come from
    // announcements.
    for (int index = 0; index < 40; ++index)
        many.push_back(manager->makeNewDrawnSymbol("Symbol " + std::to_string(index), std::nullopt, "<svg/>", false,
                                                   std::nullopt));
    QTemporaryDir settings;
    Platform::UserDefaults defaults{fs::path(settings.path().toStdString()), "Prefs"};
    const auto collections = std::make_shared<Tessary::LibraryUserSymbolCollectionsManager>(library(), defaults);
    // A listener that takes a symbol back as it arrives, subscribed before
    // the keeper: the keeper hears the deletion before the addition.
    std::optional<Uuid> takeBack;
    std::vector<std::pair<std::size_t, std::size_t>> told; // added, removed
    const Platform::Cancellable undoing = manager->knownUUIDsDidChange().sink([&] {
        const auto *change = manager->knownUUIDsChange();
        // The change can be asked for while the announcement runs; after it, the same call gives
        // null, as the end of the test checks. The pointer is therefore used here and not kept.
        ASSERT_NE(change, nullptr);
        told.emplace_back(change->added.size(), change->removed.size());
        // The exchange empties takeBack before deleteSymbols is entered. That deletion announces
        // itself from within this announcement and calls this same listener again, which then
        // finds nothing left to take back.
        if (takeBack && std::ranges::find(change->added, *takeBack) != change->added.end())
            manager->deleteSymbols({*std::exchange(takeBack, std::nullopt)});
    });
    const Tessary::CustomSymbolReferenceKeeper keeper(manager, collections);
    const Uuid collection = collections->makeCollection();
    // Puts the symbols into the collection by identifier alone; the library need not know them,
    // which the returning symbol below makes use of.
    const auto hold = [&](const std::vector<Uuid> &uuids) {
        collections->modifyCollection(collection, [&](Tessary::UserSymbolCollection &record) {
            for (const Uuid &uuid : uuids)
                record.symbolIDs.insert(Tessary::TskSymbol::Identifier::customUUID(uuid));
        });
    };
    // Reads the record afresh at each call, so a result shows the collection as the keeper has
    // left it. Identifiers that are not custom UUIDs are passed over.
    const auto held = [&] {
        std::set<Uuid> uuids;
        const std::optional<Tessary::UserSymbolCollection> record = collections->collection(collection);
        for (const auto &id : record->symbolIDs)
            if (const auto uuid = id.customUUID())
                uuids.insert(*uuid);
        return uuids;
    };

    const Uuid imported = manager->makeNewDrawnSymbol("Imported", std::nullopt, "<svg/>", false, std::nullopt);
    EXPECT_EQ(told.back(), (std::pair<std::size_t, std::size_t>{1, 0}));
    // Three of the symbols from before the keeper and one from after it, so both ways of learning
    // about a symbol are covered by the deletions that follow.
    hold({many[3], many[7], many[20], imported});
    ASSERT_EQ(held().size(), 4u);
    manager->deleteSymbols({many[3], many[20]});
    // Two symbols deleted in one call make one announcement: nothing added, two removed.
    EXPECT_EQ(told.back(), (std::pair<std::size_t, std::size_t>{0, 2}));
    EXPECT_EQ(held(), (std::set<Uuid>{many[7], imported}));
    manager->deleteSymbols({imported});
    EXPECT_EQ(held(), (std::set<Uuid>{many[7]})) << "a symbol added after the keeper was made";

    const Uuid returning = Uuid::random();
    // The collection holds the UUID before the library has the symbol. If the keeper missed the
    // deletion nested in the arrival, this entry would stay behind and the check below would find
    // two entries instead of one.
    hold({returning});
    takeBack = returning;
    manager->addSymbol(CustomSymbolPackage::drawn(DrawnSymbolInfo::defaultInfo("Returning"), "<svg/>"), returning);
    EXPECT_FALSE(manager->knownUUIDs().contains(returning));
    EXPECT_EQ(held(), (std::set<Uuid>{many[7]})) << "deleted within its own arrival";
    // Undoing that deletion brings it back; the keeper knows it again.
    manager->addSymbol(CustomSymbolPackage::drawn(DrawnSymbolInfo::defaultInfo("Returning"), "<svg/>"), returning);
    // Held a second time, with takeBack now empty, so this deletion comes as an ordinary
    // announcement of its own. The keeper must still drop the symbol after having heard its
    // earlier removal before its addition.
    hold({returning});
    manager->deleteSymbols({returning});
    EXPECT_EQ(held(), (std::set<Uuid>{many[7]}));
    EXPECT_EQ(manager->knownUUIDsChange(), nullptr) << "outside an announcement";
    manager->waitForPendingWrites();
}

// makeNewDrawnSymbol applies the same rule as uniqueName, so the second Star is stored as Star.2.
// With both taken, the next free name is Star.3.
TEST_F(CustomSymbolsTest, UniqueNamesAppendTheFirstFreeNumber)
{
    auto manager = open();
    EXPECT_EQ(manager->uniqueName("Star"), "Star");
    manager->makeNewDrawnSymbol("Star", std::nullopt, "<svg/>", false, std::nullopt);
    manager->makeNewDrawnSymbol("Star", std::nullopt, "<svg/>", false, std::nullopt);
    manager->makeNewDrawnSymbol("Arrow.2", std::nullopt, "<svg/>", false, std::nullopt);
    EXPECT_EQ(names(*manager), (std::vector<std::string>{"Arrow.2", "Star", "Star.2"}));
    EXPECT_EQ(manager->uniqueName("Star"), "Star.3");
    // A number already at the end belongs to the name and is not counted up: the answer is
    // Arrow.2.2, not Arrow.3.
    EXPECT_EQ(manager->uniqueName("Arrow.2"), "Arrow.2.2");
}

// Runs a table of in-memory packages through the decoder, so neither the disk nor a manager takes
// part. Each row says which error case is due, or that the package reads and of which kind it is.
TEST_F(CustomSymbolsTest, PackagesReadByTheirRecords)
{
    using Case = Tessary::CustomSymbolManager::PackageReadError::Case;
    Tessary::CustomSymbolInfoSyncHandler handler;
    const std::string record = drawn("Star").drawnContent()->info.encoded();
    const auto file = [](const std::string &text) { return Tessary::FileWrapper::file(text); };
    const auto folder = [](std::map<std::string, Tessary::FileWrapper> children) {
        return Tessary::FileWrapper::directory(std::move(children));
    };
    const std::string derivedRecord = derived(Uuid::random()).derivedContent()->info.encoded();
    // Changes nothing but the template name in a valid record, so a row built with it tests that
    // field alone.
    const auto withTemplate = [&](const std::string &name) {
        auto json = nlohmann::json::parse(record);
        json["template"] = name;
        return json.dump();
    };
    struct Expect {
        const char *what;
        Tessary::FileWrapper wrapper;
        std::optional<Case> failure; // none: reads
        bool isDerived = false;
    };
    // DerivedSymbol.json decides first: when it is present but empty, the package fails with
    // noDerivedJSON even though a good drawn record lies beside it. An empty file counts the same
    // as a missing one for both records and for the template.
    const std::vector<Expect> cases = {
        {"a drawn package", folder({{"CustomSymbol.json", file(record)}, {"customsymbol.svg", file("<svg/>")}}), {}},
        {"both records: derived wins",
         folder({{"CustomSymbol.json", file(record)}, {"DerivedSymbol.json", file(derivedRecord)}}), {}, true},
        {"a plain file", file(record), Case::notADirectory},
        {"an empty folder", folder({}), Case::noDrawnJSON},
        {"an empty record", folder({{"CustomSymbol.json", file("")}}), Case::noDrawnJSON},
        {"an empty derived record", folder({{"DerivedSymbol.json", file("")}, {"CustomSymbol.json", file(record)}}),
         Case::noDerivedJSON},
        {"a derived record that is a folder", folder({{"DerivedSymbol.json", folder({})}}), Case::noDerivedJSON},
        {"the template under another name",
         folder({{"CustomSymbol.json", file(record)}, {"template.svg", file("<svg/>")}}), Case::noTemplateSVG},
        {"an empty template", folder({{"CustomSymbol.json", file(record)}, {"customsymbol.svg", file("")}}),
         Case::noTemplateSVG},
        {"a template name that leaves the package",
         folder({{"CustomSymbol.json", file(withTemplate("../../x"))}, {"customsymbol.svg", file("<svg/>")}}), {}},
        {"a template named like the record",
         folder({{"CustomSymbol.json", file(withTemplate("CustomSymbol.json"))}, {"customsymbol.svg", file("<svg/>")}}), {}},
        {"a hidden template name",
         folder({{"CustomSymbol.json", file(withTemplate(".x"))}, {"customsymbol.svg", file("<svg/>")}}), {}},
    };
    for (const Expect &c : cases) {
        try {
            const CustomSymbolPackage package = handler.decode(c.wrapper);
            // Reached when decoding did not throw, so a row that expected a failure is caught
            // here; one that fails against expectation is caught in the handler below.
            EXPECT_FALSE(c.failure) << c.what;
            EXPECT_EQ(package.derivedContent() != nullptr, c.isDerived) << c.what;
            if (const auto *drawnPackage = package.drawnContent()) {
                // Holds for the three rows with unusable template names too: a path out of the
                // package, the record's own name and a hidden name all give way to
                // customsymbol.svg, and the template is read from there.
                EXPECT_EQ(drawnPackage->info.template_, "customsymbol.svg") << c.what;
                EXPECT_EQ(drawnPackage->svgTemplateData, "<svg/>") << c.what;
            }
        } catch (const Tessary::CustomSymbolManager::PackageReadError &error) {
            EXPECT_EQ(std::optional<Case>(error.errorCase()), c.failure) << c.what;
        }
    }
    // Text that breaks off in the middle is no JSON at all. The type of the exception is left open
    // here, unlike the cases in the table.
    EXPECT_ANY_THROW(handler.decode(folder({{"CustomSymbol.json", file("{\"template\":")}})));
}

TEST_F(CustomSymbolsTest, AWrittenPackageHoldsExactlyItsFilesAndTheToolCanReadIt)
{
    auto manager = open();
    const Uuid uuid = manager->makeNewDrawnSymbol("Heart", std::nullopt, "<svg>heart</svg>", true, std::nullopt);
    manager->waitForPendingWrites();
    // A file from outside, which the next write has to remove. It is added after the first write
    // is finished, as that write would otherwise race with it.
    writeText(packageOf(uuid) / "stray.svg", "old");
    turnMainLoop();

    CustomSymbolPackage changed = *manager->package(uuid);
    // Changing the template's name in the record also changes which file the template goes to, so
    // the old customsymbol.svg must disappear with the stray file.
    std::get<CustomSymbolPackage::Drawn>(changed.content).info.template_ = "heart.svg";
    manager->scheduleWrite(uuid, changed);
    // Flushing hands the delayed write over at once instead of waiting for its timer; the wait
    // after it lasts until the files are on disk. Both are needed, in this order, before the
    // folder is read.
    manager->flushQueuedWrites();
    manager->waitForPendingWrites();
    // The package is replaced as a whole and not merged with what was there: of the three earlier
    // files the record remains by name, and the template has its new one.
    EXPECT_EQ(entries(packageOf(uuid)), (std::vector<std::string>{"CustomSymbol.json", "heart.svg"}));
    const std::string record = readText(packageOf(uuid) / "CustomSymbol.json");
    // The record is compact JSON. The check works because the name Heart and the other values
    // contain no space themselves.
    EXPECT_EQ(record.find(' '), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(record).value("displayName", ""), "Heart");
    // The keys come in alphabetical order, displayName before template.
    EXPECT_LT(record.find("\"displayName\""), record.find("\"template\""));
    EXPECT_EQ(readText(packageOf(uuid) / "heart.svg"), "<svg>heart</svg>");
}

// Ten edits a loop turn apart must collapse into a single write holding the last of them.
TEST_F(CustomSymbolsTest, ABurstOfEditsIsWrittenOnceASecondAfterTheLast)
{
    auto manager = open();
    const Uuid uuid = manager->makeNewDrawnSymbol("Star", std::nullopt, "<svg/>", false, std::nullopt);
    manager->waitForPendingWrites();
    turnMainLoop();
    // Counting starts after the creation's own write has finished and the loop has turned, so that
    // write is not among those counted.
    int writes = 0;
    const Platform::Cancellable counting =
        manager->customSymbolInfoFileSync().changes().sink([&writes](const Uuid &) { ++writes; });

    for (int edit = 0; edit < 10; ++edit) {
        manager->scheduleWrite(uuid, drawn("Star", "<svg>" + std::to_string(edit) + "</svg>"));
        turnMainLoop();
    }
    // The queue keeps one entry per symbol and a later edit replaces the earlier one: ten calls,
    // one entry.
    EXPECT_EQ(manager->queuedWriteCount(), 1u);
    EXPECT_EQ(readText(packageOf(uuid) / "customsymbol.svg"), "<svg/>") << "nothing written during the burst";
    // The write timer's event wakes the loop; the queue empties when it fires.
    while (manager->queuedWriteCount() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // An empty queue means the write has been handed over, not that it is done. The wait covers
    // the disk, and the loop turn after it lets the change be told before it is counted.
    manager->waitForPendingWrites();
    turnMainLoop();
    EXPECT_EQ(writes, 1);
    // The edits were numbered 0 to 9, so 9 is the last.
    EXPECT_EQ(readText(packageOf(uuid) / "customsymbol.svg"), "<svg>9</svg>");
}

// Builds a chain of three, where b is derived from a and c from b, next to an unrelated symbol,
// then deletes the chain from its base.
TEST_F(CustomSymbolsTest, DeletingABaseTakesItsDerivedChainAndUndoBringsItBack)
{
    auto manager = open();
    const Uuid a = manager->makeNewDrawnSymbol("A", std::nullopt, "<svg/>", false, std::nullopt);
    const Uuid b = manager->makeNewDerivedSymbol(a, "slash");
    const Uuid c = manager->makeNewDerivedSymbol(b, "slash");
    const Uuid other = manager->makeNewDrawnSymbol("Other", std::nullopt, "<svg/>", false, std::nullopt);
    // Ends the undo step for the creations. Without it the deletion would join the same step, and
    // one undo would take back the creations as well.
    undo.endOfEvent();
    EXPECT_EQ(names(*manager), (std::vector<std::string>{"A", "A.slash", "A.slash.slash", "Other"}));
    // Direct dependents only: c hangs on b and is not in the answer, although the deletion below
    // reaches it through b.
    EXPECT_EQ(manager->dependentSymbolUUIDs(a), std::unordered_set<Uuid>{b});
    // Keeping the pointer keeps the object alive across the deletion, so its address cannot be
    // reused and the comparison after the undo means something.
    const auto objectOfC = manager->symbol(c);

    manager->deleteSymbolAndDependents(a);
    undo.endOfEvent();
    manager->waitForPendingWrites();
    EXPECT_EQ(manager->knownUUIDs(), std::unordered_set<Uuid>{other});
    for (const Uuid &uuid : {a, b, c})
        EXPECT_FALSE(fs::exists(packageOf(uuid)));

    undo.undo();
    manager->waitForPendingWrites();
    EXPECT_EQ(manager->knownUUIDs(), (std::unordered_set<Uuid>{a, b, c, other}));
    for (const Uuid &uuid : {a, b, c})
        EXPECT_TRUE(fs::exists(packageOf(uuid)));
    EXPECT_EQ(manager->symbol(c), objectOfC) << "the same object comes back";

    // A derived symbol needs both a registered treatment and a base the library knows. Here the
    // base is good and the treatment is not; the next line turns that round.
    EXPECT_THROW(manager->makeNewDerivedSymbol(a, "unknown"), Tessary::CustomSymbolManager::DerivedSymbolError);
    EXPECT_THROW(manager->makeNewDerivedSymbol(Uuid::random(), "slash"),
                 Tessary::CustomSymbolManager::DerivedSymbolError);
}

// Packages like these come from outside, since makeNewDerivedSymbol insists on an existing base.
// Looking one up has to end and give null, and listing has to pass over it.
TEST_F(CustomSymbolsTest, DerivedChainsThatLoopOrLackTheirBaseGiveNothing)
{
    const Uuid x = Uuid::random(), y = Uuid::random(), self = Uuid::random(), orphan = Uuid::random(),
               plain = Uuid::random();
    fs::create_directories(symbols());
    put(x, derived(y));
    put(y, derived(x));
    put(self, derived(self));
    put(orphan, derived(Uuid::random()));
    put(plain, drawn("Plain"));
    auto manager = open();
    for (const Uuid &uuid : {x, y, self, orphan})
        EXPECT_FALSE(manager->symbol(uuid));
    EXPECT_EQ(names(*manager), std::vector<std::string>{"Plain"});
    // x and y are each other's base, so following the dependents comes back to the start. The walk
    // must stop there, and both go, because y is derived from x.
    manager->deleteSymbolAndDependents(x);
    EXPECT_FALSE(manager->knownUUIDs().contains(x));
    EXPECT_FALSE(manager->knownUUIDs().contains(y));
}

// Every entry below a folder with its kind and size: what "left as it was" means.
std::vector<std::string> snapshot(const fs::path &folder)
{
    std::vector<std::string> seen;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        // The status of the link itself, not of its target: the link to /dev/zero is noted as a
        // link and so is not read below.
        const fs::file_status status = entry.symlink_status();
        std::string line = fs::relative(entry.path(), folder).string() + " " + std::to_string(int(status.type()));
        // Contents are read from regular files alone. Opening the FIFO would wait for a writer,
        // and /dev/zero has no end.
        if (status.type() == fs::file_type::regular)
            line += " " + readText(entry.path());
        seen.push_back(line);
    }
    // Directory iteration has no fixed order, so two snapshots of the same folder could differ
    // without this.
    std::sort(seen.begin(), seen.end());
    return seen;
}

// Lays out eleven packages that fail in different ways and one good one. Each failure must be
// listed once with a reason that fits, must not hide the good symbol, and must leave the folder
// untouched.
TEST_F(CustomSymbolsTest, PackagesThatDoNotReadAreListedOnceWithTheirReasonAndLeftAsTheyAre)
{
    fs::create_directories(symbols());
    const Uuid good = Uuid::random(), empty = Uuid::random(), notJSON = Uuid::random(), noTemplate = Uuid::random(),
               fifo = Uuid::random(), linked = Uuid::random(), onBroken = Uuid::random(), loopA = Uuid::random(),
               loopB = Uuid::random(), unknownTreatment = Uuid::random(), missingBase = Uuid::random(),
               deep = Uuid::random();
    put(good, drawn("Good"));
    // An annotation nested a hundred thousand levels deep: more than any
    // reader that walks it could take on its stack.
    put(deep, drawn("Deep"));
    // Replaces the record of a package that is otherwise complete, so the depth of the annotation
    // is the one thing wrong with it.
    writeText(packageOf(deep) / "CustomSymbol.json",
              R"({"annotations":{"unifiedTree":)" + std::string(100000, '[') + std::string(100000, ']') +
                  R"(},"displayName":"Deep","hasConcreteSource":false,"template":"customsymbol.svg"})");
    fs::create_directories(packageOf(empty));
    writeText(packageOf(notJSON) / "CustomSymbol.json", "{not json");
    put(noTemplate, drawn("No template"));
    fs::remove(packageOf(noTemplate) / "customsymbol.svg");
    fs::create_directories(packageOf(fifo));
    // A record that is a FIFO: opening it for reading in the usual way would hang until something
    // wrote to it. The reader has to see that it is no regular file.
    ASSERT_EQ(::mkfifo((packageOf(fifo) / "CustomSymbol.json").c_str(), 0600), 0);
    fs::create_directories(packageOf(linked));
    // A link to a source without an end: a reader that followed it until end of file would not
    // come back.
    fs::create_symlink("/dev/zero", packageOf(linked) / "CustomSymbol.json");
    put(onBroken, derived(notJSON));
    put(loopA, derived(loopB));
    put(loopB, derived(loopA));
    // The base is good here; the failure comes from the treatment name alone, which open() does
    // not register.
    put(unknownTreatment, derived(good, "sparkle"));
    put(missingBase, derived(Uuid::random()));
    const std::vector<std::string> before = snapshot(symbols());

    auto manager = open();
    EXPECT_EQ(names(*manager), std::vector<std::string>{"Good"});
    // Listed a second time on purpose: the failures are met again and must not be added to the
    // list twice, which the emplace below would show.
    EXPECT_EQ(names(*manager), std::vector<std::string>{"Good"});
    std::map<Uuid, std::string> reasons;
    for (const Tessary::DamagedItem &item : manager->damagedItems().items()) {
        const auto uuid = Uuid::fromString(item.path.stem().string());
        ASSERT_TRUE(uuid) << item.path;
        EXPECT_TRUE(reasons.emplace(*uuid, item.reason).second) << "listed twice: " << item.path;
        EXPECT_EQ(item.path.parent_path(), symbols());
    }
    // Fragments of the reasons, not whole sentences. The symbol derived from the unreadable one
    // and the one whose base does not exist get different texts, so a reader can tell which of
    // them to look for.
    const struct {
        Uuid uuid;
        const char *says;
    } expected[] = {
        {empty, "holds no record"},          {notJSON, "no JSON"},
        {noTemplate, "template file"},       {fifo, "holds no record"},
        {linked, "holds no record"},         {onBroken, "derived from a symbol that does not read"},
        {loopA, "derived from"},             {loopB, "derived from"},
        {unknownTreatment, "“sparkle”"},     {missingBase, "derived from a symbol that is missing"},
        {deep, "nested deeper than 512 levels"},
    };
    // Eleven entries. Together with the loop below this also shows that the good symbol is not
    // listed.
    EXPECT_EQ(reasons.size(), std::size(expected));
    for (const auto &item : expected)
        EXPECT_NE(reasons[item.uuid].find(item.says), std::string::npos) << reasons[item.uuid];
    EXPECT_EQ(snapshot(symbols()), before) << "nothing is changed, moved or deleted";

    // A template that does not read: the symbol is built, and listed.
    const Uuid plain = Uuid::random();
    put(plain, drawn("Plain", "<svg/>"));
    // The first manager is closed before another one opens the same library.
    manager.reset();
    // The real builders are needed for this part: the named ones accept "<svg/>" as a template, as
    // the other tests show.
    auto modelManager = LibraryCustomSymbolManager::make(library(), LibraryCustomSymbolManager::symbolModelBuilders());
    EXPECT_TRUE(modelManager->symbol(plain));
    // Templates are checked on the turns after the start, not as symbols are listed.
    modelManager->checkTemplatesNow();
    const auto &items = modelManager->damagedItems().items();
    const auto listed = std::find_if(items.begin(), items.end(), [&](const auto &item) { return item.path == packageOf(plain); });
    ASSERT_NE(listed, items.end());
    EXPECT_EQ(listed->name, "Plain");
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // prefix; the detail after it is left open.
    EXPECT_EQ(listed->reason.rfind("Its template does not read: ", 0), 0u) << listed->reason;
}

// Holds the writing queue of a store: a coordinated write of one item is
// held by another thread until released, and the queue's next write of that
// item waits for it. What the queue takes after that waits too.
class HeldQueue {
public:
    // Returns once the thread is inside the coordinated write. If it returned earlier, the queue
    // could get to the item first and nothing would be held.
    explicit HeldQueue(const fs::path &item)
        : holder_([this, item] {
              Tessary::FileCoordination::coordinateWriting(item, [this](const fs::path &) {
                  entered_.set_value();
                  release_.get_future().wait();
              });
          })
    {
        entered_.get_future().wait();
    }
    ~HeldQueue() { release(); }
    // May be called more than once: after the join the thread is no longer joinable, so the
    // promise is not set a second time, which would throw. The destructor relies on this, and it
    // has to release, because destroying a joinable thread ends the program.
    void release()
    {
        if (holder_.joinable()) {
            release_.set_value();
            holder_.join();
        }
    }

private:
    // Both promises are declared before the thread because members are built in this order and the
    // thread uses them as soon as it starts.
    std::promise<void> entered_;
    std::promise<void> release_;
    std::thread holder_;
};

// Waits on the main loop for the deletion's outcome.
Tessary::SymbolDeletion::Outcome outcomeOf(Tessary::SymbolDeletion &deletion)
{
    QEventLoop loop;
    // Subscribes first and asks afterwards whether the deletion is finished, so an end before the
    // loop starts is not waited for.
    const Platform::Cancellable finished = deletion.finished().sink([&loop](const auto &) { loop.quit(); });
    if (!deletion.isFinished())
        loop.exec();
    return *deletion.outcome();
}

// A library of exactly 2,000 symbols: 1,817 drawn and 183 derived. SetUp ends with both lists of
// UUIDs filled and no manager open yet.
class ManySymbolsTest : public CustomSymbolsTest {
protected:
    // Packages written plainly, as fast as the disk takes them: every tenth
    // drawn symbol has a derived one, and one of those a derived one of its own.
    void SetUp() override
    {
        // Memory is quicker than the disk for 4,000 files written, removed
        // and written again; where nothing can be mounted, the disk does.
        std::string unused;
        disk.mount(library(), 256 * 1024 * 1024, unused);
        const Tessary::CustomSymbolInfoSyncHandler handler;
        // Encodes like the manager but writes the files in place, without the atomic replacement
        // that put() uses.
        const auto place = [&](const Uuid &uuid, const CustomSymbolPackage &package) {
            const Tessary::FileWrapper wrapper = handler.encode(package, {});
            for (const auto &[name, file] : wrapper.children())
                writeText(packageOf(uuid) / name, file.contents());
        };
        // The total is checked before each round, and a round can add up to three symbols, so
        // exactly 2,000 depends on the numbers. 1,817 rounds give 1,817 drawn symbols, 182 derived
        // ones (indices 0, 10, up to 1810) and the second one of index 0. The last index, 1816,
        // adds a single symbol, so the count does not overshoot.
        for (int index = 0; drawnSymbols.size() + derivedSymbols.size() < 2000; ++index) {
            const Uuid base = Uuid::random();
            place(base, drawn("Symbol " + std::to_string(index), "<svg>" + std::string(2000, 'x') + "</svg>"));
            drawnSymbols.push_back(base);
            if (index % 10 == 0) {
                const Uuid derivedOne = Uuid::random();
                place(derivedOne, derived(base));
                derivedSymbols.push_back(derivedOne);
                // The derived symbol that is itself a base is not entered here, since the test
                // asks about the drawn symbols alone.
                basesWithDependants.insert(base);
                if (index == 0) {
                    const Uuid second = Uuid::random();
                    place(second, derived(derivedOne));
                    derivedSymbols.push_back(second);
                }
            }
        }
    }

    SmallDisk disk;
    std::vector<Uuid> drawnSymbols, derivedSymbols;
    std::unordered_set<Uuid> basesWithDependants;
};

TEST_F(ManySymbolsTest, TwoThousandSymbolsGoOffTheMainThreadWithProgressAndOneUndoStep)
{
    auto manager = open();
    ASSERT_EQ(manager->allSymbols().size(), 2000u); // as the window lists them at start
    // Answers which of the given symbols have dependents, here 182 of 1,817.
    EXPECT_EQ(manager->symbolsWithDependents(drawnSymbols), basesWithDependants);

    int announcements = 0;
    const Platform::Cancellable counting = manager->knownUUIDsDidChange().sink([&] { ++announcements; });
    // Holds the last drawn symbol, whose index 1816 gave it no derived symbol. The rename queued
    // next blocks on it, and the deletion has to line up behind that rename.
    HeldQueue held(packageOf(drawnSymbols.back()));
    manager->scheduleWrite(drawnSymbols.back(), drawn("Renamed"));
    manager->flushQueuedWrites();

    const std::shared_ptr<Tessary::SymbolDeletion> deletion = manager->deleteSymbolsAndDependents(drawnSymbols);
    // The call has returned while the writing queue is still held: the work
    // is queued behind the writes asked for before it.
    EXPECT_EQ(deletion->total(), 2000u);
    EXPECT_EQ(deletion->completed(), 0u);
    EXPECT_TRUE(fs::exists(packageOf(drawnSymbols.front())));
    std::vector<std::size_t> progress;
    // Subscribed while the queue is still held, so no step of the progress can have passed
    // already.
    const Platform::Cancellable watching = deletion->progress().sink([&](std::size_t done) { progress.push_back(done); });
    held.release();

    const Tessary::SymbolDeletion::Outcome outcome = outcomeOf(*deletion);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.deleted.size(), 2000u);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_TRUE(manager->knownUUIDs().empty());
    EXPECT_TRUE(entries(symbols()).empty());
    EXPECT_EQ(announcements, 1) << "the window rebuilds its lists once";
    ASSERT_FALSE(progress.empty());
    // Equal neighbours are allowed, and steps may be skipped; the count must just not go back or
    // exceed the total.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LE(progress.back(), 2000u);

    undo.endOfEvent();
    undo.undo();
    manager->waitForPendingWrites();
    EXPECT_EQ(manager->knownUUIDs().size(), 2000u) << "one undo step brings every symbol back";
    EXPECT_EQ(entries(symbols()).size(), 2000u);
    // The rename was still waiting in the queue when the deletion was asked for. Undo has to bring
    // back that state and not the one read at the start.
    EXPECT_NE(readText(packageOf(drawnSymbols.back()) / "CustomSymbol.json").find("Renamed"), std::string::npos)
        << "with its newest state";
}

TEST_F(ManySymbolsTest, ACancelledDeletionLeavesWhatItHasNotReached)
{
    auto manager = open();
    manager->allSymbols();
    // With the queue held, the cancel comes before the first removal in each run. Without the
    // hold, the number already deleted would depend on timing.
    HeldQueue held(packageOf(drawnSymbols.front()));
    manager->scheduleWrite(drawnSymbols.front(), drawn("Renamed"));
    manager->flushQueuedWrites();
    const std::shared_ptr<Tessary::SymbolDeletion> deletion = manager->deleteSymbolsAndDependents(drawnSymbols);
    deletion->cancel();
    held.release();

    const Tessary::SymbolDeletion::Outcome outcome = outcomeOf(*deletion);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.deleted.empty());
    // The symbols are still known and their packages still on disk: a cancelled deletion must not
    // forget symbols it did not remove.
    EXPECT_EQ(manager->knownUUIDs().size(), 2000u);
    EXPECT_EQ(entries(symbols()).size(), 2000u);
}


// --- Deletions and saves cut short by a kill ----------------------------------

// The child's part: opens the library, holds the item the deletion of the
// base takes at position "hold" (its removal waits for that coordinated
// write, which never ends), deletes the base with everything derived from
// it, and reports the number of symbols gone once that many have gone.
const bool deletionChild = registerChildRole("delete-a-base", [](const std::vector<std::string> &arguments, int report) {
    // Runs in the child process. The arguments are the library folder, the UUID of the base and
    // the number of symbols that shall go before the deletion stands still.
    const fs::path library = arguments.at(0);
    const Uuid base = *Uuid::fromString(arguments.at(1));
    const std::size_t hold = std::stoul(arguments.at(2));
    auto manager = LibraryCustomSymbolManager::make(library, namedBuilders());
    manager->derivedSymbolTreatments()["slash"] = nullptr;
    // Gives the order in which the deletion takes the symbols, so position "hold" is the first
    // that stays. With hold 1, order[0] is removed and the removal of order[1] waits.
    const std::vector<Uuid> order = manager->withDependents({base});
    std::unique_ptr<HeldQueue> held;
    if (hold < order.size())
        held = std::make_unique<HeldQueue>(manager->customSymbolInfoFileSync().fileURL(order[hold]));
    const std::shared_ptr<Tessary::SymbolDeletion> deletion = manager->deleteSymbolsAndDependents({base});
    bool reported = false;
    const auto tell = [&](std::size_t gone) {
        // Uses "at least" because progress may step over the number, and reports what has really
        // gone. The parent compares it with the number it asked for, so going too far would be
        // noticed there.
        if (!reported && gone >= hold) {
            reported = true;
            reportLine(report, std::to_string(gone));
        }
    };
    // Needed for hold 0, where no progress will come: 0 >= 0 reports at once. It also catches
    // progress made before the subscription below.
    tell(deletion->completed());
    const Platform::Cancellable progress = deletion->progress().sink([&](std::size_t gone) { tell(gone); });
    const Platform::Cancellable finished =
        deletion->finished().sink([&](const auto &) { tell(deletion->completed()); });
    // Keeps the child alive, with its held item, until the parent kills it.
    QEventLoop().exec();
});

// A base with 1,500 derived symbols (one of them the base of another), an
// unrelated symbol, and a deletion of the base killed at known points: before
// anything went, after one, in the middle, and when every derived symbol had
// gone but the base. No kill leaves a derived symbol whose base is gone, and
// the next start finishes the deletion without naming anything as damaged.
class KilledDeletionTest : public CustomSymbolsTest {
protected:
    // The packages are written by the test itself, since each kill point needs a fresh set.
    void SetUp() override
    {
        std::string unused;
        disk.mount(library(), 256 * 1024 * 1024, unused);
    }
    SmallDisk disk;
};

TEST_F(KilledDeletionTest, ADeletionKilledAtAnyPointLeavesNoOrphanAndTheNextStartFinishesIt)
{
    const Uuid base = Uuid::random(), chained = Uuid::random(), other = Uuid::random();
    std::vector<Uuid> dependants;
    // Starts again from an empty folder with the same UUIDs, so what one kill left, or the
    // following start cleaned up, does not reach the next round.
    const auto fill = [&] {
        fs::remove_all(symbols());
        const Tessary::CustomSymbolInfoSyncHandler handler;
        const auto place = [&](const Uuid &uuid, const CustomSymbolPackage &package) {
            const Tessary::FileWrapper wrapper = handler.encode(package, {});
            for (const auto &[name, file] : wrapper.children())
                writeText(packageOf(uuid) / name, file.contents());
        };
        place(base, drawn("Base"));
        place(other, drawn("Other"));
        for (const Uuid &uuid : dependants)
            place(uuid, derived(base));
        // A chain of two below the base: this one must go before the first dependant, which in
        // turn goes before the base.
        place(chained, derived(dependants.front()));
    };
    for (int index = 0; index < 1500; ++index)
        dependants.push_back(Uuid::random());
    const std::size_t total = dependants.size() + 2; // the base and the chained one too

    // With 1,502 symbols the points are 0, 1, 751 and 1501; at the last one the base alone is
    // left.
    for (const std::size_t killedAt : {std::size_t(0), std::size_t(1), total / 2, total - 1}) {
        SCOPED_TRACE("killed when " + std::to_string(killedAt) + " had gone");
        fill();
        ChildProcess child("delete-a-base", {library().string(), base.uuidString(), std::to_string(killedAt)});
        ASSERT_TRUE(child.started());
        // Blocks until the child has reached the point, so the kill does not depend on timing.
        ASSERT_EQ(child.nextLine(), std::to_string(killedAt));
        ASSERT_TRUE(child.kill());

        // What the kill left: exactly what had gone is gone, and every
        // derived symbol left has its base.
        std::size_t left = 0;
        for (const std::string &name : entries(symbols())) {
            const auto uuid = Uuid::fromString(fs::path(name).stem().string());
            // The unrelated symbol is left out of the count, as is an entry whose name is no UUID.
            if (!uuid || *uuid == other)
                continue;
            ++left;
            const fs::path record = packageOf(*uuid) / "DerivedSymbol.json";
            // The record's name tells the kinds apart; a drawn package has no base to look for.
            if (fs::exists(record)) {
                const DerivedSymbolInfo info = DerivedSymbolInfo::decoded(readText(record));
                EXPECT_TRUE(fs::exists(packageOf(info.baseSymbol))) << name << " lost its base";
            }
        }
        // Killed at 751, for example, 1,502 - 751 = 751 packages must be left.
        EXPECT_EQ(left, total - killedAt);
        if (killedAt == total - 1) {
            EXPECT_TRUE(fs::exists(packageOf(base))) << "the base goes last";
        }

        // Opening is what finishes the interrupted deletion: no deletion is asked for here, and
        // still the remaining symbols must be unknown and their packages gone.
        auto manager = open();
        EXPECT_EQ(manager->knownUUIDs(), std::unordered_set<Uuid>{other});
        EXPECT_EQ(names(*manager), std::vector<std::string>{"Other"});
        // A half-deleted chain must not show up as symbols with missing bases.
        EXPECT_TRUE(manager->damagedItems().items().empty());
        EXPECT_EQ(entries(symbols()), std::vector<std::string>{other.uuidString() + ".customsymbol"})
            << "nothing of the deletion is left";
    }
}

// The child's part: keeps editing a symbol every 50 ms, each edit a new name,
// as a designer who never pauses for a second, and reports the name that
// was saved first once it is on disk. It stops reporting after 200 edits
// (ten seconds at least) without a save. The edits' timer never fires
// early, so however busy the machine, no more than 21 edits come within the
// first second (fewer when the loop is slow).
constexpr int editInterval = 50;
const bool editingChild = registerChildRole("keep-editing", [](const std::vector<std::string> &arguments, int report) {
    auto manager = LibraryCustomSymbolManager::make(arguments.at(0), namedBuilders());
    const Uuid uuid = *Uuid::fromString(arguments.at(1));
    int edits = 0;
    bool reported = false;
    QTimer editor;
    // Qt's default coarse timer may fire a few per cent off its interval, in either direction. The
    // count of edits serves as a clock here, so early ticks would spoil it.
    editor.setTimerType(Qt::PreciseTimer);
    editor.setInterval(editInterval);
    QObject::connect(&editor, &QTimer::timeout, [&] {
        // Looks before scheduling the next edit: an empty queue at this moment means the latest
        // edit has been handed over for writing. The check for edits > 0 is needed because the
        // queue is also empty before the first one.
        if (!reported && edits > 0 && manager->queuedWriteCount() == 0) {
            // The report promises that the name is on disk, so the write has to be complete before
            // the line goes out.
            manager->waitForPendingWrites();
            reportLine(report, "Edit " + std::to_string(edits));
            reported = true;
        } else if (!reported && edits == 200) {
            reportLine(report, "nothing saved after 200 edits");
            reported = true;
        }
        // Goes on after the report as well, so the parent's kill falls among further edits and not
        // into a pause.
        manager->scheduleWrite(uuid, drawn("Edit " + std::to_string(++edits)));
    });
    editor.start();
    QEventLoop().exec();
});

TEST_F(CustomSymbolsTest, EditsThatNeverPauseAreSavedWithinASecondOfTheFirstAndSurviveAKill)
{
    Uuid uuid;
    {
        auto manager = open();
        uuid = manager->makeNewDrawnSymbol("Star", std::nullopt, "<svg/>", false, std::nullopt);
    }
    ChildProcess child("keep-editing", {library().string(), uuid.uuidString()});
    ASSERT_TRUE(child.started());
    const std::string saved = child.nextLine();
    ASSERT_TRUE(child.kill());
    // The child's other line, "nothing saved after 200 edits", fails here with its text shown,
    // before a number is read from it.
    ASSERT_EQ(saved.rfind("Edit ", 0), 0u) << saved;
    // Counted in the child's edits, which come no faster than one per 50 ms:
    // the first save took at most a second and a half of editing.
    EXPECT_LE(std::stoi(saved.substr(5)), 1500 / editInterval) << "the first save waited for the edits to pause";

    // The kill came while the edits went on: the record holds that edit or a
    // later one, whole.
    auto manager = open();
    const auto symbol = manager->symbol(uuid);
    ASSERT_TRUE(symbol);
    ASSERT_EQ(symbol->name().rfind("Edit ", 0), 0u) << symbol->name();
    EXPECT_GE(std::stoi(symbol->name().substr(5)), std::stoi(saved.substr(5)));
    EXPECT_TRUE(manager->damagedItems().items().empty());
}

} // namespace

namespace {

using TessaryShared::ColorName;
using TessaryShared::LayerGroup;
using TessaryShared::UnifiedLayerInfo;

// Checks what makeNewDrawnSymbol does to a given annotation before storing it: the groups get new
// names from their position, and the layer's multicolour name is reset.
TEST_F(CustomSymbolsTest, NewSymbolsNameTheirGroupsFromTheLastChildAndDropTheGradientColour)
{
    // root: group a (holding a layer and group inner), a layer, group b.
    Tessary::UnifiedSymbolAnnotation annotation;
    auto &tree = annotation.layerTree;
    for (const char *group : {"a", "inner", "b"})
        tree.tree.setContent(LayerGroup{group, true}, group);
    tree.setLayer("layer", TessaryShared::Layer<UnifiedLayerInfo>(UnifiedLayerInfo().withMulticolorName(ColorName::sentira)));
    tree.setLayer("deep", TessaryShared::Layer<UnifiedLayerInfo>(UnifiedLayerInfo()));
    // The content was set before without any order; these two calls give the tree its shape, and
    // the numbering below depends on the order of the children.
    tree.tree.setChildren({"a", "layer", "b"}, tree.rootID());
    tree.tree.setChildren({"inner", "deep"}, "a");

    auto manager = open();
    const Uuid uuid = manager->makeNewDrawnSymbol("Shape", annotation, "<svg/>", false, std::string("star"));
    const auto package = manager->package(uuid);
    ASSERT_TRUE(package && package->drawnContent());
    const auto &stored = *package->drawnContent()->info.annotations.unifiedTree;
    // Numbers run from the last child backwards and count groups alone: b is 1, the layer is
    // skipped, a is 2, and inner inside a becomes 2-1. The root has no number, so its name ends
    // after the space.
    EXPECT_EQ(stored.layerTree.group(stored.layerTree.rootID())->name, "Group ");
    EXPECT_EQ(stored.layerTree.group("b")->name, "Group 1");
    EXPECT_EQ(stored.layerTree.group("a")->name, "Group 2");
    EXPECT_EQ(stored.layerTree.group("inner")->name, "Group 2-1");
    // The rest of a group's content survives the renaming.
    EXPECT_TRUE(stored.layerTree.group("a")->animateTogether);
    EXPECT_EQ(stored.layerTree.layer("layer")->info.multicolor->colorName, ColorName::defaultColor);
}

} // namespace

namespace {

// The display name comes from the file's name without its extension and is made unique like other
// names. A file that is refused must leave neither a known UUID nor a folder entry.
TEST_F(CustomSymbolsTest, ImportsTakeTheFileNameAndRefuseWhatDoesNotRead)
{
    const fs::path heart = library() / "Heart.svg";
    fs::copy_file(fs::path(TESSARY_SOURCE_DIR) / "fuzz/template_validation/seeds/written-7.0.svg", heart);
    auto manager = open();
    const Uuid first = manager->importSymbol(heart);
    const Uuid second = manager->importSymbol(heart);
    const auto package = manager->package(first);
    ASSERT_TRUE(package && package->drawnContent());
    EXPECT_EQ(package->drawnContent()->info.displayName, "Heart");
    EXPECT_EQ(package->drawnContent()->info.template_, "customsymbol.svg");
    EXPECT_TRUE(package->drawnContent()->info.hasConcreteSource);
    // The template is kept as it was in the file, not written anew from the parsed form.
    EXPECT_EQ(package->drawnContent()->svgTemplateData, readText(heart));
    EXPECT_EQ(manager->package(second)->drawnContent()->info.displayName, "Heart.2");

    writeText(library() / "Broken.svg", "<svg");
    EXPECT_ANY_THROW(manager->importSymbol(library() / "Broken.svg"));
    EXPECT_ANY_THROW(manager->importSymbol(library() / "Missing.svg"));
    // The length is given because the text contains zero bytes, where the constructor without a
    // length would stop.
    writeText(library() / "Binary.svg", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    EXPECT_THROW(manager->importSymbol(library() / "Binary.svg"), Tessary::TemplateFileError)
        << "checked before it is parsed, like every import";
    manager->waitForPendingWrites();
    // Two good imports and three refused ones: still two symbols, and two packages once the writes
    // are done.
    EXPECT_EQ(manager->knownUUIDs().size(), 2u);
    EXPECT_EQ(entries(symbols()).size(), 2u);
}

} // namespace

namespace {

// Works with the real symbol objects instead of the named ones, through a whole round: import,
// rename, save, open again.
TEST_F(CustomSymbolsTest, TheSymbolModelsObjectsAreBuiltSavedAndReadBack)
{
    const fs::path heart = library() / "Heart.svg";
    fs::copy_file(fs::path(TESSARY_SOURCE_DIR) / "fuzz/template_validation/seeds/written-7.0.svg", heart);
    Uuid uuid;
    {
        auto manager = LibraryCustomSymbolManager::make(library(), LibraryCustomSymbolManager::symbolModelBuilders());
        manager->setUndoManager(&undo);
        uuid = manager->importSymbol(heart);
        auto symbol = std::dynamic_pointer_cast<Tessary::DrawnSymbol>(manager->symbol(uuid));
        ASSERT_TRUE(symbol) << "an imported template is a drawn symbol";
        EXPECT_EQ(symbol->name(), "Heart");
        EXPECT_FALSE(symbol->svgSymbol() == nullptr);
        // No write is scheduled by the test: renaming the object must do that by itself, or the
        // flush below would find nothing to save.
        symbol->setName("Star");
        manager->flushQueuedWrites();
        manager->waitForPendingWrites();
    }
    // The first manager and its objects ended with the block above, so the new name can come from
    // the disk alone.
    auto reopened = LibraryCustomSymbolManager::make(library(), LibraryCustomSymbolManager::symbolModelBuilders());
    const auto symbol = std::dynamic_pointer_cast<Tessary::DrawnSymbol>(reopened->symbol(uuid));
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->name(), "Star") << "the rename was saved";
}

} // namespace

namespace {

// Templates saved by Inkscape after a designer's edit (a master moved, a
// circle combined into every master; see the fixtures' own notes) import as
// drawn symbols drawn at every weight, the circle included; one whose circle
// is missing on a master is refused with the check's own message.
TEST_F(CustomSymbolsTest, TemplatesSavedByInkscapeImportAsDrawnSymbols)
{
    const fs::path fixtures = fs::path(TESSARY_SOURCE_DIR) / "VexillaLib/tests/templates/fixtures/inkscape";
    auto manager = LibraryCustomSymbolManager::make(library(), LibraryCustomSymbolManager::symbolModelBuilders());
    manager->setUndoManager(&undo);
    // Counts the closed shapes of the drawn outline at one weight. A symbol without a path gives
    // 0, which the check on the plain heart below turns into a failure.
    const auto subpathCount = [](const Tessary::DrawnSymbol &symbol, TessaryShared::HaldenWeight weight) {
        const auto path = symbol.symbolPath(
            TessaryShared::SymbolRenderingMetrics(weight, 100, TessaryShared::HaldenScale::medium));
        return path ? TessaryShared::subpaths(path->path().get()).size() : std::size_t(0);
    };
    const Uuid exported = manager->importSymbol(fixtures / "heart-exported.svg");
    const auto plain = std::dynamic_pointer_cast<Tessary::DrawnSymbol>(manager->symbol(exported));
    ASSERT_TRUE(plain);
    // The heart without circles is the measure for the four edited files: each must have one
    // subpath more.
    const std::size_t heart = subpathCount(*plain, TessaryShared::HaldenWeight::regular);
    ASSERT_GT(heart, 0u);

    for (const char *name : {"heart-dots-in-masters-inkscape.svg", "heart-dots-in-masters-plain.svg",
                             "heart-dots-drawn-inkscape.svg", "heart-dots-drawn-plain.svg"}) {
        SCOPED_TRACE(name);
        Uuid uuid;
        ASSERT_NO_THROW(uuid = manager->importSymbol(fixtures / name));
        const auto symbol = std::dynamic_pointer_cast<Tessary::DrawnSymbol>(manager->symbol(uuid));
        ASSERT_TRUE(symbol);
        ASSERT_TRUE(symbol->svgSymbol());
        // Medium is not among the masters the refusal below names, which are Ultralight, Regular
        // and Black. It has to be interpolated, so a circle that did not match between the masters
        // would show there.
        for (const auto weight : {TessaryShared::HaldenWeight::ultralight, TessaryShared::HaldenWeight::medium,
                                  TessaryShared::HaldenWeight::black})
            EXPECT_EQ(subpathCount(*symbol, weight), heart + 1) << "the heart and the circle";
    }

    try {
        manager->importSymbol(fixtures / "heart-dot-missing-on-black-inkscape.svg");
        // Reached when the import went through. An exception of another type is not caught here
        // and fails the test as well.
        ADD_FAILURE() << "masters that differ are refused";
    } catch (const VexillaLib::Template::Error &error) {
        ASSERT_TRUE(error.result());
        ASSERT_EQ(error.result()->errors.size(), 1u);
        // The circle makes the fourth subpath on two masters; Black lacks it and has 3. The
        // message groups the masters by their count.
        EXPECT_EQ(error.result()->errors.front().localizedDescription(),
                  "The provided variants are not interpolatable. Black-S: 3 subpaths; Ultralight-S, Regular-S: 4 subpaths");
    }
    manager->waitForPendingWrites();
}

} // namespace
