/*
 * Builds the inspector pane that lists a symbol's layers and keeps it matched to the models it
 * reads. The area registers a maker with the window's context, and the maker yields a pane only
 * while the navigation model has an annotation model. Changes in the navigation, inspector and
 * font picker models, and in the annotation model itself, all end in reread(). That either
 * rebuilds the list, when the annotation model is another object, or updates the existing list in
 * place.
 */
#include "Tessary/shell/annotation/AnnotationArea.h"

#include "Tessary/symbols/LocalizedText.h"
#include "TessaryShared/editor/AnnotationList.h"
#include "TessaryShared/editor/ToggleBar.h"
#include "TessaryShared/inspector/AnimationOptionsPopover.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tessary {

namespace {

std::optional<TessaryShared::EditorError> editorError(const AnnotationModel &model)
{
    // No error gives no banner value at all, while an error without a description still gives one,
    // with an empty text.
    const auto error = model.annotationError();
    if (!error)
        return std::nullopt;
    return TessaryShared::EditorError{error->errorDescription().value_or(std::string()), error->recoverySuggestion()};
}

// Where the list's commands act: the font picker's weight, small scale.
SymbolRenderingMetrics listMetrics(const NavigationModel &navigation)
{
    // Only the point size comes from the default metrics; the weight is read anew at each call, so
    // a later pick in the font picker gives different metrics.
    return SymbolRenderingMetrics(navigation.fontPickerModel().selectedWeight(),
                                  SymbolRenderingMetrics::defaultValue.pointSize, TessaryShared::HaldenScale::small);
}

// The symbol's animation defaults, for the layer list's More popover; none
// while the symbol draws nothing at regular weight.
QWidget *makeAnimationDefaults(const std::shared_ptr<DrawnSymbol> &symbol, bool showAdvancedControls, QWidget *parent)
{
    const SymbolRenderingMetrics regular(TessaryShared::HaldenWeight::regular, 100, TessaryShared::HaldenScale::small);
    if (!symbol || !symbol->symbolPath(regular))
        return nullptr;
    using TessaryShared::Binding;
    // The closures hold the symbol by shared pointer, so it lives as long as they do. Values are
    // read from the symbol on demand and edits written straight back, with no copy kept here.
    auto *popover = new TessaryShared::AnimationOptionsPopover(
        Binding<UnifiedSymbolAnnotation>([symbol] { return symbol->unifiedAnnotation(); },
                                         [symbol](UnifiedSymbolAnnotation annotation) {
                                             symbol->setUnifiedAnnotation(std::move(annotation));
                                         },
                                         &symbol->objectWillChange()),
        Binding<bool>::property(*symbol, &DrawnSymbol::allowsVariableColor, &DrawnSymbol::setAllowsVariableColor),
        [symbol](std::optional<std::int64_t> from, std::optional<std::int64_t> to) {
            symbol->userDidChangeCompatibility(from, to);
        },
        showAdvancedControls, parent);
    popover->setObjectName(QStringLiteral("animationDefaultsPopover"));
    return popover;
}

} // namespace

AnnotationPane::AnnotationPane(NavigationModel &navigation, RightSidebarModel &inspector,
                               bool differentiateWithoutColor, QWidget *parent)
    : QWidget(parent), navigation_(navigation), inspector_(inspector),
      differentiateWithoutColor_(differentiateWithoutColor), mode_(inspector.renderingModel().mode)
{
    layout_ = new QVBoxLayout(this);
    layout_->setSpacing(10);
    title_ = new QLabel(QString::fromStdString(localized("Layers", "title of the layer list in the inspector")), this);
    QFont font = title_->font();
    font.setWeight(QFont::DemiBold);
    title_->setFont(font);
    title_->setContentsMargins(14, 0, 0, 0);
    layout_->addWidget(title_);
    // Comes after the title is in the layout, so that the list is placed below it.
    makeList();
    update_.follow(navigation_.objectWillChange());
    update_.follow(inspector_.objectWillChange());
    update_.follow(navigation_.fontPickerModel().objectWillChange());
}

AnnotationPane::~AnnotationPane() = default;

void AnnotationPane::makeList()
{
    // The list was built on a reference to the current model, so it goes before model_ is
    // replaced.
    delete list_;
    list_ = nullptr;
    symbolUpdate_.reset();
    // Empty optionals equal no value, so the next updateAnimationContext() is sure to reach the
    // new list.
    shownMetrics_.reset();
    shownPreset_.reset();
    model_ = navigation_.annotationModel();
    if (!model_)
        return;
    const std::shared_ptr<DrawnSymbol> &symbol = model_->customSymbol();
    TessaryShared::AnnotationListOptions options;
    options.showVariableRenderingControls = symbol && symbol->allowsVariableColor();
    options.differentiateWithoutColor = differentiateWithoutColor_;
    // Captures its own shared pointer to the symbol, though the local is a reference. The advanced
    // setting is read when the content is asked for, not when the list is made.
    options.morePopoverContent = [this, symbol](QWidget *popover) {
        return makeAnimationDefaults(symbol, inspector_.renderingModel().unifiedAnnotationHandler().showAdvancedOptions(),
                                     popover);
    };
    list_ = new TessaryShared::AnnotationList(*model_, inspector_.renderingModel().unifiedAnnotationHandler(), options,
                                              editorError(*model_), this);
    layout_->addWidget(list_, 1);
    updateAnimationContext();
    symbolUpdate_.emplace([this] { reread(); });
    symbolUpdate_->follow(model_->objectWillChange());
}

// Needs a list: both callers make sure of one first. Changing either the weight or the preset is
// enough to pass both on again.
void AnnotationPane::updateAnimationContext()
{
    // The outline's menu offers the draw-guide and rotation-anchor commands
    // of the animation the inspector plays, at the weight shown.
    const SymbolRenderingMetrics metrics = listMetrics(navigation_);
    const TessaryShared::AnimatingModel::Preset preset = inspector_.animatingModel().preset();
    if (shownMetrics_ == metrics && shownPreset_ == preset)
        return;
    shownMetrics_ = metrics;
    shownPreset_ = preset;
    list_->setAnimationContext(metrics, preset);
}

void AnnotationPane::reread()
{
    // Compares identity, not content: a new model for the same symbol also rebuilds the list. Two
    // nulls count as equal and leave at the check for a list below.
    if (navigation_.annotationModel() != model_) {
        makeList();
        return;
    }
    const TessaryShared::RenderingModel &rendering = inspector_.renderingModel();
    if (list_ && rendering.mode != mode_)
        list_->setHandler(rendering.unifiedAnnotationHandler());
    mode_ = rendering.mode;
    if (!list_)
        return;
    updateAnimationContext();
    // "Variable Rendering" of the animation defaults shows or hides the
    // rows' variable-colour bars.
    const std::shared_ptr<DrawnSymbol> &symbol = model_->customSymbol();
    // Without a custom symbol the bars are hidden.
    list_->setShowVariableRenderingControls(symbol && symbol->allowsVariableColor());
}

AnnotationArea::AnnotationArea(WindowContext &context)
{
    RightSidebarModel &inspector = context.inspectorModel();
    const Platform::UserDefaults &defaults = context.userDefaults();
    // The closure refers to the inspector model and the defaults but not to this area, as
    // makePane() is static.
    context.addInspectorPaneMaker(
        [&inspector, &defaults](NavigationModel &navigation) { return makePane(navigation, inspector, defaults); });
}

QWidget *AnnotationArea::makePane(NavigationModel &navigation, RightSidebarModel &inspector,
                                  const Platform::UserDefaults &defaults)
{
    if (!navigation.annotationModel())
        return nullptr;
    // Made without a parent, so the caller has to place or delete it. The colour setting is read
    // once here and stays fixed for this pane.
    return new AnnotationPane(navigation, inspector, TessaryShared::differentiateWithoutColor(defaults));
}

} // namespace Tessary
