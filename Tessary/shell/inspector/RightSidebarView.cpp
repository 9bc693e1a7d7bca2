/*
 * Builds the sidebar as a splitter: above, a header with tab buttons and preview that stays in
 * place over a scrolling form; below, a pane built by makers handed in from outside. A click on a
 * tab only writes the model, and reload then brings header, tab page, empty state, lower pane and
 * hint in line with the models. reload stores shownSymbol_ at its end, so that its steps can still
 * compare the new symbol with the one on show. The inspectors and the information view are made
 * when first needed and then kept, while the previews are updated in place or remade.
 */
#include "Tessary/shell/inspector/RightSidebarView.h"

#include "Tessary/shell/inspector/InformationInspector.h"
#include "Tessary/symbols/AnnotationModel.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SystemSymbol.h"
#include "Tessary/views/SymbolImages.h"
#include "TessaryShared/editor/EditingCanvas.h"
#include "TessaryShared/inspector/AnimatingInspector.h"
#include "TessaryShared/inspector/RenderingInspector.h"
#include "TessaryShared/views/Binding.h"
#include "TessaryShared/views/RenderingModePreview.h"
#include "TessaryShared/views/SymbolView.h"
#include "TessaryShared/views/UILayout.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Tessary {

using TessaryShared::AllRenderingModePreview;
using TessaryShared::RenderingModel;
using TessaryShared::SymbolView;
using TessaryShared::SymbolViewEnvironment;
using TessaryShared::UILayout;

namespace {

// Runs a function whenever the watched widget is shown or hidden.
class VisibilityWatcher final : public QObject {
public:
    // The watched widget becomes the watcher's parent and deletes it, so callers need not keep the
    // pointer. What the function captures has to live as long as that widget can still be shown or
    // hidden.
    VisibilityWatcher(QWidget &watched, std::function<void()> changed)
        : QObject(&watched), changed_(std::move(changed))
    {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            changed_();
        // The event is only observed; returning true would keep it from the widget.
        return false;
    }

private:
    std::function<void()> changed_;
};

// What the information tab's preview draws of the symbol at the metrics: a
// system symbol's outlines read for those metrics alone (its whole outlines
// are a glyph for every weight and scale, which a click on each symbol would
// read), else the symbol's own snapshot.
TessaryShared::RenderableSymbolSnapshot previewSnapshot(const TskSymbol &symbol,
                                                        const TessaryShared::SymbolRenderingMetrics &metrics)
{
    if (const auto *system = dynamic_cast<const SystemSymbol *>(&symbol)) {
        try {
            // Two sets of metrics are read, those asked for and the reference ones, however many
            // weights and scales the font offers.
            const TessaryShared::SymbolRenderingMetrics read[] = {metrics, TessaryShared::referenceRenderingMetrics};
            return TessaryShared::RenderableSymbolSnapshot(
                TessaryShared::outlines(system->symbolFontReader(), system->drawnPUA(), read),
                symbol.renderingAnnotation(), symbol.defaultRenderingMode(), symbol.drawCache());
        } catch (const std::exception &) {
            // The symbol's own outlines say why, once.
        }
    }
    // Reached for symbols of other kinds and for a system symbol whose reading threw above.
    return symbol.snapshot();
}

// The order here is the order of the tab buttons in the header.
constexpr std::array<RightSidebarTabMode, 3> allTabs{RightSidebarTabMode::info, RightSidebarTabMode::color,
                                                     RightSidebarTabMode::animation};

// The name serves twice, as the symbol of the button's icon and as the end of its object name, as
// in "inspectorTab-paintbrush"; changing one here changes both.
const char *tabImage(RightSidebarTabMode mode)
{
    switch (mode) {
    case RightSidebarTabMode::info:
        return "info";
    case RightSidebarTabMode::color:
        return "paintbrush";
    case RightSidebarTabMode::animation:
        return "animation";
    }
    return "info";
}

} // namespace

std::string helpText(RightSidebarTabMode mode)
{
    switch (mode) {
    case RightSidebarTabMode::info:
        return localized("Show the Info Inspector", "tooltip for the sidebar tab showing symbol information");
    case RightSidebarTabMode::color:
        return localized("Show the Rendering Inspector", "tooltip for the sidebar tab showing rendering mode options");
    case RightSidebarTabMode::animation:
        return localized("Show the Animation Inspector", "tooltip for the sidebar tab showing animation options");
    }
    return {};
}

// The information tab's preview: the symbol centred in a box with a thin
// rounded border, drawn with the window's rendering choice.
class RightSidebarView::PreviewBox final : public QWidget {
public:
    // place: gives the drawing its renderer for the box's size.
    PreviewBox(SymbolView *symbol, std::function<void(QSize)> place, QWidget *parent)
        : QWidget(parent), symbol_(symbol), place_(std::move(place))
    {
        setFixedHeight(previewBoxHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The box owns the drawing from here on, so deleting the box deletes the symbol view as
        // well. updateHeader relies on this when it remakes the preview.
        symbol_->setParent(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette().color(QPalette::Mid));
        pen.setWidthF(1);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Moved in by half a pixel on each side so that the line, 1 wide, lies inside the widget:
        // at a width of 100 it runs from 0.5 to 99.5 and covers 0 to 1 at the left, where an
        // outline at 0 would lose half its width.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), previewCornerRadius,
                                previewCornerRadius);
    }
    void resizeEvent(QResizeEvent *) override
    {
        // The renderer is placed for the new size before the drawing takes that size, so the
        // drawing is not resized while still centred for the old box.
        place_(size());
        symbol_->setGeometry(rect());
    }

private:
    SymbolView *symbol_;
    std::function<void(QSize)> place_;
};

RightSidebarView::RightSidebarView(FontPickerModel &fontPicker, NavigationModel &navigationModel,
                                   RightSidebarModel &model, QWidget *parent)
    : QWidget(parent), fontPicker_(fontPicker), navigationModel_(navigationModel), model_(model)
{
    setObjectName(QStringLiteral("inspectorSidebar"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    split_ = new QSplitter(Qt::Vertical, this);
    split_->setChildrenCollapsible(false);
    outer->addWidget(split_);

    // Upper pane: the header pinned at the top, then the form with the empty
    // state laid over it.
    auto *upper = new QWidget;
    upper->setMinimumHeight(minimumPaneHeight);
    auto *upperColumn = new QVBoxLayout(upper);
    const int padding = static_cast<int>(UILayout::groupedFormHorizontalPadding);
    upperColumn->setContentsMargins(0, 10, 0, 0);
    upperColumn->setSpacing(8);
    auto *body = new QWidget;
    // Form and empty-state label share the one cell of this grid, so the label lies over the form
    // instead of pushing it down.
    auto *overlay = new QGridLayout(body);
    overlay->setContentsMargins(0, 0, 0, 0);
    form_ = new QScrollArea;
    form_->setObjectName(QStringLiteral("inspectorForm"));
    form_->setWidgetResizable(true);
    form_->setFrameShape(QFrame::NoFrame);
    form_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    form_->viewport()->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(padding, 0, padding, 10);
    column->setSpacing(12);
    form_->setWidget(content);
    // A form taller than its pane shows its scroll bar in the right padding:
    // the panels keep their width whether an edit makes the form scroll or not.
    QScrollBar *scrollBar = form_->verticalScrollBar();
    new VisibilityWatcher(*scrollBar, [column, scrollBar, padding] {
        // The scroll area shows and hides the bar's container, not the bar.
        const int taken = scrollBar->isVisible() ? scrollBar->sizeHint().width() : 0;
        // The bar's width is taken out of the right padding: with a padding of 20 and a bar of 14
        // the margin becomes 6, and the panels stay as wide as without the bar. A bar wider than
        // the padding leaves a margin of 0, not a negative one.
        column->setContentsMargins(padding, 0, std::max(0, padding - taken), 10);
    });
    overlay->addWidget(form_, 0, 0);
    emptyState_ = new QLabel;
    emptyState_->setObjectName(QStringLiteral("inspectorEmptyState"));
    emptyState_->setAlignment(Qt::AlignCenter);
    emptyState_->setForegroundRole(QPalette::PlaceholderText);
    QFont emptyFont = emptyState_->font();
    emptyFont.setPointSizeF(emptyFont.pointSizeF() * 1.4);
    emptyFont.setBold(true);
    emptyState_->setFont(emptyFont);
    // The label covers the form, so clicks and the wheel have to pass through it.
    emptyState_->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->addWidget(emptyState_, 0, 0);
    split_->addWidget(upper);

    // Header: the tab switch, then the preview.
    header_ = new QWidget;
    auto *headerColumn = new QVBoxLayout(header_);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(8);
    auto *switchRow = new QHBoxLayout;
    switchRow->setSpacing(0);
    tabs_ = new QButtonGroup(this);
    tabs_->setExclusive(true);
    for (const RightSidebarTabMode mode : allTabs) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("inspectorTab-%1").arg(tabImage(mode)));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setIcon(symbolIcon(tabImage(mode), palette()));
        button->setIconSize(QSize(16, 16));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const QString tip = QString::fromStdString(helpText(mode));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setFocusPolicy(Qt::StrongFocus);
        // The tab's raw value is the button's id: reload and tabButton find the button by it, and
        // a click hands it back to be cast to a tab.
        tabs_->addButton(button, static_cast<int>(mode));
        switchRow->addWidget(button);
    }
    // idClicked comes from a user's click and not from setChecked, so reload can check the current
    // tab's button without writing to the model again.
    QObject::connect(tabs_, &QButtonGroup::idClicked, this, [this](int id) {
        model_.setSidebarTabMode(static_cast<RightSidebarTabMode>(id));
    });
    headerColumn->addLayout(switchRow);
    previewArea_ = new QWidget;
    auto *previewColumn = new QVBoxLayout(previewArea_);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    previewColumn->setSpacing(8);
    headerColumn->addWidget(previewArea_);
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(padding, 0, padding, 0);
    headerRow->addWidget(header_);
    upperColumn->addLayout(headerRow);
    // The form takes the height that is left, which keeps the header at the top while the form
    // scrolls below it.
    upperColumn->addWidget(body, 1);

    // The tabs' content.
    tabContent_ = new QStackedWidget;
    informationTab_ = new QWidget;
    auto *informationColumn = new QVBoxLayout(informationTab_);
    informationColumn->setContentsMargins(0, 0, 0, 0);
    tabContent_->addWidget(informationTab_);
    // The rendering inspector goes between the two when it is made.
    animationTab_ = new QWidget;
    animationTab_->setObjectName(QStringLiteral("animationTab"));
    auto *animationColumn = new QVBoxLayout(animationTab_);
    animationColumn->setContentsMargins(0, 0, 0, 0);
    editingHint_ = new QLabel;
    editingHint_->setObjectName(QStringLiteral("animationEditingHint"));
    editingHint_->setWordWrap(true);
    editingHint_->setContentsMargins(12, 6, 12, 6);
    editingHint_->hide();
    animationColumn->addWidget(editingHint_);
    tabContent_->addWidget(animationTab_);
    column->addWidget(tabContent_);
    column->addStretch(1);

    update_.follow(navigationModel_.objectWillChange());
    update_.follow(model_.objectWillChange());
    update_.follow(fontPicker_.objectWillChange());
    // Last, because it uses the buttons, the preview area, the pages and the labels made above.
    reload();
}

RightSidebarView::~RightSidebarView() = default;

// Makes the inspector on the first call, whether that comes from the color tab being shown or from
// a caller that asks for it earlier. Later calls return the same one.
TessaryShared::RenderingInspector &RightSidebarView::renderingInspector() const
{
    if (!renderingInspector_) {
        // The binding goes through the model's getter and setter, so an edit in the inspector
        // lands in the same rendering model the header's preview is drawn from.
        renderingInspector_ = new TessaryShared::RenderingInspector(TessaryShared::Binding<RenderingModel>::property(
            model_, &RightSidebarModel::renderingModel, &RightSidebarModel::setRenderingModel));
        // Hidden pages do not size the stack.
        renderingInspector_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        // The information page is at 0, so this page goes to 1 and the animation page moves from 1
        // to 2. Pages are chosen by widget and not by index, so the move does not matter to
        // updateTabContent.
        tabContent_->insertWidget(tabContent_->indexOf(informationTab_) + 1, renderingInspector_);
    }
    return *renderingInspector_;
}

TessaryShared::AnimatingInspector &RightSidebarView::animatingInspector() const
{
    if (!animatingInspector_) {
        animatingInspector_ = new TessaryShared::AnimatingInspector(
            TessaryShared::Binding<TessaryShared::AnimatingModel>::property(model_, &RightSidebarModel::animatingModel,
                                                                            &RightSidebarModel::setAnimatingModel),
            false);
        // Added after the editing hint, so the hint stands above the inspector's controls.
        animationTab_->layout()->addWidget(animatingInspector_);
    }
    return *animatingInspector_;
}

// The view may exist without a symbol, made ahead by prepareInformationView or emptied by a
// cleared selection. Callers get null in these cases, as if it had not been made.
InspectorInformationView *RightSidebarView::informationView() const
{
    return information_ && information_->symbol() ? information_ : nullptr;
}

// The mode has to be one of allTabs: for another value the group has no button and there would be
// nothing to refer to.
QAbstractButton &RightSidebarView::tabButton(RightSidebarTabMode mode) const
{
    return *tabs_->button(static_cast<int>(mode));
}

void RightSidebarView::setLowerPaneMakers(std::function<const std::vector<LowerPaneMaker> &()> source)
{
    lowerPaneMakers_ = std::move(source);
    // Clearing the flag makes updateLowerPane build the pane again although the selection is the
    // same.
    lowerPaneMade_ = false;
    updateLowerPane();
}

void RightSidebarView::reload()
{
    const TskSymbolPtr symbol = navigationModel_.selectedSymbol();
    // The subscription is renewed only for another symbol; a change within the same symbol
    // schedules an update through the one already there.
    if (symbol != shownSymbol_) {
        symbolSubscription_ = symbol ? symbol->objectWillChange().sink([this] { update_.schedule(); })
                                     : Platform::Cancellable();
    }
    tabs_->button(static_cast<int>(model_.sidebarTabMode()))->setChecked(true);
    updateHeader(symbol);
    updateTabContent(symbol);
    updateEmptyState();
    updateLowerPane();
    updateEditingHint();
    // Stored last: updateHeader compares with the former value to decide whether the preview of
    // every mode may stay, and would take each new symbol for the old one if this came first.
    shownSymbol_ = symbol;
}

void RightSidebarView::updateEditingHint()
{
    const std::shared_ptr<AnnotationModel> &annotation = navigationModel_.annotationModel();
    // The hint also depends on the annotation's selection, so the sidebar follows the annotation
    // model on show and changes over when the navigation model gives another.
    if (annotation != hintModel_) {
        hintModel_ = annotation;
        hintSubscription_ =
            annotation ? annotation->objectWillChange().sink([this] { update_.schedule(); }) : Platform::Cancellable();
    }
    QString hint;
    if (annotation && annotation->customSymbol()) {
        const TessaryShared::AnimatingModel &animating = model_.animatingModel();
        using Preset = TessaryShared::AnimatingModel::Preset;
        const auto preset = animating.preset();
        // In the gallery the hint depends on preset, layer mode, weight and selection. Elsewhere
        // there is no canvas to edit on, so rotate, drawOn and drawOff point to the gallery and
        // other presets leave the hint empty, which hides the label below.
        if (navigationModel_.displayMode() == DisplayMode::gallery)
            hint = TessaryShared::annotationEditingHint(preset, animating.currentSettings().layerMode,
                                                        fontPicker_.selectedWeight(), annotation->unifiedSelection());
        else if (preset == Preset::rotate || preset == Preset::drawOn || preset == Preset::drawOff)
            hint = QString::fromStdString(
                localized("Show the symbol in the gallery to place its rotation anchor or draw guides on its canvas.",
                          "hint in the animation tab while a drawn symbol is selected outside the gallery"));
    }
    editingHint_->setText(hint);
    editingHint_->setVisible(!hint.isEmpty());
}

void RightSidebarView::setFrameClock(TessaryShared::AnimationClock *clock)
{
    // Kept as well as passed on, because updateHeader makes new previews later and gives them this
    // clock.
    frameClock_ = clock;
    if (previewSymbol_)
        previewSymbol_->setFrameClock(clock);
    if (allModes_)
        for (std::size_t index = 0; index < AllRenderingModePreview::cellModes.size(); ++index)
            allModes_->symbolView(index).setFrameClock(clock);
}

// Runs when the preview is made and again whenever its box is resized. A resize brings only a
// size, so the environment and rendering come from the members updateHeader stored; previewSymbol_
// must exist.
void RightSidebarView::placePreview(QSize size)
{
    // The renderer centres in the box, so it follows the box's size.
    previewSymbol_->setEnvironment(
        previewEnvironment_.withSymbolRenderingPointSize(previewPointSize)
            .withSymbolRenderer(previewRendering_.centered(GkRect{{0, 0}, {double(size.width()), double(size.height())}})
                                    .eraseToAnySymbolRenderer()));
}

void RightSidebarView::updateHeader(const TskSymbolPtr &symbol)
{
    const RightSidebarTabMode mode = model_.sidebarTabMode();
    const RenderingModel &rendering = model_.renderingModel();
    const SymbolViewEnvironment environment =
        SymbolViewEnvironment()
            .withSymbolRenderingWeight(fontPicker_.selectedWeight())
            .withSymbolAnimationRequest(model_.animatingModel().request());
    // The preview of every mode stays while its symbol does, so that what it
    // plays goes on: a new request restarts it, anything else redraws it.
    if (mode != RightSidebarTabMode::info && allModes_ && symbol && symbol == shownSymbol_) {
        // The color and animation tabs share this preview, so going from one to the other with the
        // same symbol ends here too and the animation goes on.
        allModes_->setSnapshot(symbol->snapshot());
        allModes_->setRenderingModel(rendering);
        allModes_->setEnvironment(environment);
        return;
    }
    // The information tab's preview shows another symbol, rendering choice or
    // weight in place: only a new request makes it anew, so that the preview
    // takes a request up as it always has, as its initial value.
    if (mode == RightSidebarTabMode::info && previewSymbol_ && symbol &&
        previewEnvironment_.symbolAnimationRequest.id == environment.symbolAnimationRequest.id) {
        // Stored before use because a later resize of the box draws from these members through
        // placePreview; left at their old values, the next resize would bring back the former
        // weight or rendering.
        previewEnvironment_ = environment;
        previewRendering_ = rendering;
        // The width can still be 0 before the first layout; at least 1 keeps the renderer's
        // rectangle from being empty.
        const QSize size(std::max(1, previewBox_->width()), previewBoxHeight);
        const SymbolViewEnvironment shown =
            previewEnvironment_.withSymbolRenderingPointSize(previewPointSize)
                .withSymbolRenderer(rendering.centered(GkRect{{0, 0}, {double(size.width()), double(size.height())}})
                                        .eraseToAnySymbolRenderer());
        // The snapshot is read for the very metrics of this environment, so the two belong
        // together and are handed over in one call.
        previewSymbol_->setSnapshotAndEnvironment(previewSnapshot(*symbol, shown.symbolRenderingMetrics), shown);
        const QString name = QString::fromStdString(symbol->name());
        previewSymbol_->setAccessibleName(name);
        previewName_->setText(name);
        return;
    }
    // Otherwise remade: the tab or the request changed.
    for (QWidget *old : {previewBox_, static_cast<QWidget *>(previewName_), static_cast<QWidget *>(allModes_)})
        delete old;
    // The symbol view went with its box, so its pointer is cleared although it was not deleted by
    // name. The two checks above take null to mean that a preview is not there.
    previewBox_ = nullptr;
    previewSymbol_ = nullptr;
    previewName_ = nullptr;
    allModes_ = nullptr;
    // Without a symbol the whole area is hidden, and the header is just the row of tabs.
    previewArea_->setVisible(static_cast<bool>(symbol));
    if (!symbol)
        return;
    auto *column = static_cast<QVBoxLayout *>(previewArea_->layout());
    if (mode == RightSidebarTabMode::info) {
        // The request is the view's initial value: it plays what is asked
        // after it was made.
        previewSymbol_ = new SymbolView(
            previewSnapshot(*symbol, environment.withSymbolRenderingPointSize(previewPointSize).symbolRenderingMetrics),
            environment);
        previewSymbol_->setObjectName(QStringLiteral("inspectorPreviewSymbol"));
        previewSymbol_->setAccessibleName(QString::fromStdString(symbol->name()));
        previewSymbol_->setFrameClock(frameClock_);
        // Both members have to be set before placePreview, which reads them.
        previewEnvironment_ = environment;
        previewRendering_ = rendering;
        // The box does not exist yet, so the area's width stands in for it. The box's first
        // resizeEvent places the drawing again at its real size.
        placePreview(QSize(std::max(1, previewArea_->width()), previewBoxHeight));
        auto *box = new PreviewBox(previewSymbol_, [this](QSize size) { placePreview(size); }, previewArea_);
        box->setObjectName(QStringLiteral("inspectorPreviewBox"));
        previewBox_ = box;
        column->addWidget(box);

        previewName_ = new QLabel(QString::fromStdString(symbol->name()));
        previewName_->setObjectName(QStringLiteral("inspectorPreviewName"));
        previewName_->setAlignment(Qt::AlignHCenter);
        previewName_->setWordWrap(true);
        QFont bold = previewName_->font();
        bold.setBold(true);
        previewName_->setFont(bold);
        previewName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(previewName_);
    } else {
        allModes_ = new AllRenderingModePreview(symbol->snapshot(), rendering, previewArea_);
        allModes_->setObjectName(QStringLiteral("inspectorAllModesPreview"));
        for (std::size_t index = 0; index < AllRenderingModePreview::cellModes.size(); ++index)
            allModes_->symbolView(index).setFrameClock(frameClock_);
        allModes_->setEnvironment(environment);
        // A choice made in the preview goes to the model, not straight to the inspectors, so there
        // is one place from which the sidebar takes its rendering.
        allModes_->onRenderingModelChange = [this](const RenderingModel &changed) {
            model_.setRenderingModel(changed);
        };
        column->addWidget(allModes_);
    }
}

void RightSidebarView::updateTabContent(const TskSymbolPtr &symbol)
{
    const RightSidebarTabMode mode = model_.sidebarTabMode();
    // The information view is made once and shows each symbol in turn.
    if (mode == RightSidebarTabMode::info) {
        // With no symbol and no view yet, nothing is made. An existing view is given the null
        // symbol, which empties its sections, and is then hidden. On the other tabs the view is
        // left as it is and catches up when the information tab is shown again.
        if (!information_ && symbol) {
            information_ = new InspectorInformationView(fontPicker_, symbol, informationTab_);
            informationTab_->layout()->addWidget(information_);
        } else if (information_) {
            information_->setSymbol(symbol);
        }
        if (information_)
            information_->setVisible(static_cast<bool>(symbol));
    }
    // The page itself exists from the start; this call adds the inspector to it the first time the
    // tab is shown. The color page needs no such step, since choosing it below makes it.
    if (mode == RightSidebarTabMode::animation)
        animatingInspector();
    QWidget *page = mode == RightSidebarTabMode::info    ? informationTab_
                    : mode == RightSidebarTabMode::color ? static_cast<QWidget *>(&renderingInspector())
                                                         : animationTab_;
    // The stack is as tall as the page shown, not as the tallest page.
    for (int index = 0; index < tabContent_->count(); ++index) {
        QWidget *each = tabContent_->widget(index);
        // The stack's size hint is the largest among its pages, but leaves out a height whose
        // policy is Ignored. With pages of 300 and 700, showing the first gives a stack of 300,
        // where the form would otherwise scroll over 400 of empty space.
        each->setSizePolicy(QSizePolicy::Preferred, each == page ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    tabContent_->setCurrentWidget(page);
    // The form's layout places the stack anew at the form's width: resizing
    // the stack to its own size hint would narrow the panels to their
    // contents until the next layout of the form.
    tabContent_->updateGeometry();
}

bool RightSidebarView::event(QEvent *event)
{
    // What the first symbol shown does once follows the first paint, on
    // idle turns of its own (a click meanwhile goes first), so that the
    // first click on a cell costs what a later one does.
    if (event->type() == QEvent::Paint && !informationPrepared_) {
        // Set before the timer is started, so that further paints before it fires do not start
        // another.
        informationPrepared_ = true;
        QTimer::singleShot(0, this, [this] { prepareInformationView(); });
    }
    return QWidget::event(event);
}

void RightSidebarView::prepareInformationView()
{
    // A symbol selected before this turn has already made the view, which is then used as it is.
    // Otherwise it is made hidden and without a symbol, and updateTabContent later gives it the
    // first one through setSymbol.
    if (!information_) {
        information_ = new InspectorInformationView(fontPicker_, nullptr, informationTab_);
        information_->setVisible(false);
        informationTab_->layout()->addWidget(information_);
    }
    // The fonts are loaded on another turn than the one that made the view, so input waiting in
    // between is handled first. With this object as the timer's context, nothing runs once the
    // sidebar is gone.
    QTimer::singleShot(0, this, [this] { information_->prepare(); });
}

void RightSidebarView::updateEmptyState()
{
    const std::size_t count = navigationModel_.selectedKeys().size();
    // The label belongs to the information tab alone: 0 keys give "No Selection", 3 keys "Multiple
    // Selected", and exactly 1 leaves the form uncovered.
    const bool shown = model_.sidebarTabMode() == RightSidebarTabMode::info && count != 1;
    emptyState_->setVisible(shown);
    if (!shown)
        return;
    emptyState_->setText(QString::fromStdString(
        count == 0 ? localized("No Selection",
                               "Single label that displays in the inspector sidebar when no symbols are selected")
                   : localized("Multiple Selected",
                               "Single label that displays in the inspector sidebar when multiple symbols are selected")));
}

void RightSidebarView::updateLowerPane()
{
    // The flag is needed beside the keys: at first the stored keys are empty and would match an
    // empty selection, so the pane for no selection would not be made. With both in place, a
    // reload that leaves the selection alone keeps the pane and its state.
    if (lowerPaneMade_ && lowerPaneKeys_ == navigationModel_.selectedKeys())
        return;
    lowerPaneKeys_ = navigationModel_.selectedKeys();
    lowerPaneMade_ = true;
    // Deleting the pane also takes it out of the splitter. The pointer is cleared at once because
    // the makers may give no pane, and the next change of selection would then delete it a second
    // time.
    delete lowerPane_;
    lowerPane_ = nullptr;
    if (!lowerPaneMakers_)
        return;
    for (const LowerPaneMaker &maker : lowerPaneMakers_()) {
        // A maker returns null when it has no pane for this selection, and the next one is asked.
        // The first pane wins, so the order of the makers is their priority; if none gives one,
        // the upper pane has the splitter to itself.
        if (QWidget *pane = maker(navigationModel_)) {
            lowerPane_ = pane;
            lowerPane_->setMinimumHeight(minimumPaneHeight);
            // The splitter becomes the pane's parent and places it below the upper pane, which was
            // added in the constructor.
            split_->addWidget(lowerPane_);
            break;
        }
    }
}

} // namespace Tessary
