/*
 * Builds the widgets beside an outline row from the node's kind and the handler's controls mode,
 * and ties them to bindings of the row's context. A user's change goes through a binding into the
 * layer tree, and the display comes back through reread(), which copies model values into the
 * controls. The form may read from the outline's snapshot and is then refreshed from outside,
 * whereas the pop-over and the tag list drop the snapshot and watch the tree themselves. Which
 * controls exist is settled in the form's constructor, so a node that moves into or out of a shape
 * group needs a new form.
 */
#include "TessaryShared/editor/LayerForm.h"

#include "TessaryShared/editor/EditorImages.h"
#include "TessaryShared/views/ColorNamePicker.h"
#include "TessaryShared/views/LayerModePickers.h"
#include "TessaryShared/views/LocalizedText.h"
#include "TessaryShared/views/PopoverPlacement.h"
#include "TessaryShared/views/PercentageEditor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace TessaryShared {

namespace {

QString text(const char *key, const char *comment) { return frameworkText(key, comment); }

using Mono = UnifiedLayerInfo::MonochromeMode;

// The colour picker's entries: the handler's names with the custom entry
// (an empty name) followed by a divider.
std::vector<ColorNamePickerSelection> colorSelections(const UnifiedAnnotationHandler &handler)
{
    // The handler's order is kept: an empty name followed by "red" gives custom, divider, "red".
    std::vector<ColorNamePickerSelection> entries;
    for (const ColorName &name : handler.colorPickerEntries()) {
        if (!name.rawValue.empty()) {
            entries.push_back(ColorNamePickerSelection::system(name));
            continue;
        }
        entries.push_back(ColorNamePickerSelection::custom());
        entries.push_back(ColorNamePickerSelection::divider());
    }
    return entries;
}

// The row's colour as the picker edits it: choosing no colour hides the layer.
Binding<std::optional<ColorName>> optionalColor(const Binding<ColorName> &color)
{
    return Binding<std::optional<ColorName>>([color] { return std::optional<ColorName>(color.get()); },
                                             [color](std::optional<ColorName> name) {
                                                 // Hidden is what the colorName setter turns into
                                                 // removing the multicolor info, so "no colour" needs
                                                 // no separate path.
                                                 color.set(name.value_or(ColorName::hidden));
                                             },
                                             color.changes());
}

} // namespace

// --- ManualLayerTagView ------------------------------------------------------------

ManualLayerTagView::ManualLayerTagView(LayerEditorContext context, QWidget *parent)
    : QWidget(parent), context_(context.unsnapshotted()), watcher_([this] { reread(); })
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(text("Tags", "Manually added layer tags."), this));
    list_ = new QListWidget(this);
    list_->setAlternatingRowColors(true);
    list_->setFixedSize(150, 100);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::SelectedClicked);
    layout->addWidget(list_);
    auto *buttons = new QHBoxLayout;
    add_ = new QToolButton(this);
    add_->setAutoRaise(true);
    add_->setIcon(EditorImages::icon("plus", {14, 14}, palette().color(QPalette::ButtonText)));
    add_->setAccessibleName(QStringLiteral("plus"));
    remove_ = new QToolButton(this);
    remove_->setAutoRaise(true);
    remove_->setIcon(EditorImages::icon("minus", {14, 14}, palette().color(QPalette::ButtonText)));
    remove_->setAccessibleName(QStringLiteral("minus"));
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(add_, &QToolButton::clicked, this, &ManualLayerTagView::addTag);
    connect(remove_, &QToolButton::clicked, this, &ManualLayerTagView::removeTag);
    // itemChanged also fires when code alters an item, not only after typing, which is why
    // reread() has to block the list's signals.
    connect(list_, &QListWidget::itemChanged, this, &ManualLayerTagView::rowEdited);
    // This context carries no snapshot, so nobody else refreshes the list: it watches the tree
    // itself and fills its rows once by hand.
    watcher_.watch(context_.layerTree);
    reread();
}

// Rebuilds all rows from the stored tags. The selection is kept by row number, not by text: with
// three tags and row 1 removed, the former row 2 moves up and is selected, while after removing
// row 2 the number is out of range and no row is selected again.
void ManualLayerTagView::reread()
{
    const std::vector<std::string> tags = context_.tags().get();
    // Without the blocker, setFlags on an item already in the list would emit itemChanged and run
    // rowEdited, writing to the model in the middle of a reread.
    QSignalBlocker block(list_);
    const int selected = list_->currentRow();
    list_->clear();
    for (const std::string &tag : tags) {
        auto *item = new QListWidgetItem(QString::fromStdString(tag), list_);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    if (selected >= 0 && selected < list_->count())
        list_->setCurrentRow(selected);
}

void ManualLayerTagView::rowEdited(QListWidgetItem *item)
{
    // The row number doubles as the index into the tags, because reread() adds the rows in stored
    // order. It is checked against a fresh read below, as the model may have changed since the
    // list was filled.
    const int row = list_->row(item);
    std::vector<std::string> tags = context_.tags().get();
    // A tag that is only white space is refused: the row shows the stored tag again.
    const std::optional<std::string> tag = normalizedTag(item->text().toStdString());
    if (tag && row >= 0 && static_cast<std::size_t>(row) < tags.size()) {
        tags[static_cast<std::size_t>(row)] = *tag;
        context_.tags().set(std::move(tags));
    }
    // Asked for even when nothing was written: a refused text still stands in the row, and the
    // stored tag may differ from what was typed.
    watcher_.setNeedsReread();
}

void ManualLayerTagView::addTag()
{
    std::vector<std::string> tags = context_.tags().get();
    tags.emplace_back("New Tag"); // always this text, also when the node has it already
    context_.tags().set(std::move(tags));
    watcher_.setNeedsReread();
}

void ManualLayerTagView::removeTag()
{
    // With no current row this is -1, which the check below turns away before the number is used
    // as an offset.
    const int row = list_->currentRow();
    std::vector<std::string> tags = context_.tags().get();
    if (row < 0 || static_cast<std::size_t>(row) >= tags.size())
        return;
    tags.erase(tags.begin() + row);
    context_.tags().set(std::move(tags));
    watcher_.setNeedsReread();
}

// --- LayerOptionsPopover -------------------------------------------------------------

LayerOptionsPopover::LayerOptionsPopover(LayerEditorContext context, bool showAdvancedOptions, QWidget *parent)
    : QFrame(parent, Qt::Popup), context_(context.unsnapshotted()), watcher_([this] { reread(); })
{
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(300);
    auto *layout = new QVBoxLayout(this);
    if (showAdvancedOptions) {
        tags_ = new ManualLayerTagView(context_, this);
        layout->addWidget(tags_);
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        layout->addWidget(line);
    }
    // Adds the box and its binding in step, so toggles_[i] and bindings_[i] belong together. The
    // accessors go by position, which fixes the order of the calls below: 0 erase behind, 1 pulse,
    // 2 rotate and, with advanced options only, 3 align and 4 opt out. A new toggle put between
    // them would shift the later accessors.
    auto addToggle = [&](const QString &title, Binding<bool> binding) {
        auto *box = new QCheckBox(title, this);
        layout->addWidget(box);
        toggles_.push_back(box);
        bindings_.push_back(binding);
        // clicked comes from the user's action and not from setChecked, so showing a value never
        // writes it. The binding is captured by value because the parameter is gone once addToggle
        // returns.
        connect(box, &QCheckBox::clicked, this, [this, binding](bool on) {
            binding.set(on);
            watcher_.setNeedsReread();
        });
    };
    addToggle(text("Erase Behind",
                   "form toggle title for whether or not a layer erases behind itself before drawing its fill"),
              context_.field(&UnifiedLayerInfo::clearBehind));
    addToggle(text("Can Pulse", "checkbox title for whether or not a layer pulses when a symbol runs its "
                                "pulse-by-layer animation"),
              context_.field(&UnifiedLayerInfo::canPulse));
    addToggle(text("Can Rotate", "checkbox title for whether or not a layer can move by rotation when animating"),
              context_.field(&UnifiedLayerInfo::canRotate));
    if (showAdvancedOptions) {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        layout->addWidget(line);
        layout->addWidget(new QLabel(text("Gradients", "section title of a layer's gradient options"), this));
        addToggle(text("Align To Layer", "checkbox title for aligning a layer's gradient to the layer"),
                  context_.gradientAlignToLayer());
        addToggle(text("Opt Out", "checkbox title for a layer that takes no gradient"), context_.gradientOptOut());
    }
    // Nothing outside refreshes this pop-over, since its context has no snapshot. The first reread
    // must come after all toggles are added, as it sets their initial state.
    watcher_.watch(context_.layerTree);
    reread();
}

// Shows the values of the row's own node, even though a click may write to every selected layer.
void LayerOptionsPopover::reread()
{
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        QSignalBlocker block(toggles_[i]);
        toggles_[i]->setChecked(bindings_[i].get());
    }
}

// --- LayerForm -----------------------------------------------------------------------

LayerForm::LayerForm(const UnifiedAnnotationHandler &handler, LayerEditorContext context,
                     bool differentiateWithoutColor, QWidget *parent)
    : QWidget(parent), context_(std::move(context)), showAdvancedOptions_(handler.showAdvancedOptions()),
      watcher_([this] { reread(); })
{
    // These two answers steer the rest of the constructor and are not asked again. A shape group
    // nested in another one gets the filled marker, because its own kind is tested first, but
    // still receives the Fill/Erase control of a nested node.
    isShapeGroup_ = context_.isShapeGroup();
    isInsideShapeGroup_ = context_.isInsideShapeGroup();
    marker_ = isShapeGroup_ ? "puzzlepiece.fill" : isInsideShapeGroup_ ? "puzzlepiece" : "";

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 2, 0);
    if (!marker_.empty()) {
        auto *marker = new QLabel(this);
        marker->setPixmap(EditorImages::pixmap(marker_, {14, 14}, palette().color(QPalette::WindowText),
                                               devicePixelRatioF()));
        marker->setAccessibleName(QString::fromStdString(marker_));
        layout->addWidget(marker);
    }
    // In this branch modePicker_, colorPicker_, variableBar_ and optionsButton_ stay null, so code
    // that uses them later has to test them first, as reread() and setSelected() do.
    if (isInsideShapeGroup_) {
        behaviorPicker_ = new PopUpPicker<Behavior>(
            context_.field(&UnifiedLayerInfo::shapeGroupBehavior),
            {{frameworkText("Fill", "pop up menu label for monochrome setting where there layer draws color"), Mono::draw},
             {eraseLayerTitle(), Mono::erase}},
            this);
        setFlexibleButtonSizing(behaviorPicker_);
        layout->addWidget(behaviorPicker_);
    } else {
        buildModeControl(handler);
        if (context_.showVariableRenderingControls) {
            const UnifiedLayerInfo info = context_.info();
            // Words the tooltip as what a click would do, from the state while the form is being
            // built: a switch that is on gets the "Deactivate" text.
            auto tip = [](bool on, const char *onKey, const char *onComment, const char *offKey,
                          const char *offComment) { return (on ? text(onKey, onComment) : text(offKey, offComment)).toStdString(); };
            variableBar_ = new ToggleBar(
                {{"slider.horizontal.below.square.and.square.filled", context_.field(&UnifiedLayerInfo::useAutovariable),
                  tip(info.useAutovariable, "Deactivate variable color", "Tooltip for variable color button",
                      "Activate variable color", "Tooltip for inactive variable color button"),
                  false},
                 {"slider.horizontal.below.scribble", context_.field(&UnifiedLayerInfo::enableVariableDraw),
                  tip(info.enableVariableDraw, "Deactivate variable draw", "Tooltip for variable draw button",
                      "Activate variable draw", "Tooltip for inactive variable draw button"),
                  false}},
                context_.isSelected, differentiateWithoutColor, this);
            layout->addWidget(variableBar_);
        }
        // The click handler captures this, which holds because the button is a child of the form
        // and is destroyed with it.
        optionsButton_ = new ToggleButton("ellipsis.circle", optionsAreOn(), [this] { toggleOptions(); },
                                          context_.isSelected, this);
        optionsButton_->setToolTip(text("Options", "tooltip of the button that opens a layer's options"));
        layout->addWidget(optionsButton_);
    }
    layout->addStretch();
    if (!context_.snapshot)
        watcher_.watch(context_.layerTree); // else the outline refreshes the form
}

// Creates the one control that fits the handler's mode and leaves its pop-up in modePicker_,
// whichever mode it is. It adds to layout(), so the constructor has to install the layout before
// calling it.
void LayerForm::buildModeControl(const UnifiedAnnotationHandler &handler)
{
    switch (handler.controlsMode()) {
    case UnifiedAnnotationHandler::ControlsMode::monochrome:
        modePicker_ = new MonochromePicker(context_.field(&UnifiedLayerInfo::monochrome), true, this);
        break;
    case UnifiedAnnotationHandler::ControlsMode::hierarchical:
        modePicker_ = new HierarchicalPicker(context_.field(&UnifiedLayerInfo::hierarchical), true, this);
        break;
    case UnifiedAnnotationHandler::ControlsMode::multicolor:
        colorPicker_ = new ColorNamePicker(optionalColor(context_.colorName()), context_.opacity(),
                                           colorSelections(handler), handler.colorNameMapper(), ColorName::tintColor,
                                           this);
        // The pop-up is part of the colour picker, which stays its owner; modePicker_ only points
        // at it, so that callers find a combo box in every mode.
        modePicker_ = &colorPicker_->popUp();
        break;
    }
    setFlexibleButtonSizing(modePicker_);
    // In multicolor the whole colour picker is laid out. Adding modePicker_ there would move the
    // pop-up out of its picker and leave the opacity editor behind.
    layout()->addWidget(colorPicker_ ? static_cast<QWidget *>(colorPicker_) : modePicker_);
}

// Null in the other modes, inside a shape group, and whenever the colour picker currently shows no
// opacity.
PercentageEditor *LayerForm::opacityField() const
{
    return colorPicker_ && colorPicker_->showOpacity() ? &colorPicker_->opacityEditor() : nullptr;
}

// One of the three basic options is enough to light the button. Tags and gradient flags do not
// count, so a layer with only those set shows it unlit.
bool LayerForm::optionsAreOn() const
{
    const UnifiedLayerInfo info = context_.info();
    return info.clearBehind || info.canPulse || info.canRotate;
}

void LayerForm::toggleOptions()
{
    if (popover_ && popover_->isVisible()) {
        popover_->hide();
        return;
    }
    // Made at the first click and then kept as a child of the form, hidden and shown again. Its
    // copy of the context does not go stale for edits, because modifySelectedInfos reads the
    // selection through the binding at each write and does not look at isSelected.
    if (!popover_)
        popover_ = new LayerOptionsPopover(context_, showAdvancedOptions_, this);
    showPopover(*popover_, *optionsButton_);
}

// Passes the refresh on to whichever controls exist. modePicker_ is held as a plain QComboBox, so
// the casts find the concrete picker; colorPicker_ is tested first because in multicolor
// modePicker_ is merely its inner pop-up. A null modePicker_ makes both casts yield null and is
// skipped.
void LayerForm::reread()
{
    if (colorPicker_)
        colorPicker_->reread();
    else if (auto *picker = dynamic_cast<PopUpPicker<std::optional<Mono>> *>(modePicker_))
        picker->reread();
    else if (auto *levels = dynamic_cast<HierarchicalPicker *>(modePicker_))
        levels->reread();
    if (behaviorPicker_)
        behaviorPicker_->reread();
    if (variableBar_)
        variableBar_->reread();
    if (optionsButton_)
        optionsButton_->setOn(optionsAreOn());
}

// Changes the look of the row, not where its edits go: the targets come from the selection
// binding.
void LayerForm::setSelected(bool selected)
{
    context_.isSelected = selected;
    if (optionsButton_)
        optionsButton_->setUseAlternateColors(selected);
}

} // namespace TessaryShared
