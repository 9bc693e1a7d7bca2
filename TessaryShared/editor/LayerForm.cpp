#include "TessaryShared/editor/LayerForm.h"

#include "TessaryShared/editor/EditorImages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace TessaryShared {

namespace {

QString text(const char *key, const char *comment) { return QCoreApplication::translate("tessaryShared", key, comment); }

QString eraseTitle() { return text("Erase", "picker menu title for layers that erase other parts of the symbol"); }
QString hiddenTitle()
{
    return text("Hidden", "picker menu title for layers that are hidden from the current rendering mode");
}

using Mono = UnifiedLayerInfo::MonochromeMode;
using Level = UnifiedLayerInfo::UnifiedHierarchyLevel;

// A readable title for a colour name of the picker.
QString colorTitle(const ColorName &name)
{
    if (name.rawValue.empty())
        return text("Custom Color", "picker menu title for a colour the user mixes");
    if (name == ColorName::unifiedErase)
        return eraseTitle();
    if (name == ColorName::hidden)
        return hiddenTitle();
    if (name == ColorName::sentira)
        return text("High-Legibility Gradient", "picker menu title for the high-legibility gradient colour");
    QString raw = QString::fromStdString(name.rawValue);
    if (raw.startsWith(QLatin1String("system")))
        raw = raw.mid(6);
    if (raw.endsWith(QLatin1String("Color")))
        raw.chop(5);
    if (!raw.isEmpty())
        raw[0] = raw[0].toUpper();
    return raw;
}

} // namespace

// --- ChoicePicker ------------------------------------------------------------------

ChoicePicker::ChoicePicker(const std::vector<QString> &titles, std::function<int()> current,
                           std::function<void(int)> choose, QWidget *parent)
    : QComboBox(parent), current_(std::move(current)), choose_(std::move(choose))
{
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (titles[i].isEmpty())
            insertSeparator(count());
        else
            addItem(titles[i], static_cast<int>(i));
    }
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::activated, this, [this](int row) {
        const QVariant entry = itemData(row);
        if (entry.isValid() && choose_)
            choose_(entry.toInt());
    });
    reread();
}

void ChoicePicker::reread()
{
    const int row = findData(current_ ? current_() : -1);
    QSignalBlocker block(this);
    setCurrentIndex(row);
}

bool ChoicePicker::chooseTitle(const QString &title)
{
    const int row = findText(title);
    if (row < 0)
        return false;
    setCurrentIndex(row);
    activated(row);
    return true;
}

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
    connect(list_, &QListWidget::itemChanged, this, &ManualLayerTagView::rowEdited);
    watcher_.watch(context_.layerTree);
    reread();
}

void ManualLayerTagView::reread()
{
    const std::vector<std::string> tags = context_.tags().get();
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
    const int row = list_->row(item);
    std::vector<std::string> tags = context_.tags().get();
    // A tag that is only white space is refused: the row shows the stored tag again.
    const std::optional<std::string> tag = normalizedTag(item->text().toStdString());
    if (tag && row >= 0 && static_cast<std::size_t>(row) < tags.size()) {
        tags[static_cast<std::size_t>(row)] = *tag;
        context_.tags().set(std::move(tags));
    }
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
    auto addToggle = [&](const QString &title, Binding<bool> binding) {
        auto *box = new QCheckBox(title, this);
        layout->addWidget(box);
        toggles_.push_back(box);
        bindings_.push_back(binding);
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
    watcher_.watch(context_.layerTree);
    reread();
}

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
    if (isInsideShapeGroup_) {
        const Binding<Mono> behavior = context_.field(&UnifiedLayerInfo::shapeGroupBehavior);
        behaviorPicker_ = new ChoicePicker(
            {text("Fill", "pop up menu label for monochrome setting where there layer draws color"), eraseTitle()},
            [behavior] { return behavior.get() == Mono::draw ? 0 : 1; },
            [this, behavior](int i) {
                behavior.set(i == 0 ? Mono::draw : Mono::erase);
                watcher_.setNeedsReread();
            },
            this);
        setFlexibleButtonSizing(behaviorPicker_);
        layout->addWidget(behaviorPicker_);
    } else {
        buildModeControl(handler);
        if (context_.showVariableRenderingControls) {
            const UnifiedLayerInfo info = context_.info();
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
        optionsButton_ = new ToggleButton("ellipsis.circle", optionsAreOn(), [this] { toggleOptions(); },
                                          context_.isSelected, this);
        optionsButton_->setToolTip(text("Options", "tooltip of the button that opens a layer's options"));
        layout->addWidget(optionsButton_);
    }
    layout->addStretch();
    if (!context_.snapshot)
        watcher_.watch(context_.layerTree); // else the outline refreshes the form
}

void LayerForm::buildModeControl(const UnifiedAnnotationHandler &handler)
{
    switch (handler.controlsMode()) {
    case UnifiedAnnotationHandler::ControlsMode::monochrome: {
        const Binding<std::optional<Mono>> mode = context_.field(&UnifiedLayerInfo::monochrome);
        modePicker_ = new ChoicePicker(
            {text("Fill", "pop up menu label for monochrome setting where there layer draws color"), QString(),
             eraseTitle(), hiddenTitle()},
            [mode] {
                const auto value = mode.get();
                return !value ? 3 : *value == Mono::draw ? 0 : 2;
            },
            [this, mode](int i) {
                mode.set(i == 0 ? std::optional(Mono::draw) : i == 2 ? std::optional(Mono::erase) : std::nullopt);
                watcher_.setNeedsReread();
            },
            this);
        break;
    }
    case UnifiedAnnotationHandler::ControlsMode::hierarchical: {
        const Binding<std::optional<Level>> level = context_.field(&UnifiedLayerInfo::hierarchical);
        // primary ... quaternary, a divider, erase, hidden
        static constexpr Level order[] = {Level::primary, Level::secondary, Level::tertiary, Level::quaternary};
        modePicker_ = new ChoicePicker(
            {text("Primary", "hierarchy level"), text("Secondary", "hierarchy level"),
             text("Tertiary", "hierarchy level"), text("Quaternary", "hierarchy level"), QString(), eraseTitle(),
             hiddenTitle()},
            [level] {
                const auto value = level.get();
                if (!value)
                    return 6;
                if (*value == Level::erase)
                    return 5;
                return static_cast<int>(*value);
            },
            [this, level](int i) {
                if (i < 4)
                    level.set(order[i]);
                else if (i == 5)
                    level.set(Level::erase);
                else
                    level.set(std::nullopt);
                watcher_.setNeedsReread();
            },
            this);
        break;
    }
    case UnifiedAnnotationHandler::ControlsMode::multicolor: {
        const std::vector<ColorName> entries = handler.colorPickerEntries();
        std::vector<QString> titles;
        std::vector<ColorName> names; // by title position
        for (const ColorName &name : entries) {
            titles.push_back(colorTitle(name));
            names.push_back(name);
            if (name.rawValue.empty()) { // a divider after the custom entry
                titles.emplace_back();
                names.emplace_back("");
            }
        }
        const Binding<ColorName> color = context_.colorName();
        const auto customIndex = static_cast<int>(std::find(entries.begin(), entries.end(), ColorName("")) - entries.begin());
        modePicker_ = new ChoicePicker(
            titles,
            [color, names, customIndex] {
                const ColorName current = color.get();
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (!names[i].rawValue.empty() && names[i] == current)
                        return static_cast<int>(i);
                return ColorName::parseCustom(current.rawValue) ? customIndex : -1;
            },
            [this, color, names](int i) {
                ColorName chosen = names[static_cast<std::size_t>(i)];
                if (chosen.rawValue.empty()) {
                    if (ColorName::parseCustom(color.get().rawValue))
                        return; // already a custom colour
                    chosen = ColorName("#808080"); // the custom colour starts grey
                }
                color.set(chosen);
                watcher_.setNeedsReread();
            },
            this);
        opacity_ = new QDoubleSpinBox(this);
        opacity_->setRange(0, 100);
        opacity_->setDecimals(0);
        opacity_->setSuffix(QStringLiteral(" %"));
        opacity_->setKeyboardTracking(false);
        const Binding<double> opacity = context_.opacity();
        connect(opacity_, &QDoubleSpinBox::valueChanged, this, [this, opacity](double percent) {
            opacity.set(percent / 100);
            watcher_.setNeedsReread();
        });
        break;
    }
    }
    setFlexibleButtonSizing(modePicker_);
    layout()->addWidget(modePicker_);
    if (opacity_)
        layout()->addWidget(opacity_);
    reread();
}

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
    if (!popover_)
        popover_ = new LayerOptionsPopover(context_, showAdvancedOptions_, this);
    popover_->move(optionsButton_->mapToGlobal(QPoint(0, optionsButton_->height())));
    popover_->show();
}

void LayerForm::reread()
{
    if (modePicker_)
        modePicker_->reread();
    if (behaviorPicker_)
        behaviorPicker_->reread();
    if (opacity_) {
        QSignalBlocker block(opacity_);
        opacity_->setValue(context_.opacity().get() * 100);
        opacity_->setEnabled(context_.info().multicolor.has_value());
    }
    if (variableBar_)
        variableBar_->reread();
    if (optionsButton_)
        optionsButton_->setOn(optionsAreOn());
}

void LayerForm::setSelected(bool selected)
{
    context_.isSelected = selected;
    if (optionsButton_)
        optionsButton_->setUseAlternateColors(selected);
}

} // namespace TessaryShared
