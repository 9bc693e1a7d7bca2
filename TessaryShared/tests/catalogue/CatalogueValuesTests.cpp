#include "CatalogueFixture.h"

#include "TessaryShared/catalogue/RepertoirePath.h"
#include "TessaryShared/catalogue/SymbolCategory.h"
#include "TessaryShared/catalogue/SymbolCollection.h"
#include "TessaryShared/catalogue/SymbolKey.h"
#include "TessaryShared/catalogue/SymbolVariant.h"
#include "TessaryShared/catalogue/TessarySharedBundle.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <unordered_set>

using namespace TessaryShared;
namespace fs = std::filesystem;

namespace {

const Platform::Uuid uuidA = *Platform::Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Platform::Uuid uuidB = *Platform::Uuid::fromString("0F4C2A10-0000-4000-8000-00000000000B");

using CatalogueFixture::TempFolder;

} // namespace

TEST(SymbolKey, EqualityAndHashingByCaseThenPayload)
{
    SymbolKey a = SymbolKey::systemPrivateScalar(0x10004C);
    SymbolKey b = SymbolKey::customUUID(uuidA);
    EXPECT_EQ(a, SymbolKey::systemPrivateScalar(0x10004C));
    EXPECT_NE(a, SymbolKey::systemPrivateScalar(0x10004D));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.kind(), SymbolKey::Case::systemPrivateScalar);
    EXPECT_EQ(b.uuid(), uuidA);
    EXPECT_EQ(b.privateScalar(), std::nullopt);
    EXPECT_EQ(a.description(), "U+10004C");
    EXPECT_EQ(SymbolKey::systemPrivateScalar(0x2B).description(), "U+002B");
    EXPECT_EQ(b.description(), "custom:E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

    std::unordered_set<SymbolKey> set{a, b, SymbolKey::systemPrivateScalar(0x10004C), SymbolKey::customUUID(uuidB)};
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(std::hash<SymbolKey>()(a), std::hash<SymbolKey>()(SymbolKey::systemPrivateScalar(0x10004C)));
}

TEST(SymbolCollection, JSONRoundTripWithSortedKeys)
{
    SymbolCollection<std::string> collection("Travel \xE2\x9C\x88");
    EXPECT_TRUE(collection.symbolIDs.empty());
    EXPECT_TRUE(collection.childCollectionUUIDs.empty());
    collection.symbolIDs = {"trash", "airplane", "custom:E621E1F8-C36C-495A-93FC-0C247A3E6E5F"};
    collection.childCollectionUUIDs = {uuidB, uuidA};

    std::string text = collection.toJSON().dump();
    EXPECT_EQ(text, "{\"childCollectionUUIDs\":[\"0F4C2A10-0000-4000-8000-00000000000B\","
                    "\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\"],\"displayName\":\"Travel \xE2\x9C\x88\","
                    "\"symbolIDs\":[\"airplane\",\"custom:E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"trash\"]}");
    auto back = SymbolCollection<std::string>::fromJSON(nlohmann::json::parse(text));
    EXPECT_EQ(back, collection);

    // Repeated identifiers collapse; lower-case UUIDs read.
    auto repeated = SymbolCollection<std::string>::fromJSON(nlohmann::json::parse(
        R"({"displayName": "x", "symbolIDs": ["a", "a", "b"], "childCollectionUUIDs": ["e621e1f8-c36c-495a-93fc-0c247a3e6e5f"], "extra": 1})"));
    EXPECT_EQ(repeated.symbolIDs.size(), 2u);
    EXPECT_EQ(repeated.childCollectionUUIDs, (std::vector<Platform::Uuid>{uuidA}));
}

TEST(SymbolCollection, MalformedRecordsAreRefused)
{
    const char *records[] = {
        R"([])",
        R"({"symbolIDs": [], "childCollectionUUIDs": []})",
        R"({"displayName": "x", "childCollectionUUIDs": []})",
        R"({"displayName": "x", "symbolIDs": []})",
        R"({"displayName": 3, "symbolIDs": [], "childCollectionUUIDs": []})",
        R"({"displayName": "x", "symbolIDs": {}, "childCollectionUUIDs": []})",
        R"({"displayName": "x", "symbolIDs": [1], "childCollectionUUIDs": []})",
        R"({"displayName": "x", "symbolIDs": [], "childCollectionUUIDs": ["not-a-uuid"]})",
        R"({"displayName": "x", "symbolIDs": [], "childCollectionUUIDs": [null]})",
    };
    for (const char *record : records) {
        SCOPED_TRACE(record);
        EXPECT_THROW(SymbolCollection<std::string>::fromJSON(nlohmann::json::parse(record)), CatalogueError);
    }
}

TEST(SymbolVariant, LocaleStringsAndVariantNames)
{
    SymbolVariant arabic = SymbolVariant::script({"Arabic", "ar"});
    EXPECT_EQ(arabic.localeString(), "ar");
    EXPECT_EQ(arabic.variantName("character"), "character.ar");
    EXPECT_EQ(SymbolVariant::rtlCustom().localeString(), "rtl");
    EXPECT_EQ(SymbolVariant::rtlCustom().variantName("bubble.left"), "bubble.left.rtl");
    EXPECT_EQ(SymbolVariant::rtlMirror().localeString(), std::nullopt);
    EXPECT_EQ(SymbolVariant::rtlMirror().variantName("arrow.right"), std::nullopt);
    EXPECT_EQ(SymbolVariant::Script::latin, (SymbolVariant::Script{"Latin", "la"}));

    auto scripts = SymbolVariant::Script::scriptsFromCSV("title,extension\r\nLatin,la\r\nArabic,ar\r\n,xx\r\nThai,\r\n");
    EXPECT_EQ(scripts, (std::vector<SymbolVariant::Script>{{"Latin", "la"}, {"Arabic", "ar"}}));
    EXPECT_TRUE(SymbolVariant::Script::scriptsFromCSV("\"broken").empty());
    // The fixed list always holds at least Latin.
    ASSERT_FALSE(SymbolVariant::Script::allCases().empty());
    EXPECT_EQ(SymbolVariant::Script::allCases().front(), SymbolVariant::Script::latin);
}

TEST(RepertoirePath, ValuesCompareAndHashByEveryPart)
{
    RepertoirePath<std::string> a{"person", {RepertoireBranch::enclosure("circle"), RepertoireBranch::badge("badge.plus")},
                                  {true, Locale{"ar"}, false}};
    RepertoirePath<std::string> b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<RepertoirePath<std::string>>()(a), std::hash<RepertoirePath<std::string>>()(b));
    b.branches.push_back(RepertoireBranch::slash());
    EXPECT_NE(a, b);
    RepertoirePath<std::string> c = a;
    c.leaf.locale.reset();
    EXPECT_NE(a, c);
    std::unordered_set<RepertoirePath<std::string>> set{a, b, c, a};
    EXPECT_EQ(set.size(), 3u);
}

TEST(SymbolCategory, ImagesOnlyInsideTheImagesFolder)
{
    TempFolder folder("category-images");
    std::ofstream(folder.path / "shapes.png") << "png";
    std::ofstream(folder.path / "shapes.inverted.png") << "png";
    fs::create_directories(folder.path / "sub");
    std::ofstream(folder.path / "sub" / "x.png") << "png";
    std::ofstream(folder.path.parent_path() / "outside-category.png") << "png";

    SymbolCategory shapes{{"shapes"}, "circle", "Shapes", folder.path};
    EXPECT_EQ(shapes.imagePath(false), folder.path / "shapes.png");
    EXPECT_EQ(shapes.imagePath(true), folder.path / "shapes.inverted.png");
    SymbolCategory objects{{"objects"}, "trash", "Objects", folder.path};
    EXPECT_EQ(objects.imagePath(false), std::nullopt);
    SymbolCategory noFolder{{"shapes"}, "circle", "Shapes", std::nullopt};
    EXPECT_EQ(noFolder.imagePath(false), std::nullopt);
    for (const char *key : {"../outside-category", "sub/x", "/etc/passwd", "..", ".hidden", ""}) {
        SCOPED_TRACE(key);
        SymbolCategory hostile{{key}, "", "", folder.path};
        EXPECT_EQ(hostile.imagePath(false), std::nullopt);
    }
    fs::remove(folder.path.parent_path() / "outside-category.png");
}

TEST(TessarySharedBundle, ResourceFolderFromTheBinaryLocation)
{
    TempFolder folder("bundle");
    fs::create_directories(folder.path / "Tessary.app/Contents/Resources/TessaryShared");
    fs::create_directories(folder.path / "Tessary.app/Contents/bin");
    fs::create_directories(folder.path / "build/TessaryShared");
    fs::create_directories(folder.path / "Other.app/Contents/bin");
    fs::path resources = folder.path / "Tessary.app/Contents/Resources/TessaryShared";

    EXPECT_EQ(Bundle::resourceFolder(folder.path / "Tessary.app/Contents/bin"), resources);
    EXPECT_EQ(Bundle::resourceFolder(folder.path / "build"), resources);              // bundle one folder up
    EXPECT_EQ(Bundle::resourceFolder(folder.path / "build/TessaryShared"), std::nullopt); // two folders up: too far
    fs::rename(folder.path / "Tessary.app", folder.path / "build/Tessary.app");
    EXPECT_EQ(Bundle::resourceFolder(folder.path / "build/TessaryShared"),
              folder.path / "build/Tessary.app/Contents/Resources/TessaryShared");
    // Inside another bundle only that bundle counts.
    EXPECT_EQ(Bundle::resourceFolder(folder.path / "Other.app/Contents/bin"), std::nullopt);
    EXPECT_TRUE(Bundle::codeLocation());
}
