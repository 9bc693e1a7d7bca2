// Derived symbols and their treatments: names, default adjustments, control
// labels, drag conversion, the component list and the built-in table, and
// derived symbols with their override flags, edits (exact undo and save
// counts), resets, drags, lazy rebuilds, saving and reading back.
#include "CustomSymbolFixture.h"
#include "SymbolFixture.h"

#include "Tessary/symbols/SymbolComponentDescriptor.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <limits>

namespace {

using namespace Tessary;
using namespace CustomSymbolFixture;
using Positioning = DerivedSymbolAdjustments::Positioning;
using TessaryShared::HaldenScale;
using TessaryShared::HaldenWeight;
using TessaryShared::UnifiedLayerInfo;

// The one suffix fills both string arguments and also picks the enclosure by name; an ending of
// ".fill" makes it the filled kind. The border may stay null for tests of names, labels and
// defaults, but drag conversion measures it.
std::shared_ptr<SymbolEnclosure> enclosure(const std::string &suffix, std::shared_ptr<const TessaryShared::RenderableSymbol> border = nullptr)
{
    return std::make_shared<SymbolEnclosure>(suffix, std::move(border), suffix,
                                             TessaryShared::Enclosure::fromName(suffix), suffix.ends_with(".fill"));
}

TEST(DerivedSymbolTreatment, Names)
{
    const auto badge = std::make_shared<BadgeTreatment>("badge.plus", nullptr);
    // An enclosure drops a trailing "fill" from the base before adding its suffix, a slash moves
    // it behind "slash", and a badge keeps it. Only the last part of the name counts, so
    // "fill.star" stays whole. The base "fill" leaves nothing in front: the enclosure gives
    // ".circle" with its dot, while the slash gives "slash.fill" without one.
    const struct {
        std::shared_ptr<const DerivedSymbolTreatment> treatment;
        const char *base;
        const char *name;
    } cases[] = {
        {enclosure("circle"), "star.fill", "star.circle"},
        {enclosure("square.fill"), "star", "star.square.fill"},
        {enclosure("circle"), "fill", ".circle"},
        {enclosure("circle"), "fill.star", "fill.star.circle"},
        {std::make_shared<SlashTreatment>(), "bell.fill", "bell.slash.fill"},
        {std::make_shared<SlashTreatment>(), "bell", "bell.slash"},
        {std::make_shared<SlashTreatment>(), "fill", "slash.fill"},
        {std::make_shared<SlashTreatment>(), "", ".slash"},
        {badge, "folder.fill", "folder.fill.badge.plus"},
        {badge, "heart", "heart.badge.plus"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.treatment->makeDerivedSymbolName(c.base), c.name) << c.base;
}

TEST(DerivedSymbolTreatment, DefaultAdjustments)
{
    // An empty master in the defaults means that it has no value of its own and follows the
    // regular one.
    const std::optional<Positioning> none;
    // Only the two stack enclosures bring their own outer masters. Their second value, the y
    // offset, goes from 0.62 through 0.65 to 0.69 as the weight grows, and the third drops from
    // 0.5 to 0.4 at black only.
    const struct {
        std::shared_ptr<const DerivedSymbolTreatment> treatment;
        std::optional<Positioning> ultralight;
        Positioning regular;
        std::optional<Positioning> black;
    } cases[] = {
        {enclosure("square.stack.fill"), Positioning{0.5, 0.62, 0.5, 0}, {0.5, 0.65, 0.5, 0}, Positioning{0.5, 0.69, 0.4, 0}},
        {enclosure("rectangle.stack"), Positioning{0.5, 0.62, 0.5, 0}, {0.5, 0.65, 0.5, 0}, Positioning{0.5, 0.69, 0.4, 0}},
        {enclosure("bubble.left.fill"), none, {0.5, 0.42, 0.5, 0}, none},
        {enclosure("pentagon"), none, {0.5, 0.55, 0.5, 0}, none},
        {enclosure("triangle.fill"), none, {0.5, 0.62, 0.4, 0}, none},
        {enclosure("circle"), none, {0.5, 0.5, 0.5, 0}, none},
        {std::make_shared<SlashTreatment>(), none, {0.5, 0.5, 1.0, 0}, none},
        {std::make_shared<BadgeTreatment>("badge.plus", nullptr), none, {0.9, 0.9, 1.0, 0}, none},
    };
    for (const auto &c : cases) {
        // The same placeholder goes to each treatment, so the differences between rows come from
        // the treatment and not from the symbol.
        const DerivedSymbolAdjustments defaults = c.treatment->defaultAdjustments(TskSymbol::placeholder()->snapshot());
        EXPECT_EQ(defaults.ultralightPositioning, c.ultralight) << c.treatment->key();
        EXPECT_EQ(defaults.regularPositioning, c.regular) << c.treatment->key();
        EXPECT_EQ(defaults.blackPositioning, c.black) << c.treatment->key();
        EXPECT_EQ(defaults.multicolorColor, TessaryShared::ColorName::tintColor);
    }
}

TEST(DerivedSymbolTreatment, ControlLabels)
{
    using Key = DerivedSymbolControlsKey;
    const DerivedSymbolTreatment::ControlLabels enclosed = enclosure("circle")->localizedControlLabels();
    // The whole map is compared here, so a label added to enclosures fails this check until it is
    // listed. The slash and the badge below are checked only for chosen keys.
    EXPECT_EQ(enclosed, (DerivedSymbolTreatment::ControlLabels{{Key::title, "Enclosed Symbol"},
                                                              {Key::xOffset, "X Offset"},
                                                              {Key::yOffset, "Y Offset"},
                                                              {Key::scale, "Scale"},
                                                              {Key::weight, "Weight"},
                                                              {Key::multicolorColor, "Multicolor"}}));
    const auto slash = SlashTreatment().localizedControlLabels();
    EXPECT_EQ(slash.at(Key::title), "Slash");
    // The slash uses the scale key under another label, so code that looks for a length control
    // has to ask for Key::scale.
    EXPECT_EQ(slash.at(Key::scale), "Length");
    // A key that is absent from the map means that the treatment has no such control; the weight
    // is missing for the slash, the scale and the weight for the badge.
    EXPECT_FALSE(slash.contains(Key::weight));
    const auto badge = BadgeTreatment("badge", nullptr).localizedControlLabels();
    EXPECT_EQ(badge.at(Key::title), "Badge");
    EXPECT_FALSE(badge.contains(Key::scale));
    EXPECT_FALSE(badge.contains(Key::weight));
    // The answer depends on the key alone, since these badges are made with a null symbol.
    EXPECT_TRUE(BadgeTreatment("badge.wifi", nullptr).useBadgeVariableColorOrder());
    EXPECT_TRUE(BadgeTreatment("badge.waveform", nullptr).useBadgeVariableColorOrder());
    EXPECT_FALSE(BadgeTreatment("badge.plus", nullptr).useBadgeVariableColorOrder());
}

TEST(DerivedSymbolTreatment, DragConversionNeverGivesNonFiniteOffsets)
{
    auto manager = RecordingManager::make();
    const auto square = manager->drawn("square");
    const SymbolRenderingMetrics regular(HaldenWeight::regular, 100, HaldenScale::small);
    const auto path = square->symbolPath(regular);
    ASSERT_TRUE(path);
    // A slash turns a drag into a share of the base's own path: the width is divided by the
    // advance and the height by the cap height, both taken at the metrics of the drag. With an
    // advance of 100, a drag of 10 would give 0.1.
    const GkSize delta = SlashTreatment().adjustmentDelta({10, 20}, *square, regular);
    EXPECT_DOUBLE_EQ(delta.width, 10 / path->advance());
    EXPECT_DOUBLE_EQ(delta.height, 20 / path->capHeight());

    // An enclosure measures its border and not the base; here the same square serves as both. Only
    // the sign of the result is checked.
    const auto border = enclosure("circle", square)->adjustmentDelta({10, 20}, *square, regular);
    EXPECT_GT(border.width, 0);
    EXPECT_GT(border.height, 0);

    // No path, and a zero-size path (zero point size).
    const auto broken = manager->drawn("broken", "no template");
    // At zero point size the advance and the cap height are zero as well, so a plain division such
    // as 10 / 0 would give infinity.
    const SymbolRenderingMetrics zero(HaldenWeight::regular, 0, HaldenScale::small);
    // The two enclosure rows at regular size pass a base with a good path and still expect zero,
    // which shows that the border is what has to have a path.
    const struct {
        const char *what;
        GkSize delta;
    } cases[] = {
        {"slash without path", SlashTreatment().adjustmentDelta({10, 20}, *broken, regular)},
        {"badge without path", BadgeTreatment("badge", nullptr).adjustmentDelta({10, 20}, *broken, regular)},
        {"enclosure without border", enclosure("circle")->adjustmentDelta({10, 20}, *square, regular)},
        {"enclosure with empty border", enclosure("circle", broken)->adjustmentDelta({10, 20}, *square, regular)},
        {"slash at zero size", SlashTreatment().adjustmentDelta({10, 20}, *square, zero)},
        {"enclosure at zero size", enclosure("circle", square)->adjustmentDelta({10, 20}, *square, zero)},
    };
    // The fallback is exactly zero, so a drag that can't be converted leaves the positioning where
    // it was instead of putting an infinite or NaN offset into it.
    for (const auto &c : cases) {
        EXPECT_EQ(c.delta.width, 0) << c.what;
        EXPECT_EQ(c.delta.height, 0) << c.what;
    }
}

TEST(SymbolComponentDescriptor, OfferedComponentsInOrder)
{
    const auto &all = SymbolComponentDescriptor::allDescriptors();
    // Both calls must return the same object, so a reference to the list or to one of its entries
    // can be kept between calls.
    EXPECT_EQ(&all, &SymbolComponentDescriptor::allDescriptors());
    using Case = SymbolComponentDescriptor::Treatment::Case;
    std::vector<std::string> enclosures;
    std::size_t at = 0;
    // Walks the enclosures up to the first badge. Afterwards at is the index of that badge, and
    // the checks further down count from it.
    for (; at < all.size() && all[at].treatment.kind != Case::badge; ++at) {
        const auto &d = all[at];
        if (d.treatment.kind == Case::enclosure) {
            enclosures.push_back(d.key);
            EXPECT_EQ(d.key, d.treatment.enclosure.rawValue);
            EXPECT_TRUE(d.treatment.enclosure.showsInTessaryApp());
            // A filled version comes directly after its plain one under the same key with ".fill"
            // added, so "circle" is followed by "circle.fill" when the enclosure has one.
            if (d.treatment.enclosure.hasFilledVersion()) {
                // Has to stop the test here, because the next two lines index at + 1.
                ASSERT_LT(at + 1, all.size());
                EXPECT_EQ(all[at + 1].key, d.key + ".fill");
                EXPECT_EQ(all[at + 1].treatment, SymbolComponentDescriptor::Treatment::makeFilledEnclosure(d.treatment.enclosure));
            }
        } else {
            // Before the first badge only the two enclosure kinds may occur; a slash in between
            // would fail here.
            ASSERT_EQ(d.treatment.kind, Case::filledEnclosure) << d.key;
            EXPECT_EQ(all[at - 1].treatment.kind, Case::enclosure);
        }
    }
    // Counts plain enclosures only, as filled ones are not added to the list. A new enclosure
    // offered in the app changes this number.
    EXPECT_EQ(enclosures.size(), 22u);
    EXPECT_EQ(enclosures.front(), "circle");
    EXPECT_NE(std::find(enclosures.begin(), enclosures.end(), "rectangle.stack"), enclosures.end());
    EXPECT_EQ(std::find(enclosures.begin(), enclosures.end(), "diamond"), enclosures.end());

    const auto &badges = SymbolComponentDescriptor::badgeKeys();
    // The list is made of the enclosures, the badges and one slash, with nothing after it. This
    // must hold before the loop below may index at + i.
    ASSERT_EQ(all.size(), at + badges.size() + 1);
    for (std::size_t i = 0; i < badges.size(); ++i) {
        EXPECT_EQ(all[at + i].key, badges[i]);
        EXPECT_EQ(all[at + i].treatment.kind, Case::badge);
    }
    EXPECT_EQ(badges.front(), "badge");
    // Pins one place in the middle as well as both ends, so a badge inserted among the first
    // eleven is noticed.
    EXPECT_EQ(badges[11], "trianglebadge.exclamationmark");
    EXPECT_EQ(badges.back(), "badge.record");
    EXPECT_EQ(all.back().key, "slash");
}

TEST(SymbolComponentDescriptor, TreatmentEquality)
{
    using Treatment = SymbolComponentDescriptor::Treatment;
    // Equality covers the kind and, for enclosures, which enclosure it is. A plain circle and a
    // filled circle hold the same enclosure and still differ by kind.
    const TessaryShared::Enclosure circle("circle"), square("square");
    EXPECT_EQ(Treatment::badge(), Treatment::badge());
    EXPECT_EQ(Treatment::slash(), Treatment::slash());
    EXPECT_NE(Treatment::badge(), Treatment::slash());
    EXPECT_EQ(Treatment::makeEnclosure(circle), Treatment::makeEnclosure(circle));
    EXPECT_NE(Treatment::makeEnclosure(circle), Treatment::makeEnclosure(square));
    EXPECT_NE(Treatment::makeEnclosure(circle), Treatment::makeFilledEnclosure(circle));
    // The list always ends with the badges and the slash.
    const auto none = SymbolComponentDescriptor::descriptors({});
    // An empty list of enclosures leaves just the badges and one slash.
    EXPECT_EQ(none.size(), SymbolComponentDescriptor::badgeKeys().size() + 1);
    EXPECT_EQ(none.back().key, "slash");
}

TEST(DerivedSymbolTreatment, BuiltInTable)
{
    const auto table = makeBuiltInTreatments(SymbolFixture::font());
    // Every badge has its template in the resources.
    for (std::string_view key : SymbolComponentDescriptor::badgeKeys()) {
        ASSERT_TRUE(table.contains(std::string(key))) << key;
        // The table owns the treatment, so this raw pointer is valid as long as the table is. A
        // null result means that another kind of treatment sits under a badge's key.
        const auto *badge = dynamic_cast<const BadgeTreatment *>(table.at(std::string(key)).get());
        ASSERT_TRUE(badge) << key;
        EXPECT_TRUE(badge->badgeSymbol()) << key;
        EXPECT_EQ(badge->key(), key);
    }
    ASSERT_TRUE(table.contains("badge.gearshape.fill"));
    // Compares the pointers: both names lead to one shared treatment, whose key() is the name
    // without ".fill". A symbol made under the longer name is therefore recorded under the shorter
    // one.
    EXPECT_EQ(table.at("badge.gearshape.fill"), table.at("badge.gearshape"));
    EXPECT_EQ(table.at("badge.gearshape.fill")->key(), "badge.gearshape");
    EXPECT_EQ(table.at("slash")->key(), "slash");
    // Enclosures only where the font has the symbol.
    const auto &byName = SymbolFixture::font().allSymbolsByName();
    // Checks both directions: an enclosure whose symbol is in the font must be in the table, and
    // one whose symbol is not must be left out. Badges and the slash don't depend on a font symbol
    // and are skipped.
    for (const auto &d : SymbolComponentDescriptor::allDescriptors()) {
        if (d.treatment.kind == SymbolComponentDescriptor::Treatment::Case::badge || d.key == "slash")
            continue;
        EXPECT_EQ(table.contains(d.key), byName.contains(d.key)) << d.key;
    }
    EXPECT_FALSE(badgeTemplateData("badge.unknown"));
    // Made without a symbol argument, the badge reads its own template and throws when there is
    // none. With nullptr passed, as in the tests above, nothing is read and nothing is thrown.
    EXPECT_THROW(BadgeTreatment("badge.unknown"), BadgeTreatment::ReadingError);
}

// The badge templates of the resources bring only outlines; each badge gets
// layers for all of its subpaths, or the badged symbols would draw none of
// them: the largest erases the base around the badge, the platter draws, and
// a mark on the platter is cut out of it (white in multicolour).
TEST(DerivedSymbolTreatment, EveryBadgeDrawsAllItsSubpaths)
{
    using Mode = UnifiedLayerInfo::MonochromeMode;
    const auto table = makeBuiltInTreatments(SymbolFixture::font());
    const auto base = TessaryShared::SVGSymbol::fromSVGData(squareTemplate(60));
    for (std::string_view key : SymbolComponentDescriptor::badgeKeys()) {
        SCOPED_TRACE(std::string(key));
        const auto *treatment = dynamic_cast<const BadgeTreatment *>(table.at(std::string(key)).get());
        ASSERT_TRUE(treatment && treatment->badgeSymbol());
        const auto path = treatment->badgeSymbol()->symbolPath(TessaryShared::SymbolRenderingMetrics::defaultValue);
        ASSERT_TRUE(path);
        // The number of subpaths in the drawn path is the measure for the layers below, so a
        // changed template needs no new number here.
        const std::size_t count = TessaryShared::subpaths(path->path().get()).size();
        const auto annotation = treatment->badgeSymbol()->renderingAnnotation();
        ASSERT_TRUE(annotation);
        // A set, because a subpath may be in more than one layer and must still count once.
        std::set<std::int64_t> covered;
        // Reading a mode that no layer has gives 0 through operator[], so the checks below fail
        // with a message instead of throwing.
        std::map<Mode, int> modes;
        for (const auto &[id, layer] : annotation->layerTree.identifiedLayers()) {
            for (const auto index : layer.subpathIndices)
                covered.insert(index.rawValue);
            // A layer without a monochrome mode counts for the coverage above but for none of the
            // modes.
            if (layer.info.monochrome)
                ++modes[*layer.info.monochrome];
        }
        EXPECT_EQ(covered.size(), count) << "every subpath is in a layer";
        EXPECT_GE(modes[Mode::draw], 1) << "the platter draws";
        // A badge with a single subpath has only its platter, so no erasing layer is expected of
        // it.
        if (count > 1) {
            EXPECT_GE(modes[Mode::erase], 1) << "the margin and the mark erase";
        }

        // Placed on a base, the badge's subpaths come first and stay in its layers.
        const auto badged = treatment->makeTreatedSymbol(base, treatment->defaultAdjustments(*base));
        ASSERT_TRUE(badged);
        // The badge's layers are recognised by the tag "_badge"; layers without it belong to the
        // base and are passed over.
        std::set<std::int64_t> badgeLayers;
        for (const auto &[id, layer] : badged->annotation().layerTree.identifiedLayers())
            if (std::find(layer.info.tags.begin(), layer.info.tags.end(), "_badge") != layer.info.tags.end())
                for (const auto index : layer.subpathIndices)
                    badgeLayers.insert(index.rawValue);
        EXPECT_EQ(badgeLayers.size(), count);
        // The set is sorted, so rbegin() is the largest index. With three subpaths the set must
        // hold three indexes ending at 2, which leaves only 0, 1 and 2; if the base came first,
        // its subpaths would push them higher. The test for an empty set comes first because it
        // has no last element to read.
        EXPECT_TRUE(badgeLayers.empty() || *badgeLayers.rbegin() == std::int64_t(count) - 1);
    }
}

TEST(DerivedSymbolTreatment, TheWindowsTableIsMadeOnFirstUseAndLeavesOutBadgesThatDoNotRead)
{
    const struct {
        const char *what;
        std::optional<std::string> drawing;
    } cases[] = {
        {"no drawing", std::nullopt},
        {"not a drawing", "this is no drawing"},
        {"a drawing without a symbol", R"(<svg xmlns="http://www.w3.org/2000/svg"><g id="Notes"/></svg>)"},
    };
    for (const auto &c : cases) {
        ManagedUndo session;
        const auto base = session.manager->drawn("star.fill");
        int made = 0;
        // Setting the maker only stores it. The counter shows when, and how often, it really runs.
        session.manager->setDerivedSymbolTreatmentsMaker([&] {
            ++made;
            return makeBuiltInTreatments(SymbolFixture::font(), [&](const std::string &name) {
                // Only this one badge gets the bad drawing, the others read their real templates.
                // One badge that fails must not cost the rest of the table.
                return name == "badge.plus" ? c.drawing : badgeTemplateData(name);
            });
        });
        EXPECT_EQ(made, 0) << c.what << ": no badge is read before a treatment is used";

        // make() returns null when the treatment's key is not in the table. The first call of this
        // helper is also the first use of the table, so it sets off the maker.
        const auto derive = [&](const std::string &key) {
            DerivedSymbolInfo info;
            info.baseSymbol = base->uuid();
            info.treatment = key;
            return DerivedSymbol::make(Platform::Uuid::random(), base, info, session.manager);
        };
        EXPECT_FALSE(derive("badge.plus")) << c.what << ": a badge that does not read is not offered";
        EXPECT_TRUE(derive("badge.gearshape")) << c.what;
        // Reads through a const reference, so the look-ups also cover const access to the table
        // and can't change it.
        const CustomSymbolManager &reader = *session.manager;
        EXPECT_FALSE(reader.derivedSymbolTreatments().contains("badge.plus")) << c.what;
        EXPECT_TRUE(reader.derivedSymbolTreatments().contains("slash")) << c.what;
        EXPECT_EQ(made, 1) << c.what << ": the table is made once";

        // A table set directly replaces the one to be made.
        session.manager->setDerivedSymbolTreatmentsMaker([] { return DerivedSymbolTreatments{}; });
        session.manager->derivedSymbolTreatments()["slash"] = std::make_shared<SlashTreatment>();
        // The new maker returns an empty table, so a size of 1 means that the slash is the only
        // entry and nothing of the earlier table is left.
        EXPECT_EQ(session.manager->derivedSymbolTreatments().size(), 1u) << c.what;
    }
}

// --- Derived symbols --------------------------------------------------------------

struct DerivedSession : ManagedUndo {
    // The base class is constructed before this member, so manager is ready when the initializer
    // uses it.
    std::shared_ptr<DrawnSymbol> base = manager->drawn("star.fill");

    // Sets the treatments directly, with small square templates for the border and the badge, so
    // these tests depend neither on the font nor on the badge resources.
    DerivedSession()
    {
        auto &table = manager->derivedSymbolTreatments();
        table["slash"] = std::make_shared<SlashTreatment>();
        table["circle"] = enclosure("circle", manager->drawn("circle", squareTemplate(60)));
        auto badge = std::make_shared<BadgeTreatment>("badge.gearshape", manager->drawn("badge", squareTemplate(20)));
        table["badge.gearshape"] = badge;
        // The same object under both keys, as in the built-in table; the test of the recorded key
        // relies on this.
        table["badge.gearshape.fill"] = badge;
    }

    // Makes a symbol of the session's base and hands it to the manager's keep(). Without
    // adjustments it takes the treatment's defaults, which needs a key that is in the table, since
    // at() throws for a missing one. To test an unknown key, pass adjustments, and the result is
    // null.
    std::shared_ptr<DerivedSymbol> derived(const std::string &key, std::optional<DerivedSymbolAdjustments> adjustments = {})
    {
        DerivedSymbolInfo info;
        info.baseSymbol = base->uuid();
        info.treatment = key;
        if (adjustments)
            info.adjustments = *adjustments;
        else
            info.adjustments = manager->derivedSymbolTreatments().at(key)->defaultAdjustments(TreatableSymbol(base));
        auto symbol = DerivedSymbol::make(Platform::Uuid::random(), base, info, manager);
        // make() gives null for a treatment it doesn't find; only a real symbol is passed to
        // keep().
        if (symbol)
            manager->keep(symbol);
        return symbol;
    }
};

TEST(DerivedSymbol, CreationFromTheRecord)
{
    DerivedSession session;
    EXPECT_FALSE(session.derived("unknown", DerivedSymbolAdjustments{}));
    const auto slash = session.derived("slash");
    ASSERT_TRUE(slash);
    EXPECT_EQ(slash->name(), "star.slash.fill");
    EXPECT_FALSE(slash->overrideUltralightPositioning());
    // With the override off, the explicit ultralight value starts out equal to the regular one, so
    // turning the override on later does not make the master jump.
    EXPECT_EQ(slash->explicitUltralightPositioning(), slash->regularPositioning());
    // Making a symbol is neither a save nor an undo step. Tests that count writes can therefore
    // start from zero after derived().
    EXPECT_EQ(session.manager->writeCount(slash->uuid()), 0);
    EXPECT_FALSE(session.undo.canUndo());
    // The name is worked out when the symbol is made and then kept, so a new name for the base
    // does not reach it.
    session.base->setName("planet.fill");
    EXPECT_EQ(slash->name(), "star.slash.fill") << "named once";

    const auto gear = session.derived("badge.gearshape.fill");
    // The record gets the key of the treatment and not the name that was asked for, so both names
    // save the same package.
    ASSERT_TRUE(gear);
    EXPECT_EQ(std::get<CustomSymbolPackage::Derived>(gear->customSymbolPackage().content).info.treatment,
              "badge.gearshape");
}

TEST(DerivedSymbol, OuterMastersFollowRegularUntilOverridden)
{
    DerivedSession session;
    const auto slash = session.derived("slash");
    // Four different values, so two fields swapped by mistake would show.
    const Positioning moved{0.1, 0.2, 0.3, 0.4};
    // Without the override the new value is kept only as the explicit one: the effective position
    // still follows regular, and adjustments() leaves the black master out. Turning the flag on
    // below brings the kept value into use.
    slash->setBlackPositioning(moved);
    EXPECT_EQ(slash->blackPositioning(), slash->regularPositioning());
    EXPECT_EQ(slash->explicitBlackPositioning(), moved);
    EXPECT_FALSE(slash->adjustments().blackPositioning);
    slash->setOverrideBlackPositioning(true);
    EXPECT_EQ(slash->blackPositioning(), moved);
    EXPECT_EQ(slash->adjustments().blackPositioning, moved);
    // One write for the position and one for the flag. The first counts although it changed
    // nothing in adjustments().
    EXPECT_EQ(session.manager->writeCount(slash->uuid()), 2);
    EXPECT_EQ(undoSteps(session.undo), 2);

    // Undoing the flag restores it, and is itself undoable.
    session.undo.undo();
    EXPECT_FALSE(slash->overrideBlackPositioning());
    session.undo.redo();
    EXPECT_TRUE(slash->overrideBlackPositioning());
}

TEST(DerivedSymbol, DragsMoveOnlyTheMasterTheyName)
{
    // A drag acts on the master whose weight it names. Medium is no master, and an outer master
    // without its override has nothing of its own to move, so these drags do nothing at all and
    // don't fall through to regular. A drag that does move a master makes two writes and two undo
    // steps.
    const struct {
        const char *what;
        HaldenWeight weight;
        bool overrideBlack;
        int steps;
    } cases[] = {
        {"medium", HaldenWeight::medium, false, 0},
        {"black following regular", HaldenWeight::black, false, 0},
        {"ultralight following regular", HaldenWeight::ultralight, false, 0},
        {"regular", HaldenWeight::regular, false, 2},
        {"overridden black", HaldenWeight::black, true, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DerivedSession session;
        const auto slash = session.derived("slash");
        if (c.overrideBlack) {
            // Turning the override on is setup and must not count as an undo step. It is still
            // written, so the write count is compared with a baseline taken after it.
            slash->disableUndo();
            slash->setOverrideBlackPositioning(true);
            slash->enableUndo();
        }
        const int writesBefore = session.manager->writeCount(slash->uuid());
        const DerivedSymbolAdjustments before = slash->adjustments();
        const SymbolRenderingMetrics metrics(c.weight, 100, HaldenScale::small);
        slash->adjustTreatment({10, -5}, metrics);
        EXPECT_EQ(session.manager->writeCount(slash->uuid()) - writesBefore, c.steps);
        EXPECT_EQ(undoSteps(session.undo), c.steps);
        if (c.steps == 0) {
            EXPECT_EQ(slash->adjustments(), before);
            continue;
        }
        // The expected offsets use the base's path at the weight of the drag, since advance and
        // cap height can differ between weights.
        const auto path = session.base->symbolPath(metrics);
        ASSERT_TRUE(path);
        const Positioning &target = c.overrideBlack ? slash->explicitBlackPositioning() : slash->regularPositioning();
        // Both masters start at the slash's default of 0.5, because an overridden black begins
        // with the regular value. A drag of 10 adds 10 / advance to x, and one of -5 takes 5 /
        // capHeight from y.
        EXPECT_DOUBLE_EQ(target.xOffset, 0.5 + 10 / path->advance());
        EXPECT_DOUBLE_EQ(target.yOffset, 0.5 - 5 / path->capHeight());
    }
}

TEST(DerivedSymbol, EveryWriteIsUndoableAndSavedEvenWhenUnchanged)
{
    DerivedSession session;
    const auto circle = session.derived("circle");
    // Sets the value it already has. The setters don't compare old and new, so callers who want no
    // empty undo step have to check for themselves.
    circle->setRegularPositioning(circle->regularPositioning());
    circle->setMulticolorColorName(circle->multicolorColorName());
    EXPECT_EQ(session.manager->writeCount(circle->uuid()), 2);
    EXPECT_EQ(undoSteps(session.undo), 2);
}

TEST(DerivedSymbol, NonFinitePositioningsAreNeverStored)
{
    DerivedSession session;
    const auto slash = session.derived("slash");
    const DerivedSymbolAdjustments before = slash->adjustments();
    // Infinity and NaN are put into the first, second and fourth values in turn, through three
    // different setters. One bad value must make the setter refuse the whole positioning, the good
    // values with it.
    for (const double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        slash->setRegularPositioning({bad, 0.5, 1, 0});
        slash->setExplicitBlackPositioning({0.5, 0.5, 1, bad});
        slash->setUltralightPositioning({0.5, bad, 1, 0});
    }
    EXPECT_EQ(slash->adjustments(), before);
    // Checked apart from adjustments(), which leaves out the black master while its override is
    // off and so would not show a bad value kept there.
    EXPECT_EQ(slash->explicitBlackPositioning(), slash->regularPositioning());
    EXPECT_EQ(session.manager->writeCount(slash->uuid()), 0);
    EXPECT_FALSE(session.undo.canUndo());
}

TEST(DerivedSymbol, ResetsRestoreTheTreatmentsDefaults)
{
    DerivedSession session;
    const auto slash = session.derived("slash");
    const Positioning moved{0.1, 0.2, 0.3, 0.4};
    // Undo is off during the setup, so the undo steps counted later come from the reset alone.
    // Writes still happen and are taken out through the baseline.
    slash->disableUndo();
    slash->setOverrideUltralightPositioning(true);
    slash->setUltralightPositioning(moved);
    slash->setRegularPositioning(moved);
    slash->enableUndo();
    const int writes = session.manager->writeCount(slash->uuid());

    slash->resetUltralight();
    EXPECT_FALSE(slash->overrideUltralightPositioning());
    // Regular still holds the moved value at this point, so the reset takes the treatment's
    // default and not the current regular position. The slash has no ultralight default of its
    // own, and its regular default of {0.5, 0.5, 1.0, 0} is used.
    EXPECT_EQ(slash->explicitUltralightPositioning(), (Positioning{0.5, 0.5, 1.0, 0}));
    // One reset makes two writes and two undo steps, so a single undo does not take it back
    // completely.
    EXPECT_EQ(session.manager->writeCount(slash->uuid()) - writes, 2);
    EXPECT_EQ(undoSteps(session.undo), 2);
    slash->resetRegular();
    EXPECT_EQ(slash->regularPositioning(), (Positioning{0.5, 0.5, 1.0, 0}));
}

TEST(DerivedSymbol, BuildsLazilyAndRebuildsAfterEditsAndBaseChanges)
{
    DerivedSession session;
    const auto slash = session.derived("slash");
    // svgSymbol() only reports what has been built and doesn't build by itself. Asking for a path
    // is what starts the build.
    EXPECT_FALSE(slash->svgSymbol());
    ASSERT_TRUE(slash->symbolPath(SymbolRenderingMetrics::defaultValue));
    const auto built = slash->svgSymbol();
    ASSERT_TRUE(built);
    const auto tag = slash->cachedPathTag();
    // The tag comes from the hash of the built paths, so it changes with the outlines.
    EXPECT_EQ(tag, pathTag(customLayerPathHash(*built)));
    const auto annotation = slash->renderingAnnotation();
    ASSERT_TRUE(annotation);
    for (const auto &layer : annotation->layerTree.allLayers())
        EXPECT_EQ(layer.info.tags.back(), *tag);

    std::vector<Platform::Uuid> announced;
    const auto sink =
        session.manager->uuidWillChange().sink([&](const Platform::Uuid &uuid) { announced.push_back(uuid); });
    // A change of the base drops the derived symbol's build and announces the derived symbol's own
    // identifier, so those who show it know to ask again.
    session.base->setTemplateSVG(squareTemplate(30));
    EXPECT_FALSE(slash->svgSymbol());
    EXPECT_NE(std::find(announced.begin(), announced.end(), slash->uuid()), announced.end());
    // Asking for the outlines builds as symbolPath() does. The square is now 30 in size, so the
    // new tag must differ from the old one.
    slash->outlines();
    EXPECT_TRUE(slash->svgSymbol());
    EXPECT_NE(slash->cachedPathTag(), tag);

    // An edit of the adjustments drops the build as well, and the next request makes it again with
    // the new position.
    slash->setRegularPositioning({0.5, 0.5, 0.5, 0});
    EXPECT_FALSE(slash->svgSymbol());
}

TEST(DerivedSymbol, TreatmentsGetAMonochromeLayerWhenTheBaseHasNone)
{
    DerivedSession session;
    auto info = DrawnSymbolInfo::defaultInfo("colour");
    UnifiedLayerInfo multicolorOnly = UnifiedLayerInfo::defaultValue();
    // Leaves a layer without a monochrome mode, so the base has layers but none that draws in
    // monochrome.
    multicolorOnly.monochrome.reset();
    info.annotations.unifiedTree = UnifiedSymbolAnnotation::fromLegacyLayerSet(
        TessaryShared::LayerSet<UnifiedLayerInfo>({TessaryShared::Layer<UnifiedLayerInfo>(multicolorOnly, {0})}));
    const auto colour = DrawnSymbol::make(Platform::Uuid::random(), info, squareTemplate(), session.manager);
    const auto annotation = TreatableSymbol(colour).renderingAnnotation();
    ASSERT_TRUE(annotation);
    // The fallback takes the place of the base's layers: it is the only child of the root and has
    // a fixed identifier, so it can be recognised later.
    EXPECT_EQ(annotation->layerTree.tree.children(annotation->layerTree.rootID()),
              std::vector<std::string>{TreatableSymbol::monochromeFallbackLayerID});
    const auto layers = annotation->layerTree.allLayers();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].info.monochrome, UnifiedLayerInfo::MonochromeMode::draw);
    // The fallback covers the base's subpaths, here the single subpath 0, and carries no tags.
    EXPECT_EQ(layers[0].subpathIndices, (TessaryShared::SubpathIndexSet{0}));
    EXPECT_TRUE(layers[0].info.tags.empty());
    // A base with a monochrome layer is handed on as it is.
    info.annotations.unifiedTree = UnifiedSymbolAnnotation::fromLegacyLayerSet(TessaryShared::LayerSet<UnifiedLayerInfo>(
        {TessaryShared::Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), {0})}));
    const auto mono = DrawnSymbol::make(Platform::Uuid::random(), info, squareTemplate(), session.manager);
    // Equal to the base's own annotation, so no fallback is added next to a monochrome layer.
    EXPECT_EQ(TreatableSymbol(mono).renderingAnnotation(), mono->renderingAnnotation());
}

TEST(DerivedSymbol, PreviewsAndUnresolvableBasesAreNeverSaved)
{
    DerivedSession session;
    // An unknown treatment gives a null preview, so callers have to check the result.
    EXPECT_FALSE(session.manager->makeDerivedSymbolPreview(session.base, "unknown"));
    const auto preview = session.manager->makeDerivedSymbolPreview(session.base, "badge.gearshape.fill");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isPreview());
    EXPECT_EQ(preview->regularPositioning(), (Positioning{0.9, 0.9, 1.0, 0}));
    // A preview takes edits like any derived symbol and records them for undo; only the save is
    // left out.
    preview->setRegularPositioning({0.1, 0.1, 1, 0});
    EXPECT_EQ(session.manager->writeCount(preview->uuid()), 0);
    EXPECT_TRUE(session.undo.canUndo()) << "still undoable";

    DerivedSymbolInfo info;
    info.treatment = "slash";
    // The base is a symbol of the font and info.baseSymbol is never set, so a saved record could
    // not lead back to the base. The symbol can be made and edited, but its edits are not written.
    const auto ofSystem = DerivedSymbol::make(Platform::Uuid::random(), SymbolFixture::symbol("circle"), info,
                                              session.manager);
    ASSERT_TRUE(ofSystem);
    ofSystem->setRegularPositioning({0.2, 0.2, 1, 0});
    ofSystem->setRegularPositioning({0.3, 0.2, 1, 0});
    EXPECT_EQ(session.manager->writeCount(ofSystem->uuid()), 0);
}

TEST(DerivedSymbol, RefusesEditableTemplateExport)
{
    DerivedSession session;
    const auto circle = session.derived("circle");
    try {
        // Must throw; the line after it is reached only when the export was allowed. The same
        // symbol passes the check for a deliverable at the end of the test, so just the editable
        // template is refused.
        circle->checkEditableExport(AppAccessLevel::confidential);
        ADD_FAILURE() << "exported";
    } catch (const DerivedSymbol::DerivedSymbolEditableTemplateError &error) {
        EXPECT_EQ(error.symbol(), circle);
        // The error has no description, and the text for the user is in the recovery suggestion.
        // Code that shows only the description would show nothing.
        EXPECT_FALSE(error.errorDescription());
        EXPECT_EQ(error.recoverySuggestion(),
                  "Symbols created with symbol components can't be exported as editable templates.");
    }
    EXPECT_NO_THROW(circle->checkDeliverableExport(AppAccessLevel::public_));
}

TEST(DerivedSymbol, EditedSymbolsAreSavedAndReadBackEqual)
{
    for (const char *key : {"circle", "slash", "badge.gearshape"}) {
        SCOPED_TRACE(key);
        DerivedSession session;
        const auto derived = session.derived(key);
        ASSERT_TRUE(derived);
        // The override is on before the black position is set, so both are part of adjustments()
        // and of the saved record.
        derived->setOverrideBlackPositioning(true);
        derived->setExplicitBlackPositioning({0.25, 0.75, 0.5, 0.125});
        // Adds a quotient such as 3 / advance to an offset, which is seldom a short decimal, so
        // the comparison after reading back also needs the numbers saved in full precision.
        derived->adjustTreatment({3, 4}, SymbolRenderingMetrics(HaldenWeight::regular, 100, HaldenScale::small));
        derived->setMulticolorColorName(TessaryShared::ColorName("systemRedColor"));
        // Undo and redo end at the same state as before, and the queued package must match that
        // state and not one from in between.
        session.undo.undo();
        session.undo.redo();
        EXPECT_TRUE(derived->renderingAnnotation()) << "the treatment builds";

        const auto package = session.manager->queued.at(derived->uuid());
        EXPECT_EQ(package, derived->customSymbolPackage());
        // readBack() returns a more general type, and the cast gives null if the record came back
        // as another kind of symbol.
        const auto back = std::dynamic_pointer_cast<DerivedSymbol>(session.manager->readBack(derived->uuid()));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->adjustments(), derived->adjustments());
        EXPECT_EQ(back->treatment(), derived->treatment());
        // Compares pointers: the symbol read back has to find the session's own base again and not
        // a copy of it.
        EXPECT_EQ(back->baseSymbol(), session.base);
        EXPECT_EQ(back->name(), derived->name());
        // The master without an override has to come back empty. If its value were filled in when
        // saving or reading, it would no longer follow later changes of regular.
        EXPECT_FALSE(back->adjustments().ultralightPositioning) << "the ultralight master follows regular";
    }
}

} // namespace
