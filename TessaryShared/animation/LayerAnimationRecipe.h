// The tracks that animate one layer (or the whole symbol) and how they turn
// into that layer's adjustments at a time.
#pragma once

#include "TessaryShared/animation/LayerAnimationAdjustments.h"
#include "TessaryShared/animationvalues/PropertyAnimationRecipe.h"
#include "TessaryShared/generators/SlashComponent.h"
#include "VexillaLib/paths/Path.h"
#include "platform/geometry/GkPathPtr.h"

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace TessaryShared {

struct LayerAnimationRecipe {
    using Request = LayerAnimationAdjustments::Request;
    using DrawMode = SymbolRenderingInfo::Operation::DrawMode;

    // Which side of the slash line the mask hides.
    enum class SlashMaskMode { hideNorthwest, revealNorthwest };

    // A track of any mixable value whose blend is drawn as the outline that
    // replaces the layer's: a partly drawn stroke, an attached shape riding
    // on it. The value type stays open; the track keeps it for inspection.
    class OutlineTrack {
    public:
        // outline turns a blended value into the replacing outline.
        template <ValueAnimationMixable M, class Outline>
            requires std::is_invocable_r_v<Platform::GkPathPtr, const Outline &, const MixedValue<M> &>
        OutlineTrack(PropertyAnimationRecipe<M> recipe, Outline outline)
            : model_(std::make_shared<const Model<M, Outline>>(std::move(recipe), std::move(outline)))
        {
        }

        // A partly drawn outline: the blend's `path` clipped at its
        // `percentage`, from the end when `inverse`; the other subpaths are
        // dropped unless the blend carries `attachments`, which need them.
        template <ValueAnimationMixable M>
        static OutlineTrack drawPath(PropertyAnimationRecipe<M> recipe)
        {
            return OutlineTrack(std::move(recipe), [](const MixedValue<M> &blend) {
                return drawnOutline(blend.path, blend.percentage, blend.inverse, !carries(blend.attachments));
            });
        }
        // An attached shape: the blend's `attachmentPath` clipped at its
        // `percentage` (from the end when `inverse`), the other subpaths dropped.
        template <ValueAnimationMixable M>
        static OutlineTrack drawPathAttachment(PropertyAnimationRecipe<M> recipe)
        {
            return OutlineTrack(std::move(recipe), [](const MixedValue<M> &blend) {
                return drawnOutline(blend.attachmentPath, blend.percentage, blend.inverse, true);
            });
        }

        // The drawn part of a core path at a progress: keyframe set 0, round
        // caps; cut to the path's own fill when one of its subpaths carries no
        // keyframe (a hole the stroke would otherwise run across).
        static Platform::GkPathPtr drawnOutline(const VexillaLib::Path &path, double percentage, bool inverse,
                                                bool removeOtherSubpaths);

        double totalDuration() const { return model_->totalDuration(); }
        Platform::GkPathPtr outline(double t) const { return model_->outline(t); }
        // The same track starting seconds later (its first value held until then).
        OutlineTrack delayed(double seconds) const
        {
            OutlineTrack copy = *this;
            copy.model_ = model_->delayed(seconds);
            return copy;
        }
        // The track itself, when its values are of type M.
        template <class M>
        const PropertyAnimationRecipe<M> *recipe() const
        {
            const auto *typed = dynamic_cast<const Typed<M> *>(model_.get());
            return typed ? &typed->recipe : nullptr;
        }

    private:
        template <class List>
        static bool carries(const std::optional<List> &list) { return list && !list->empty(); }
        template <class List>
        static bool carries(const List &list) { return !list.empty(); }

        struct Concept {
            virtual ~Concept() = default;
            virtual double totalDuration() const = 0;
            virtual Platform::GkPathPtr outline(double t) const = 0;
            virtual std::shared_ptr<const Concept> delayed(double seconds) const = 0;
        };
        template <class M>
        struct Typed : Concept {
            explicit Typed(PropertyAnimationRecipe<M> recipe) : recipe(std::move(recipe)) {}
            PropertyAnimationRecipe<M> recipe;
            double totalDuration() const override { return recipe.totalDuration(); }
        };
        template <class M, class Outline>
        struct Model final : Typed<M> {
            Model(PropertyAnimationRecipe<M> recipe, Outline outline)
                : Typed<M>(std::move(recipe)), outline_(std::move(outline)) {}
            Outline outline_;
            Platform::GkPathPtr outline(double t) const override { return outline_(this->recipe.value(t)); }
            std::shared_ptr<const Concept> delayed(double seconds) const override
            {
                auto copy = std::make_shared<Model>(*this);
                auto &segments = copy->recipe.segments;
                segments.insert(segments.begin(), PropertyAnimationRecipe<M>::Segment::delay(seconds));
                return copy;
            }
        };

        std::shared_ptr<const Concept> model_;
    };

    // Tracks, all absent unless set; an absent track leaves its property alone.
    // The opacity factor.
    std::optional<PropertyAnimationRecipe<double>> opacity = std::nullopt;
    // A translation in units of the symbol's point size.
    std::optional<PropertyAnimationRecipe<GkSize>> offset = std::nullopt;
    // Radians about the rotation anchor, clockwise on screen.
    std::optional<PropertyAnimationRecipe<double>> rotation = std::nullopt;
    // A uniform factor about the centre of the metrics rectangle.
    std::optional<PropertyAnimationRecipe<double>> scale = std::nullopt;
    std::optional<PropertyAnimationRecipe<GkAffineTransform>> transform = std::nullopt;
    // Handed on unblended.
    std::optional<PropertyAnimationRecipe<DrawMode>> drawMode = std::nullopt;
    // A slash drawn as a stroked line replaces the outline.
    std::optional<PropertyAnimationRecipe<SlashComponent::Metrics>> slashMetrics = std::nullopt;
    std::optional<OutlineTrack> path = std::nullopt;
    std::optional<OutlineTrack> attachment = std::nullopt;
    // A mask on one side of the 45° line through the point.
    std::optional<std::pair<SlashMaskMode, PropertyAnimationRecipe<GkPoint>>> slashMask = std::nullopt;
    // Rotate about the annotation's rotation anchor instead of the centre.
    bool useCustomRotationAnchors = false;

    // Never absent; fields stay absent where no track applies. Only the first
    // of offset, scale, rotation and transform makes the transform; of the
    // outlines the attachment wins over the path, and that over the slash.
    LayerAnimationAdjustments adjustments(const Request &request, double t) const;
    // The longest present track; 0 without tracks.
    double maximumDuration() const;
};

} // namespace TessaryShared
