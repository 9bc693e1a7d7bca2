/*
 * Finds the path vertices and the rotation anchor that the overlays show, writes anchor changes
 * back to the symbol with undo steps, and times previewed animations. An anchor change passes
 * through a RotationAnchorBinding, which normalises the point, and then writeAnchor, which stores
 * it with undo registration off. editRotationPoint and resetAnchor register the undo step
 * themselves; a series of setRotationPoint calls needs registerRotationAnchorUndo after the last
 * one. In each case the old anchor has to be read before the first write, because the step is
 * built from it. Animation requests end in a single-shot timer that switches isAnimating off
 * again.
 */
#include "TessaryShared/overlays/SymbolOverlayViewModel.h"

#include "platform/geometry/GkPathPtr.h"
#include "platform/support/Log.h"

#include <QTimer>

#include <cmath>
#include <limits>

namespace TessaryShared {

namespace {

const Platform::Logger &renderingLog()
{
    static const Platform::Logger logger("com.orthane.Tessary", "rendering");
    return logger;
}

// The weights for which storedAnchor gives a value. For any other weight editRotationPoint and
// resetAnchor stop before they write, and no undo step is registered.
bool isMaster(HaldenWeight weight)
{
    return weight == HaldenWeight::ultralight || weight == HaldenWeight::regular || weight == HaldenWeight::black;
}

// Writes one master's anchor; false when the annotation refuses the point.
// The symbol's own undo registration for the write is kept off: the model
// registers the one step of a change itself.
bool writeAnchor(AnnotationAccess &access, HaldenWeight weight, GkPoint normalized, Platform::UndoManager *undoManager)
{
    // The change is made on a local annotation first, so a refused point returns before the symbol
    // is written or undo registration is touched.
    UnifiedSymbolAnnotation annotation = access.annotation();
    if (!annotation.setNormalizedRotationAnchorPoint(normalized, weight))
        return false;
    // Pairs each disable with one enable through scope, so registration comes back on however the
    // write ends. It is on again by the time writeAnchor returns, which registerRestoringStep
    // relies on when it registers its step straight afterwards. A null manager makes both ends do
    // nothing.
    struct RegistrationPause {
        Platform::UndoManager *manager;
        explicit RegistrationPause(Platform::UndoManager *m) : manager(m)
        {
            if (manager)
                manager->disableUndoRegistration();
        }
        ~RegistrationPause()
        {
            if (manager)
                manager->enableUndoRegistration();
        }
    } pause(undoManager);
    access.setAnnotation(std::move(annotation));
    return true;
}

std::optional<GkPoint> storedAnchor(const AnnotationAccess &access, HaldenWeight weight)
{
    if (!isMaster(weight))
        return std::nullopt;
    return access.annotation().normalizedRotationAnchorPoint(weight);
}

// An undo step that writes `value` as the weight's anchor. Its target is the
// symbol, so the step lives as long as the symbol's other undo steps, also
// after the canvas that made it is gone; it runs inside the manager's undo
// or redo, so the manager is there to take the step that reverses it.
void registerRestoringStep(HaldenWeight weight, GkPoint value, const std::weak_ptr<AnnotationAccess> &access,
                           Platform::UndoManager *undoManager)
{
    // The lock is needed only to name the target of the step. The closure keeps the weak pointer,
    // so it does not itself keep the symbol alive.
    const std::shared_ptr<AnnotationAccess> symbol = access.lock();
    if (!symbol)
        return;
    undoManager->registerUndo(symbol, [weight, value, access, undoManager](AnnotationAccess &target) {
        // Read before the write, since this value becomes the reverse step. If the anchor went
        // from (0.5, 0.5) to (0.2, 0.7), undo writes (0.5, 0.5) and registers a step with (0.2,
        // 0.7); redo writes that and registers (0.5, 0.5) again. If the write is refused, the
        // chain ends here.
        const std::optional<GkPoint> replaced = storedAnchor(target, weight);
        if (replaced && writeAnchor(target, weight, value, undoManager))
            registerRestoringStep(weight, *replaced, access, undoManager);
    });
}

// QTimer counts whole milliseconds in an int.
constexpr double longestTimerSeconds = std::numeric_limits<int>::max() / 1000.0;

} // namespace

std::optional<SymbolPath> renderedSymbolPath(const SymbolRenderingMetrics &metrics,
                                             const RenderableSymbol &renderableSymbol)
{
    // Every renderer draws the symbol's path at the metrics and renders
    // nothing for a symbol without an annotation; only the outline is needed
    // here, so the layers are not built.
    if (!renderableSymbol.renderingAnnotation())
        return std::nullopt;
    return renderableSymbol.symbolPath(metrics);
}

// The point is in symbol coordinates and is normalised against the path held since the binding was
// made. The binding's own normalized_ stays as it was, so get() still gives the old anchor after a
// successful set; make a new binding to read the new one.
bool RotationAnchorBinding::set(GkPoint point, Platform::UndoManager *undoManager) const
{
    const std::optional<GkPoint> normalized = symbolPath_.normalize(point);
    return normalized && writeAnchor(document_.annotationAccess(), weight_, *normalized, undoManager);
}

// A null draw model is replaced by a default one, so drawModel() can dereference the pointer
// without a check.
SymbolOverlayViewModel::SymbolOverlayViewModel(std::shared_ptr<const DrawModel> drawModel)
    : drawModel_(drawModel ? std::move(drawModel) : std::make_shared<const DrawModel>())
{
}

SymbolOverlayViewModel::~SymbolOverlayViewModel() = default;

std::shared_ptr<SymbolOverlayViewModel> SymbolOverlayViewModel::make(std::shared_ptr<const DrawModel> drawModel)
{
    // The constructor is private, so std::make_shared cannot reach it. The subscription is made
    // here and not in the constructor because it needs a weak pointer to the model, which exists
    // only once a shared_ptr owns it. A strong pointer would form a cycle, as the model keeps the
    // subscription in cancellables_.
    std::shared_ptr<SymbolOverlayViewModel> model(new SymbolOverlayViewModel(std::move(drawModel)));
    model->cancellables_.push_back(
        model->showRotationAnchors.publisher().sink(std::weak_ptr<SymbolOverlayViewModel>(model),
                                                    [](SymbolOverlayViewModel &self, bool shown) {
                                                        if (shown)
                                                            self.shouldAnimateInLayoutGuides.set(false);
                                                    }));
    return model;
}

// --- Path vertices ----------------------------------------------------------

std::vector<GkPoint> SymbolOverlayViewModel::pathVertices(GkPathRef path)
{
    std::vector<GkPoint> vertices;
    vertices.reserve(GkPathGetElementCount(path));
    // An element lists its control points first and its end point last, so a cubic with three
    // points gives points[2] and a line with one gives points[0]. A close has no points and is
    // skipped; without the check the index would be -1.
    Platform::forEachElement(path, [&](const GkPathElement &element) {
        const int count = Platform::pointCount(element.type);
        if (count > 0)
            vertices.push_back(element.points[count - 1]);
    });
    return vertices;
}

std::vector<GkPoint> SymbolOverlayViewModel::pathVertices(const SymbolRenderingMetrics &metrics,
                                                          const RenderingModel &,
                                                          const RenderableSymbol &renderableSymbol) const
{
    const std::optional<SymbolPath> path = renderedSymbolPath(metrics, renderableSymbol);
    return path ? pathVertices(path->path().get()) : std::vector<GkPoint>();
}

std::optional<std::int64_t> SymbolOverlayViewModel::vertexLabelToShow(std::span<const GkPoint> vertices,
                                                                      bool showPathVertices) const
{
    // The selection is stored apart from the path and can outlast it, so its index is checked
    // against the current list. With four vertices, 3 is returned and 4 gives none. The size is
    // cast to the signed type so that the comparison does not mix signedness.
    const auto &selected = selectedVertexIndex.get();
    if (!showPathVertices || !selected || selected->rawValue < 0 ||
        selected->rawValue >= static_cast<std::int64_t>(vertices.size()))
        return std::nullopt;
    return selected->rawValue;
}

// --- Rotation anchor --------------------------------------------------------

std::optional<RotationAnchorBinding> SymbolOverlayViewModel::rotationAnchorBinding(
    const SymbolRenderingMetrics &metrics, const OverlayDocument &document, const RenderingModel &) const
{
    std::optional<SymbolPath> path = renderedSymbolPath(metrics, document.renderable());
    if (!path) {
        renderingLog().debug("Cannot construct metricsRect, rotationAnchorBinding is nil.");
        return std::nullopt;
    }
    const std::optional<UnifiedSymbolAnnotation> annotation = document.renderable().renderingAnnotation();
    // Only the anchor of exactly this weight is asked for. The path was found above, so the usual
    // reason for none here is the weight and not the rendering.
    const std::optional<GkPoint> normalized =
        annotation ? annotation->normalizedRotationAnchorPoint(metrics.weight) : std::nullopt;
    if (!normalized) {
        renderingLog().debug("Cannot construct normalizedPoint, rotationAnchorBinding is nil.");
        return std::nullopt;
    }
    return RotationAnchorBinding(document, std::move(*path), metrics.weight, *normalized);
}

bool SymbolOverlayViewModel::setRotationPoint(const SymbolRenderingMetrics &metrics, GkPoint point,
                                              const OverlayDocument &document, const RenderingModel &renderingModel,
                                              Platform::UndoManager *undoManager)
{
    const auto binding = rotationAnchorBinding(metrics, document, renderingModel);
    return binding && binding->set(point, undoManager);
}

bool SymbolOverlayViewModel::editRotationPoint(const SymbolRenderingMetrics &metrics, GkPoint point,
                                               const OverlayDocument &document, const RenderingModel &renderingModel,
                                               Platform::UndoManager *undoManager)
{
    // Taken before setRotationPoint overwrites it. With no stored anchor for the weight, the
    // condition below ends before anything is written.
    const std::optional<GkPoint> before = storedRotationAnchor(metrics, document);
    if (!before || !setRotationPoint(metrics, point, document, renderingModel, undoManager))
        return false;
    // Registers nothing when the manager is null or the anchor ended where it began; the edit
    // still counts as stored and returns true.
    registerRotationAnchorUndo(metrics, *before, document, undoManager);
    return true;
}

std::optional<GkPoint> SymbolOverlayViewModel::storedRotationAnchor(const SymbolRenderingMetrics &metrics,
                                                                    const OverlayDocument &document)
{
    return storedAnchor(document.annotationAccess(), metrics.weight);
}

void SymbolOverlayViewModel::registerRotationAnchorUndo(const SymbolRenderingMetrics &metrics, GkPoint before,
                                                        const OverlayDocument &document,
                                                        Platform::UndoManager *undoManager)
{
    // Compares the end state with `before` and ignores what lay between. A drag from (0.5, 0.5) by
    // way of (0.4, 0.5) to (0.3, 0.6) gives one step back to (0.5, 0.5), and a drag that returns
    // to its start gives none. Both points are normalised.
    const std::optional<GkPoint> now = storedRotationAnchor(metrics, document);
    if (!undoManager || !now || samePoint(*now, before))
        return;
    registerRestoringStep(metrics.weight, before, document.weakAnnotationAccess(), undoManager);
}

void SymbolOverlayViewModel::resetAnchor(const SymbolRenderingMetrics &metrics, const OverlayDocument &document,
                                         const RenderingModel &, Platform::UndoManager *undoManager)
{
    const std::optional<GkPoint> before = storedRotationAnchor(metrics, document);
    if (!before || samePoint(*before, RotationAnchorConstants::defaultPoint))
        return;
    // Writes directly, without a binding, because the default point is already normalised. The
    // reset therefore needs no symbol path.
    if (writeAnchor(document.annotationAccess(), metrics.weight, RotationAnchorConstants::defaultPoint, undoManager))
        registerRotationAnchorUndo(metrics, *before, document, undoManager);
}

void SymbolOverlayViewModel::recordRotationAnchor(const SymbolRenderingMetrics &metrics,
                                                  const OverlayDocument &document,
                                                  const RenderingModel &renderingModel)
{
    const auto binding = rotationAnchorBinding(metrics, document, renderingModel);
    if (!binding)
        return;
    // With B and A recorded, adding C gives C, B, A and the trim leaves C, B. Equal anchors are
    // not merged, so recording the same one twice fills both places.
    rotationAnchorHistory_.insert(rotationAnchorHistory_.begin(), binding->get());
    if (rotationAnchorHistory_.size() > 2)
        rotationAnchorHistory_.pop_back();
}

// --- Animation --------------------------------------------------------------

void SymbolOverlayViewModel::animationIdDidChange(const SymbolAnimationRequest &request,
                                                  const SymbolRenderingMetrics &metrics,
                                                  const RenderingModel &renderingModel,
                                                  const RenderableSymbol &renderableSymbol)
{
    // A request without an animator is the stop request.
    const AnySymbolAnimator *animator = request.action.animator();
    if (!animator) {
        stopAnimationTimer();
        return;
    }
    std::optional<SymbolRenderingInfo> secondInput;
    // A second symbol that cannot be rendered leaves this input empty and the animation is still
    // made. The main symbol is required, and the call ends without it.
    if (const auto second = animator->secondSymbol())
        secondInput = renderingModel.render(*second, metrics);
    std::optional<SymbolRenderingInfo> mainInput = renderingModel.render(renderableSymbol, metrics);
    if (!mainInput)
        return;
    const SymbolAnimationContext context(std::move(*mainInput), std::move(secondInput),
                                         renderableSymbol.drawCache(), false);
    // The animation is built here only to learn how long it runs.
    startAnimationTimer(animator->makeAnimation(context).runtime.duration());
}

void SymbolOverlayViewModel::startAnimationTimer(double duration)
{
    // The old timer goes first; otherwise its timeout could end the animation that starts now. The
    // start date is stored before isAnimating is set, so an observer of the flag can already read
    // it.
    dropAnimationTimer();
    animationStartDate_ = Clock::now();
    isAnimating.set(true);
    shouldAnimateInLayoutGuides.set(true);
    // NaN has to be replaced here: it fails the comparison below, std::max(NaN, 0.0) returns NaN,
    // and converting that to int is undefined.
    if (std::isnan(duration))
        duration = 0;
    if (duration >= longestTimerSeconds)
        return; // endless: runs until stopped
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    // Rounds up so the timer is not set shorter than the animation: 0.25 s gives 250 ms, 0.0004 s
    // gives 1 ms, and -2 s gives 0. The return above keeps the result within an int.
    timer->setInterval(static_cast<int>(std::ceil(std::max(duration, 0.0) * 1000)));
    // The model owns the timer and the timer owns this closure, so a strong pointer would keep the
    // model alive in a cycle. While the handler runs, the locked pointer holds the model.
    const std::weak_ptr<SymbolOverlayViewModel> weak = weak_from_this();
    QObject::connect(timer.get(), &QTimer::timeout, [weak] {
        if (const auto self = weak.lock())
            self->stopAnimationTimer();
    });
    timer->start();
    animationTimer_ = std::move(timer);
}

void SymbolOverlayViewModel::dropAnimationTimer()
{
    // Deleted later: this may run inside the timer's own timeout.
    if (QTimer *timer = animationTimer_.release()) {
        // Stopped at once because deleteLater only takes effect when control returns to the event
        // loop, and the timer could otherwise still fire before that.
        timer->stop();
        timer->deleteLater();
    }
}

void SymbolOverlayViewModel::stopAnimationTimer()
{
    // Also works with no timer, which is the normal state during an endless animation, and may be
    // called repeatedly.
    dropAnimationTimer();
    animationStartDate_.reset();
    isAnimating.set(false);
}

} // namespace TessaryShared
