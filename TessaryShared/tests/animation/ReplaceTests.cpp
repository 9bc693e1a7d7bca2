/*
 * Checks the effect that swaps one symbol for another, first in the recipes it builds and then in
 * the finished animation. The recipe tests read start, length and end value straight from the
 * scale and opacity tracks of each motion group. The animation tests build an animator with the
 * replace helper, give it a context and ask its runtime for values at chosen times. The context
 * holds the outgoing rendering and, if there is one, the incoming one; requests reach them through
 * SymbolKey::first and SymbolKey::second.
 */
#include "TessaryShared/animation/ReplaceAnimator.h"
#include "TessaryShared/tests/animation/EffectFixtures.h"
#include "TessaryShared/tests/rendering/SymbolRenderingFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace TessaryShared;
using namespace TessaryShared::Fixtures;
using Direction = ReplaceAnimator::Direction;
using LayerMode = SymbolAnimationLayerMode;
using SymbolKey = LayerAnimationAdjustments::Request::SymbolKey;

namespace {

// In up-up the incoming groups wait this long, about 0.1667 s, before the lowest one starts.
constexpr double sixth = 1.0 / 6;

// When a track first leaves its initial value: the start of its first move.
double startOf(const PropertyAnimationRecipe<double> &track)
{
    // Adds up the holds before the first move. A track that moves at once gives 0, and one that
    // never moves gives its whole length, so a result equal to the total duration can mean that
    // there was no move.
    double t = 0;
    for (const auto &segment : track.segments) {
        if (std::holds_alternative<PropertyAnimationRecipe<double>::Segment::Animate>(segment.value))
            return t;
        t += segment.duration();
    }
    return t;
}

TEST(ReplaceLayeredRecipesTest, GroupsStaggerByTheirDistanceFromTheHighest)
{
    // The two symbols have different groups on purpose of the lookups: the outgoing tables are
    // keyed by 0, 2 and 5, the incoming ones by 0 and 1, and each side gets a stagger from its own
    // groups.
    const SymbolRenderingInfo spread = groupsSymbol({0, 2, 5});
    const SymbolRenderingInfo pair = groupsSymbol({0, 1});
    const auto context = contextOf(spread, pair);

    // Down-up: 0, 2, 5 has stagger 0.03; all outgoing groups arrive at 0.25 s.
    const auto [outgoing, incoming] = ReplaceAnimator::downUpLayeredRecipe(context, false);
    ASSERT_EQ(outgoing.size(), 3u);
    struct Case {
        std::int64_t group;
        double start;
    };
    // The start is the distance from group 5 times 0.03: (5 - 2) × 0.03 = 0.09 and (5 - 0) × 0.03
    // = 0.15. As all of them arrive together, group 0 has only 0.1 s left for its move while group
    // 5 has the full 0.25 s.
    for (const Case &c : {Case{5, 0}, Case{2, 0.09}, Case{0, 0.15}}) {
        SCOPED_TRACE(c.group);
        const auto &recipe = outgoing.at(c.group);
        EXPECT_NEAR(startOf(*recipe.scale), c.start, 1e-12);
        EXPECT_NEAR(recipe.scale->totalDuration(), 0.25, 1e-12);
        EXPECT_EQ(recipe.scale->lastValue(), 0.5);
        EXPECT_FALSE(recipe.opacity) << "the whole symbol carries the opacity";
    }
    // The incoming 0, 1 (stagger 0.05): all start at 0.25 s, the lowest done first.
    ASSERT_EQ(incoming.size(), 2u);
    EXPECT_NEAR(startOf(*incoming.at(0).scale), 0.25, 1e-12);
    // Here the stagger sits at the end of the move instead of its start: group 0 is one step below
    // the highest, so it is done at 0.5 - 0.05 = 0.45 s.
    EXPECT_NEAR(incoming.at(0).scale->totalDuration(), 0.45, 1e-12);
    EXPECT_NEAR(incoming.at(1).scale->totalDuration(), 0.5, 1e-12);

    // With the whole-symbol recipe each group carries the opacity switch.
    const auto [withOpacity, incomingWithOpacity] = ReplaceAnimator::downUpLayeredRecipe(context, true);
    // The whole-symbol builder returns the outgoing track first and the incoming one second. The
    // layered recipes must hold equal tracks, so that both routes switch the symbols at the same
    // moment.
    const auto switches = ReplaceAnimator::downUpWholeSymbolRecipe(context);
    EXPECT_EQ(*withOpacity.at(2).opacity, switches.first);
    EXPECT_EQ(*incomingWithOpacity.at(1).opacity, switches.second);
    // The switch time itself still belongs to the outgoing symbol: it is opaque at exactly 0.25 s
    // and gone at 0.26 s, when the incoming one is already opaque.
    EXPECT_EQ(switches.first.value(0.25), 1);
    EXPECT_EQ(switches.first.value(0.26), 0);
    EXPECT_EQ(switches.second.value(0.26), 1);

    // Up-up: the incoming group 0 starts at 1/6 s, group 1 0.05 s later; both end at 0.5 s.
    const auto [grown, arriving] = ReplaceAnimator::upUpLayeredRecipe(context);
    EXPECT_NEAR(startOf(*arriving.at(0).opacity), sixth, 1e-12);
    EXPECT_NEAR(startOf(*arriving.at(1).scale), sixth + 0.05, 1e-12);
    EXPECT_NEAR(arriving.at(1).scale->totalDuration(), 0.5, 1e-12);
    // The incoming scale starts at 0.4 and holds that value during the wait, about 0.2167 s for
    // group 1.
    EXPECT_EQ(arriving.at(1).scale->initialValue, 0.4);
    // The lowest outgoing group (0.15 s of stagger, a move of 0.1 s) keeps
    // growing to 1.625 at 0.25 s.
    EXPECT_NEAR(grown.at(0).scale->lastValue(), 1.625, 1e-12);
    EXPECT_NEAR(grown.at(0).scale->totalDuration(), 0.25, 1e-12);
    // Group 5 has no stagger, so it spends the full 0.25 s on growing from 1 to 1.25. The lowest
    // group grows by the same 0.25 in 0.1 s and keeps that pace for 0.25 s, which gives 1 + 0.25 ×
    // 2.5 = 1.625.
    EXPECT_NEAR(grown.at(5).scale->lastValue(), 1.25, 1e-12);

    // Off-up: the outgoing groups vanish at once; the incoming ones grow by 0.25 s.
    const auto [gone, grownIn] = ReplaceAnimator::offUpLayeredRecipe(context);
    // Sampled just after 0, because the drop happens at the very start and the value at 0 itself
    // is left open.
    EXPECT_EQ(gone.at(2).opacity->value(0.001), 0);
    EXPECT_NEAR(grownIn.at(1).scale->totalDuration(), 0.25, 1e-12);
    // Group 0 is one step of 0.05 s below the highest incoming group, so it finishes at 0.25 -
    // 0.05 = 0.2 s.
    EXPECT_NEAR(grownIn.at(0).opacity->totalDuration(), 0.2, 1e-12);
}

TEST(ReplaceLayeredRecipesTest, StaggersStayWithinTheirBoundsForAnyGroups)
{
    struct Case {
        std::string name;
        std::vector<std::int64_t> groups;
        double stagger; // per step below the highest group
    };
    // The expected staggers fit the smaller of 0.05 and 0.15 divided by the span from lowest to
    // highest group. Seven groups span 6, which gives 0.15 / 6 = 0.025; the groups -4 and -1 span
    // 3, which gives 0.05. The lowest group is therefore never more than 0.15 s behind in these
    // cases.
    const Case cases[] = {
        {"one group", {0}, 0.05},
        {"up to three groups", {0, 1, 2, 3}, 0.05},
        {"seven groups", {0, 1, 2, 3, 4, 5, 6}, 0.025},
        {"negative groups", {-4, -1}, 0.05},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SymbolRenderingInfo info = groupsSymbol(c.groups);
        // The same rendering serves as both symbols, so the incoming tables have the same keys and
        // at(group) below finds an entry on either side.
        const auto context = contextOf(info, info);
        const auto [first, second] = ReplaceAnimator::downUpLayeredRecipe(context, false);
        // The last entry is the highest group only because the cases list their groups in
        // ascending order; a new case has to do the same.
        const std::int64_t highest = c.groups.back();
        for (const std::int64_t group : c.groups) {
            // For group -4 with -1 as the highest this is (-1 + 4) × 0.05 = 0.15 s: the distance
            // counts, not the sign of the numbers.
            const double shift = static_cast<double>(highest - group) * c.stagger;
            EXPECT_NEAR(startOf(*first.at(group).scale), shift, 1e-12) << group;
            // The initializer list keeps both pairs of tables alive for the whole loop, so the
            // pointers taken to them in the inner loop stay valid.
            for (const auto &recipes :
                 {ReplaceAnimator::upUpLayeredRecipe(context), ReplaceAnimator::offUpLayeredRecipe(context)})
                for (const auto *table : {&recipes.first, &recipes.second})
                    for (double t : {0.0, 0.1, 0.2, 0.3, 0.5}) {
                        const auto adjustments = table->at(group).adjustments(layerRequest(info, group, 0), t);
                        if (adjustments.transform) {
                            EXPECT_TRUE(std::isfinite(scaleOf(adjustments)));
                        }
                    }
        }
    }

    // Without a second rendering the incoming tables are empty.
    const SymbolRenderingInfo info = groupsSymbol({0, 1});
    const auto alone = contextOf(info);
    EXPECT_TRUE(ReplaceAnimator::downUpLayeredRecipe(alone, true).second.empty());
    EXPECT_TRUE(ReplaceAnimator::upUpLayeredRecipe(alone).second.empty());
    EXPECT_TRUE(ReplaceAnimator::offUpLayeredRecipe(alone).second.empty());
    EXPECT_EQ(ReplaceAnimator::offUpLayeredRecipe(alone).first.size(), 2u);
}

// The animator itself gets no second symbol. In these tests the incoming symbol reaches it through
// the context, so one animator can be run with or without it.
ReplaceAnimator replace(Direction direction, LayerMode mode)
{
    ReplaceAnimator animator(std::nullopt);
    animator.direction = direction;
    animator.layerMode = mode;
    return animator;
}

TEST(ReplaceAnimatorTest, WholeSymbolSpecsSwapTheSymbolsInOneSecond)
{
    const SymbolRenderingInfo outgoing = groupsSymbol({0, 1});
    const SymbolRenderingInfo incoming = groupsSymbol({0});
    struct Case {
        std::string name;
        Direction direction;
        SymbolKey symbol;
        double t, opacity, scale; // scale NaN: not checked
    };
    // The down-up rows at 0.25 s and 0.3 s lie on either side of the opacity switch. The up-up
    // rows show the overlap instead: the outgoing symbol has faded out by 0.25 s, while the
    // incoming one has been under way since about 0.1667 s.
    const Case cases[] = {
        {"down-up: outgoing shrunk", Direction::downUp, SymbolKey::first, 0.25, 1, 0.5},
        {"down-up: outgoing off after 0.25 s", Direction::downUp, SymbolKey::first, 0.3, 0, 0.5},
        {"down-up: incoming on after 0.25 s", Direction::downUp, SymbolKey::second, 0.3, 1, std::nan("")},
        {"down-up: incoming grown", Direction::downUp, SymbolKey::second, 0.5, 1, 1},
        {"up-up: outgoing grown and faded", Direction::upUp, SymbolKey::first, 0.25, 0, 1.25},
        {"up-up: incoming waits 0.1667 s", Direction::upUp, SymbolKey::second, 0.1667, 0, 0.4},
        {"up-up: incoming in place", Direction::upUp, SymbolKey::second, 0.5, 1, 1},
        {"off-up: outgoing off at once", Direction::offUp, SymbolKey::first, 0.001, 0, std::nan("")},
        {"off-up: incoming in place", Direction::offUp, SymbolKey::second, 0.25, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SymbolAnimation animation =
            replace(c.direction, LayerMode::wholeSymbol).makeAnimation(contextOf(outgoing, incoming));
        // The request has to be built from the rendering that its symbol key names.
        const SymbolRenderingInfo &info = c.symbol == SymbolKey::first ? outgoing : incoming;
        const auto answer = ask(animation, info, std::nullopt, c.t, c.symbol);
        EXPECT_NEAR(opacityOf(answer), c.opacity, 1e-9);
        // NaN never compares equal, not even to itself, so the marker needs isnan.
        if (!std::isnan(c.scale)) {
            EXPECT_NEAR(scaleOf(answer), c.scale, 1e-9);
        }
        // Group 0 exists in both symbols, so a missing answer shows that there are no layer
        // recipes and not that the group is unknown.
        EXPECT_FALSE(ask(animation, info, 0, c.t, c.symbol)) << "no layer recipes";
        // The last sampled change is complete at 0.5 s, yet the length is 1 s in all three
        // directions.
        EXPECT_EQ(animation.runtime.duration(), 1.0);
    }

    // Missing the incoming rendering, the outgoing symbol still goes.
    const SymbolAnimation alone = replace(Direction::upUp, LayerMode::wholeSymbol).makeAnimation(contextOf(outgoing));
    EXPECT_NEAR(opacityOf(ask(alone, outgoing, std::nullopt, 0.25)), 0, 1e-9);
    EXPECT_EQ(alone.runtime.duration(), 1.0);
}

TEST(ReplaceAnimatorTest, LayeredSpecsAnimateGroupsAndIndividuallyMatchesByLayer)
{
    const SymbolRenderingInfo outgoing = groupsSymbol({0, 1, 2});
    const SymbolRenderingInfo incoming = groupsSymbol({0, 2, 5});
    // Groups 0 and 2 occur in both symbols, which is why the comparison below asks for them.
    // Groups 1 and 5 belong to one symbol each.
    const auto context = contextOf(outgoing, incoming);
    for (const Direction direction : {Direction::downUp, Direction::upUp, Direction::offUp}) {
        SCOPED_TRACE(static_cast<int>(direction));
        const SymbolAnimation byLayer = replace(direction, LayerMode::byLayer).makeAnimation(context);
        const SymbolAnimation individually = replace(direction, LayerMode::individually).makeAnimation(context);
        EXPECT_EQ(byLayer.runtime.duration(), 1.0);
        EXPECT_EQ(byLayer.visualizable->timingCurves, ReplaceAnimator::timingCurves(direction));
        EXPECT_EQ(byLayer.options, SymbolAnimationOptions{});
        // Scale and opacity, each when present.
        auto read = [](const std::optional<LayerAnimationAdjustments> &answer) {
            // Keeping both values optional makes an absent value differ from a present one, so the
            // comparison also notices when only one of the two modes answers.
            std::optional<double> scale, opacity;
            if (answer && answer->transform)
                scale = answer->transform->a;
            if (answer)
                opacity = answer->layeredOpacity;
            return std::pair(scale, opacity);
        };
        for (double t : {0.0, 0.1, 0.2, 0.3, 0.4, 0.6})
            for (const std::int64_t group : {0, 2}) {
                // Exact equality is wanted here: both modes should run the same recipes, so even
                // the last bit has to agree.
                EXPECT_EQ(read(ask(byLayer, incoming, group, t, SymbolKey::second)),
                          read(ask(individually, incoming, group, t, SymbolKey::second)));
                EXPECT_EQ(read(ask(byLayer, outgoing, group, t)), read(ask(individually, outgoing, group, t)));
                EXPECT_EQ(read(ask(byLayer, outgoing, std::nullopt, t)),
                          read(ask(individually, outgoing, std::nullopt, t)));
            }
    }

    // Down-up switches the whole symbols' opacity and scales the groups.
    const SymbolAnimation downUp = replace(Direction::downUp, LayerMode::byLayer).makeAnimation(context);
    EXPECT_NEAR(opacityOf(ask(downUp, outgoing, std::nullopt, 0.3)), 0, 1e-9);
    EXPECT_NEAR(opacityOf(ask(downUp, incoming, std::nullopt, 0.3, SymbolKey::second)), 1, 1e-9);
    EXPECT_NEAR(scaleOf(ask(downUp, outgoing, 2, 0.25)), 0.5, 1e-9);
    // The incoming groups 0, 2 and 5 have stagger 0.03, so group 0 is done at 0.5 - 5 × 0.03 =
    // 0.35 s and rests at full size by 0.4 s.
    EXPECT_NEAR(scaleOf(ask(downUp, incoming, 0, 0.4, SymbolKey::second)), 1, 1e-9);

    // Off-up hides the whole outgoing symbol at once and animates only the incoming groups.
    const SymbolAnimation offUp = replace(Direction::offUp, LayerMode::byLayer).makeAnimation(context);
    EXPECT_NEAR(opacityOf(ask(offUp, outgoing, std::nullopt, 0.001)), 0, 1e-9);
    // Both symbols answer on one level only: the outgoing one as a whole, the incoming one by
    // group. A request on the other level gets nothing.
    EXPECT_FALSE(ask(offUp, outgoing, 0, 0.1));
    EXPECT_FALSE(ask(offUp, incoming, std::nullopt, 0.1, SymbolKey::second));
    // Group 5 is the highest and so the last to finish, at 0.25 s.
    EXPECT_NEAR(scaleOf(ask(offUp, incoming, 5, 0.25, SymbolKey::second)), 1, 1e-9);
}

TEST(ReplaceAnimatorTest, CarriesItsSecondSymbolThroughErasure)
{
    const ReplaceAnimator defaults(std::nullopt);
    EXPECT_EQ(defaults.layerMode, LayerMode::wholeSymbol);
    EXPECT_EQ(defaults.direction, Direction::upUp);
    EXPECT_FALSE(defaults.erasedToAnySymbolAnimator().secondSymbol());

    // The snapshot carries an annotation, which shows below whether the symbol comes through
    // erasure with its annotation still attached.
    const ReplaceAnimator swapping(annotatedSquares().snapshot());
    const AnySymbolAnimator erased = swapping.erasedToAnySymbolAnimator();
    // This has to stop the test on failure, because the next line dereferences the symbol.
    ASSERT_TRUE(erased.secondSymbol());
    EXPECT_TRUE(erased.secondSymbol()->renderingAnnotation().has_value());
    EXPECT_EQ(ReplaceAnimator::timingCurves(Direction::upUp).count("T1/2"), 1u);
    EXPECT_EQ(ReplaceAnimator::timingCurves(Direction::offUp).count("T4"), 1u);
}

} // namespace
