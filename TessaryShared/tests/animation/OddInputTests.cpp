// Every effect against renderings it may meet from outside: no layers,
// negative or repeated motion groups, gaps, one layer, no second symbol.
#include "TessaryShared/animation/AppearAnimator.h"
#include "TessaryShared/animation/BounceAnimator.h"
#include "TessaryShared/animation/BreatheAnimator.h"
#include "TessaryShared/animation/DisappearAnimator.h"
#include "TessaryShared/animation/PulseAnimator.h"
#include "TessaryShared/animation/ReplaceAnimator.h"
#include "TessaryShared/animation/RotateAnimator.h"
#include "TessaryShared/animation/ScaleAnimator.h"
#include "TessaryShared/animation/VariableColorAnimator.h"
#include "TessaryShared/animation/WiggleAnimator.h"
#include "TessaryShared/tests/animation/EffectFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace TessaryShared;
using namespace TessaryShared::Fixtures;

namespace {

// Crosses the effects with their options and stores each one type-erased beside a name for failure
// traces. Per layer mode this gives ten direction-dependent variants (two directions, each with
// two bounces, appear, disappear and scale), two wiggles per wiggle direction, two rotations, one
// pulse, one breathe and three replaces. An effect added here is covered by the test below without
// further changes.
std::vector<std::pair<std::string, AnySymbolAnimator>> everyEffect()
{
    using Mode = SymbolAnimationLayerMode;
    using VC = VariableColorAnimator;
    std::vector<std::pair<std::string, AnySymbolAnimator>> effects;
    for (const Mode mode : {Mode::byLayer, Mode::wholeSymbol, Mode::individually}) {
        // The animator comes in by value, so setting the mode changes a copy and the caller's
        // object stays as it was. The lambda is generic because the effects have different types;
        // it needs just a layerMode member and erasedToAnySymbolAnimator from them. The mode's
        // number goes into the name, so a trace tells the three passes apart.
        auto add = [&](const std::string &name, auto animator) {
            animator.layerMode = mode;
            effects.emplace_back(name + " " + std::to_string(static_cast<int>(mode)),
                                 animator.erasedToAnySymbolAnimator());
        };
        for (const auto direction : {SymbolAnimationDirection::up, SymbolAnimationDirection::down}) {
            for (bool continuous : {false, true}) {
                BounceAnimator bounce(direction);
                bounce.isContinuous = continuous;
                add("bounce", bounce);
            }
            AppearAnimator appear;
            appear.direction = direction;
            add("appear", appear);
            DisappearAnimator disappear;
            disappear.direction = direction;
            add("disappear", disappear);
            ScaleAnimator scale;
            scale.direction = direction;
            add("scale", scale);
        }
        for (const auto direction : WiggleDirections::allCases)
            for (bool continuous : {false, true}) {
                WiggleAnimator wiggle;
                wiggle.wiggleDirection = direction;
                wiggle.customWiggleAngle = 33;
                wiggle.isContinuous = continuous;
                add("wiggle", wiggle);
            }
        for (bool loops : {false, true}) {
            RotateAnimator rotate;
            rotate.willLoop = loops;
            add("rotate", rotate);
        }
        add("pulse", PulseAnimator());
        BreatheAnimator breathe;
        breathe.pulses = true;
        add("breathe", breathe);
        for (const auto direction :
             {ReplaceAnimator::Direction::downUp, ReplaceAnimator::Direction::upUp, ReplaceAnimator::Direction::offUp})
        {
            // The animator has no second symbol and the test's context holds a single rendering,
            // so there is nothing to bring in.
            ReplaceAnimator replace(std::nullopt);
            replace.direction = direction;
            add("replace", replace);
        }
    }
    // These stay outside the mode loop because no layer mode is set on them. Two rules, two bounce
    // settings and two loop settings make eight variants.
    for (const auto rule : {VC::FillRule::cumulative, VC::FillRule::iterative})
        for (bool bounces : {false, true})
            for (bool loops : {false, true})
                effects.emplace_back("variable colour",
                                     VC(rule, bounces, VC::InactiveEffect::hide, loops).erasedToAnySymbolAnimator());
    return effects;
}

// One NaN or infinite coefficient can make transformed points non-finite, so all six are tested.
bool finite(const GkAffineTransform &m)
{
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

TEST(EffectInputTest, EveryAnswerStaysFiniteForOddMotionGroups)
{
    // With this preference the unbounced iterative variable colour takes its gapless path, which
    // runs without a spec and can last forever.
    UnifiedSymbolAnnotation gapless;
    gapless.variableColorGaplessLooping = true;
    const std::vector<std::vector<std::int64_t>> groupings{{}, {0}, {-3}, {-2, 0, 5}, {0, 0, 0}, {4, 9}, {7, -7}};
    int answers = 0;
    for (const auto &groups : groupings) {
        std::vector<EffectLayer> layers;
        // Three layers get thresholds 0, 0.5 and 0. A threshold of 0 is still present, unlike an
        // absent one. Even positions may pulse and only the first may rotate, so a symbol with
        // several layers mixes both kinds.
        for (std::size_t i = 0; i < groups.size(); ++i)
            layers.push_back({.motionGroup = groups[i],
                              .canPulse = i % 2 == 0,
                              .canRotate = i == 0,
                              .threshold = static_cast<float>(i % 2) * 0.5f});
        const SymbolRenderingInfo info = effectSymbol(layers, gapless);
        for (const auto &[name, animator] : everyEffect()) {
            SCOPED_TRACE(testing::Message() << name << " over " << groups.size() << " layers");
            const SymbolAnimation animation = animator.makeAnimation(contextOf(info));
            const double duration = animation.runtime.duration();
            // NaN would fail this comparison too; the next check names that case. Infinity passes
            // both, since looping effects may have no end.
            EXPECT_GE(duration, 0);
            EXPECT_FALSE(std::isnan(duration));
            // The list includes a time before the start, so negative time must give finite answers
            // as well.
            for (double t : {-1.0, 0.0, 0.1, 0.3, 0.7, 1.0, 2.0, 5.0}) {
                // Two of these requests point at nothing: a second symbol that the context lacks,
                // and drawing position 99 where the symbols have three layers at most.
                std::vector<LayerAnimationAdjustments::Request> requests{wholeRequest(info),
                                                                         wholeRequest(info, Request::SymbolKey::second),
                                                                         layerRequest(info, 0, 99)};
                for (std::size_t z = 0; z < groups.size(); ++z)
                    requests.push_back(layerRequest(info, groups[z], static_cast<std::int64_t>(z)));
                for (const auto &request : requests) {
                    const auto answer = animation.runtime.value(request, t);
                    // No answer is a valid result, for example for an absent symbol, so it is
                    // passed over here.
                    if (!answer)
                        continue;
                    ++answers;
                    if (answer->transform) {
                        EXPECT_TRUE(finite(*answer->transform)) << t;
                    }
                    if (answer->layeredOpacity) {
                        EXPECT_TRUE(std::isfinite(*answer->layeredOpacity)) << t;
                    }
                    if (answer->drawMode) {
                        EXPECT_TRUE(std::isfinite(answer->drawMode->amount)) << t;
                    }
                }
            }
        }
    }
    // Absent answers are skipped above, so without this count the test would also pass if no
    // effect ever answered.
    EXPECT_GT(answers, 1000) << "the effects answered at all";
}

} // namespace
