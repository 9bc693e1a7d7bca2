/*
 * Builds the list's widgets once in the constructor and afterwards refreshes them through reread,
 * which the watcher on the annotation also calls. A refresh switches one stacked widget between
 * the outline and the error panel, hands the outline a new set of contents, and then adjusts the
 * menu actions. The commands in the menus read the bindings when they run, write a changed value
 * back under the model's undo manager, and ask the watcher for another refresh. The handler,
 * options, error and last created group ID are the state kept here; the layers and the selection
 * stay in the model.
 */
#include "TessaryShared/editor/AnnotationList.h"

#include "TessaryShared/editor/EditorImages.h"
#include "TessaryShared/editor/OutlineCommands.h"
#include "TessaryShared/renderable/SubpathIndices.h"
#include "TessaryShared/views/LocalizedText.h"
#include "TessaryShared/views/PopoverPlacement.h"
#include "TessaryShared/views/UILayout.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace TessaryShared {

namespace {

QString text(const char *key, const char *comment) { return frameworkText(key, comment); }

constexpr qreal sectionCornerRadius = UILayout::groupedFormSectionCornerRadius;

QToolButton *barButton(const char *image, bool borderless, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // The tint is taken from the parent's palette as it is now, so the colour is fixed when the
    // button is made.
    button->setIcon(EditorImages::icon(image, {16, 16}, parent->palette().color(QPalette::ButtonText)));
    button->setAutoRaise(borderless);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAccessibleName(QString::fromLatin1(image));
    return button;
}

} // namespace

// The watcher's callback uses nearly every widget made below, so watching starts only at the end
// of the body. The watcher is also the last member declared, which makes it the first destroyed:
// its callback goes before the members it would touch.
AnnotationList::AnnotationList(AnnotationEditingModel &model, UnifiedAnnotationHandler handler,
                               AnnotationListOptions options, std::optional<EditorError> error, QWidget *parent)
    : QWidget(parent), model_(model), bindings_(EditorBindings::of(model)), handler_(std::move(handler)),
      options_(options), error_(std::move(error)), watcher_([this] { reread(); })
{
    setMinimumHeight(120);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(options_.enclosedLayout ? 0 : 6);

    content_ = new QStackedWidget(this);
    // Made without a parent: adding it to the frame's layout or straight to the stacked widget
    // gives it one, and with it an owner. The outline holder is whichever widget went into the
    // stack, so page switches must name the holder and not the outline, which in the standard look
    // is a child of the frame.
    outline_ = new AnnotationOutlineViewController;
    if (options_.enclosedLayout) {
        outlineHolder_ = outline_;
    } else {
        auto *frame = new RoundedBorderFrame(sectionCornerRadius);
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(1, 1, 1, 1);
        frameLayout->addWidget(outline_);
        outlineHolder_ = frame;
    }
    content_->addWidget(outlineHolder_);

    auto *panel = new RoundedBorderFrame(sectionCornerRadius);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Base);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setSpacing(8);
    panelLayout->setContentsMargins(16, 16, 16, 16);
    // This stretch and the one after the suggestion share the spare height, which centres the icon
    // and texts vertically.
    panelLayout->addStretch();
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.55);
    auto *warning = new QLabel(panel);
    warning->setPixmap(EditorImages::pixmap("exclamationmark.triangle.fill", {32, 32}, secondary, devicePixelRatioF()));
    warning->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(warning);
    errorDescription_ = new QLabel(panel);
    errorDescription_->setAlignment(Qt::AlignCenter);
    errorDescription_->setWordWrap(true);
    QFont font = errorDescription_->font();
    font.setPointSizeF(14);
    errorDescription_->setFont(font);
    QPalette secondaryText = errorDescription_->palette();
    secondaryText.setColor(QPalette::WindowText, secondary);
    errorDescription_->setPalette(secondaryText);
    panelLayout->addWidget(errorDescription_);
    errorSuggestion_ = new QLabel(panel);
    errorSuggestion_->setAlignment(Qt::AlignCenter);
    errorSuggestion_->setWordWrap(true);
    QColor tertiary = secondary;
    // The alpha is replaced, not multiplied: the suggestion is drawn at 0.35, not at 0.55 × 0.35.
    tertiary.setAlphaF(0.35);
    QPalette tertiaryText = errorSuggestion_->palette();
    tertiaryText.setColor(QPalette::WindowText, tertiary);
    errorSuggestion_->setPalette(tertiaryText);
    panelLayout->addWidget(errorSuggestion_);
    panelLayout->addStretch();
    errorPanel_ = panel;
    content_->addWidget(errorPanel_);
    // The stretch factor gives all spare height to the content, as the bar's height is fixed. At
    // the minimum height of 120 the standard look leaves 120 − 20 − 6 = 94 for it.
    layout->addWidget(content_, 1);

    if (options_.enclosedLayout) {
        auto *divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        layout->addWidget(divider);
    }

    bar_ = new QFrame(this);
    auto *barLayout = new QHBoxLayout(bar_);
    barLayout->setContentsMargins(options_.enclosedLayout ? 4 : 0, 0, options_.enclosedLayout ? 8 : 0, 0);
    bar_->setFixedHeight(options_.enclosedLayout ? 24 : 20);
    const bool borderless = options_.enclosedLayout;

    addButton_ = barButton("plus", borderless, bar_);
    addButton_->setPopupMode(QToolButton::InstantPopup);
    auto *addMenu = new QMenu(addButton_);
    addMenu->addAction(text("New Layer", "menu item that adds a layer"), this, &AnnotationList::makeNewLayer);
    addMenu->addAction(text("New Group", "menu item that adds a layer group"), this, &AnnotationList::makeNewGroup);
    newShapeGroup_ = addMenu->addAction(text("New Shape Group", "menu item that adds a shape group"), this,
                                        &AnnotationList::makeNewShapeGroup);
    addButton_->setMenu(addMenu);
    // A tool button with a menu draws a small arrow by default; the empty image removes it.
    addButton_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    barLayout->addWidget(addButton_);
    barLayout->addStretch();

    layersButton_ = barButton("square.3.layers.3d", borderless, bar_);
    layersButton_->setPopupMode(QToolButton::InstantPopup);
    auto *layersMenu = new QMenu(layersButton_);
    reverse_ = layersMenu->addAction(text("Reverse Layer Order", "menu item that reverses the selected layers' order"),
                                     this, &AnnotationList::reverseLayerOrder);
    layersMenu->addAction(text("Reset", "menu item that replaces the layers by one layer of all subpaths"), this,
                          &AnnotationList::resetLayerTree);
    // The watcher is given the annotation and not the selection, yet Reverse Layer Order depends
    // on both, so its state is worked out again just before the menu appears.
    connect(layersMenu, &QMenu::aboutToShow, this, &AnnotationList::updateMenus);
    layersButton_->setMenu(layersMenu);
    layersButton_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    barLayout->addWidget(layersButton_);

    moreButton_ = barButton("slider.horizontal.3", borderless, bar_);
    moreButton_->setToolTip(text("More", "Menu button to show more options."));
    moreButton_->setEnabled(bool(options_.morePopoverContent));
    // The popup flag makes this a window of its own although the button is its parent and deletes
    // it. Its layout starts empty and is filled at each opening.
    morePopover_ = new QFrame(moreButton_, Qt::Popup);
    morePopover_->setObjectName(QStringLiteral("morePopover"));
    morePopover_->setFrameShape(QFrame::StyledPanel);
    new QVBoxLayout(morePopover_);
    connect(moreButton_, &QToolButton::clicked, this, &AnnotationList::showMorePopover);
    barLayout->addWidget(moreButton_);
    layout->addWidget(bar_);

    watcher_.watch(bindings_.annotation);
    reread();
}

void AnnotationList::showMorePopover()
{
    // The method can be called without a click, so it repeats the button's condition: calling an
    // empty function would throw. The button also counts as disabled while the caller's error
    // disables the whole list.
    if (!options_.morePopoverContent || !moreButton_->isEnabled())
        return;
    // The content reads the symbol as it is now: made anew at each opening.
    QLayout *column = morePopover_->layout();
    // Taking an item out of a layout deletes neither the item nor its widget, so both are deleted
    // here. Pointers to the previous content are invalid from now on.
    while (QLayoutItem *item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget *content = options_.morePopoverContent(morePopover_);
    if (!content) {
        auto *note = new QLabel(text("This symbol has no drawing to animate.",
                                     "note in the popover of a symbol's animation defaults when it has no outline"),
                                morePopover_);
        note->setObjectName(QStringLiteral("morePopoverNote"));
        content = note;
    }
    column->addWidget(content);
    showPopover(*morePopover_, *moreButton_);
}

QWidget *AnnotationList::morePopover() const { return morePopover_->isVisible() ? morePopover_ : nullptr; }

void AnnotationList::setShowVariableRenderingControls(bool show)
{
    if (options_.showVariableRenderingControls == show)
        return;
    // The menus don't depend on this option, so only the content is refreshed.
    options_.showVariableRenderingControls = show;
    updateContent();
}

QWidget *AnnotationList::errorPanel() const { return content_->currentWidget() == errorPanel_ ? errorPanel_ : nullptr; }

void AnnotationList::setError(std::optional<EditorError> error)
{
    error_ = std::move(error);
    reread();
}

void AnnotationList::setHandler(UnifiedAnnotationHandler handler)
{
    handler_ = std::move(handler);
    // A full reread is needed because the handler decides both the content's error and whether New
    // Shape Group is offered.
    reread();
}

void AnnotationList::reread()
{
    updateContent();
    updateMenus();
}

// The caller's error wins over the handler's and is the one that disables the list. While either
// is shown the outline keeps its old contents; it gets current ones on the first refresh without
// an error.
void AnnotationList::updateContent()
{
    // Runs before the early return so that clearing the error enables the list again. Qt keeps a
    // child that was disabled on its own disabled, so a More button without content doesn't come
    // back with the rest.
    setEnabled(!error_);
    std::optional<EditorError> shown = error_;
    if (!shown)
        shown = handler_.error(bindings_.annotation.get()); // the bar stays usable
    if (shown) {
        errorDescription_->setText(QString::fromStdString(shown->description));
        errorDescription_->setVisible(!shown->description.empty());
        errorSuggestion_->setText(QString::fromStdString(shown->recoverySuggestion.value_or("")));
        errorSuggestion_->setVisible(shown->recoverySuggestion.has_value());
        content_->setCurrentWidget(errorPanel_);
        return;
    }
    content_->setCurrentWidget(outlineHolder_);
    // These values go by position, and two neighbouring ones are plain bools: swapping them would
    // still compile.
    AnnotationListContents contents{model_.annotatedSymbol(), bindings_, handler_, model_.editingSessionID(),
                                    lastCreatedGroupID_, options_.showVariableRenderingControls,
                                    options_.differentiateWithoutColor, model_.editingUndoManager()};
    contents.metrics = options_.metrics;
    contents.animationPreset = options_.animationPreset;
    outline_->setContents(std::move(contents));
}

void AnnotationList::updateMenus()
{
    newShapeGroup_->setVisible(handler_.showAdvancedOptions());
    reverse_->setEnabled(canReverseLayerOrder());
}

std::optional<ReversibleLayerRange> AnnotationList::reversibleLayerRange() const
{
    // The qualified name is required, since the member of the same name hides the free function
    // inside the class.
    return TessaryShared::reversibleLayerRange(bindings_.layerTree.get(), bindings_.selection.get());
}

void AnnotationList::makeNewLayer()
{
    // The group stays open until the method returns, so the annotation and the selection are
    // undone together.
    UndoGroup gesture(model_.editingUndoManager());
    UnifiedSymbolAnnotation annotation = bindings_.annotation.get();
    // Works on the local copy and reads the old selection, so it has to come before either binding
    // is set.
    AnnotationSelectionSet selection =
        moveSelectionToNewLayers(annotation, bindings_.selection.get(), NewLayerPlacement::prepend,
                                 masterDrawOutlines(model_.annotatedSymbol().get()));
    bindings_.annotation.set(std::move(annotation));
    bindings_.selection.set(std::move(selection));
    watcher_.setNeedsReread();
}

void AnnotationList::makeNewGroup()
{
    // Unlike the outline's own command, the list opens the group it made.
    lastCreatedGroupID_ = insertNodeAroundSelection(bindings_, model_.editingUndoManager(), newLayerGroup());
    watcher_.setNeedsReread();
}

// The returned ID is not kept, so the last created group remains the one from New Group.
void AnnotationList::makeNewShapeGroup()
{
    insertNodeAroundSelection(bindings_, model_.editingUndoManager(),
                              ShapeGroup<UnifiedLayerInfo>(handler_.newLayerInfo(bindings_.layerTree.get())));
    watcher_.setNeedsReread();
}

void AnnotationList::setAnimationContext(SymbolRenderingMetrics metrics, std::optional<AnimatingModel::Preset> preset)
{
    options_.metrics = metrics;
    options_.animationPreset = preset;
    updateContent();
}

void AnnotationList::reverseLayerOrder()
{
    const std::optional<ReversibleLayerRange> range = reversibleLayerRange();
    if (!range)
        return;
    UnifiedLayerTree tree = bindings_.layerTree.get();
    // The range was computed from the tree still held by the binding, so it fits this copy. The
    // undo group opens only after the reversal succeeded; a refused one leaves no trace in the
    // undo history.
    if (!TessaryShared::reverseLayerOrder(tree, *range))
        return;
    UndoGroup gesture(model_.editingUndoManager());
    bindings_.layerTree.set(std::move(tree));
    watcher_.setNeedsReread();
}

void AnnotationList::resetLayerTree()
{
    const std::shared_ptr<const RenderableSymbol> symbol = model_.annotatedSymbol();
    // A missing symbol counts as one without subpaths, and both end at the check below, before an
    // undo group is opened.
    const SubpathIndexSet all = symbol ? allSubpathIndices(*symbol) : SubpathIndexSet();
    if (all.empty())
        return; // nothing rendered: no change, no message
    UndoGroup gesture(model_.editingUndoManager());
    bindings_.layerTree.set(TessaryShared::resetLayerTree(all));
    watcher_.setNeedsReread();
}

} // namespace TessaryShared
