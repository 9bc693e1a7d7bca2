/*
 * Builds a form that edits one RenderingModel through a binding, and keeps its controls in step
 * with that model. Pickers and the percentage editor receive bindings to single members, while the
 * switches and the slider write through handlers that then ask the watcher for a reread. reread is
 * the way back: it copies the model's values into the controls and shows or hides the parts that
 * depend on the mode. The constructor must create every control before the first reread, which
 * uses them without null checks. Icons are kept apart from the model and redrawn when the palette
 * changes.
 */
#include "TessaryShared/inspector/RenderingInspector.h"

#include "TessaryShared/inspector/InspectorIcons.h"
#include "TessaryShared/views/GroupedForm.h"
#include "TessaryShared/views/LocalizedText.h"
#include "TessaryShared/views/PercentageEditor.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace TessaryShared {

using Mode = RenderingModel::Mode;

// Built once, on the first call, and shared by the three symbol colour pickers. The tint colour is
// added here, after the system colours, because it is offered for symbols but not for the
// background.
const std::vector<ColorName> &RenderingInspector::selectableColorNames()
{
    static const std::vector<ColorName> names = [] {
        std::vector<ColorName> out = selectableSystemColorNames();
        out.push_back(ColorName::tintColor);
        return out;
    }();
    return names;
}

const std::vector<ColorName> &RenderingInspector::backgroundColorNames()
{
    static const std::vector<ColorName> names{ColorName::defaultSymbolBackground, ColorName::lightSymbolBackground,
                                              ColorName::darkSymbolBackground};
    return names;
}

namespace {

constexpr int iconColumnWidth = 20;
// Labels of rows whose controls stack sit this far down, level with the first control.
constexpr int stackedLabelTopPadding = 8;

// Plural only for palette mode, the one mode in which reread shows three pickers. The constructor
// and reread both take the title from here, so the label changes with the mode.
QString colorTitle(Mode mode)
{
    return mode == Mode::palette
               ? frameworkText("Colors", "sidebar header for the three color popups to control palette rendering mode")
               : frameworkText("Color", "sidebar header for the single color control used to control monochrome, "
                                        "multicolor, and hierarchical rendering modes");
}

// The divider sets the automatic choice, which leaves the mode to each symbol, apart from the four
// explicit modes.
std::vector<PopUpPicker<Mode>::Item> modeItems()
{
    using Picker = PopUpPicker<Mode>;
    return {
        Picker::Item{frameworkText("Automatic", "pop up button title for letting each symbol choose its own "
                                                 "preferred rendering mode"),
                      Mode::automatic},
        Picker::divider(),
        Picker::Item{frameworkText("Monochrome", "pop up button title for the monochrome rendering mode"),
                      Mode::monochrome},
        Picker::Item{frameworkText("Hierarchical", "pop up button title for the hierarchical rendering mode"),
                      Mode::hierarchical},
        Picker::Item{frameworkText("Palette", "pop up button title for the palette rendering mode"), Mode::palette},
        Picker::Item{frameworkText("Multicolor", "pop up button title for the multicolor rendering mode"),
                      Mode::multicolor},
    };
}

std::vector<PopUpPicker<VariableMode>::Item> variableModeItems()
{
    using Picker = PopUpPicker<VariableMode>;
    // Shown as they stand.
    return {
        Picker::Item{QStringLiteral("Default"), VariableMode::default_},
        Picker::Item{QStringLiteral("Color"), VariableMode::color},
        Picker::Item{QStringLiteral("Draw"), VariableMode::draw},
    };
}

QLabel *textLabel(const QString &text, int topPadding = 0)
{
    auto *label = new QLabel(text);
    label->setContentsMargins(0, topPadding, 0, 0);
    return label;
}

} // namespace

// The watcher's callback uses this object's controls, which are still missing at this point. It is
// only stored here; watching begins at the end of the constructor.
RenderingInspector::RenderingInspector(Binding<RenderingModel> renderingModel, QWidget *parent)
    : QWidget(parent), renderingModel_(std::move(renderingModel)), watcher_([this] { reread(); })
{
    auto *form = new GroupedForm(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(form);

    // A label with its icon in a column of its own.
    const auto iconLabel = [this](InspectorIcon icon, const QString &text, QWidget *buddy) {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *image = new QLabel(row);
        image->setFixedWidth(iconColumnWidth);
        image->setAlignment(Qt::AlignCenter);
        // The image label stays empty for now. It is remembered with its icon, as an int, so that
        // updateIcons can fill it in at the end and again after a palette change.
        icons_.emplace_back(image, static_cast<int>(icon));
        auto *title = new QLabel(text, row);
        // The buddy ties the text to its control for keyboard mnemonics and assistive tools.
        title->setBuddy(buddy);
        layout->addWidget(image);
        layout->addWidget(title);
        return row;
    };

    // Rendering.
    GroupedFormSection *rendering = form->addSection();
    modePicker_ = new PopUpPicker<Mode>(renderingModel_.member(&RenderingModel::mode), modeItems());
    const QString modeTitle = frameworkText(
        "Rendering Mode", "form label for picker determining monochrome, hierarchical, palette, or multicolor "
                          "rendering mode");
    modePicker_->setAccessibleName(modeTitle);
    rendering->addRow(iconLabel(InspectorIcon::paintPalette, modeTitle, modePicker_), modePicker_);

    // A switch that writes its part of the model.
    const auto addSwitch = [&](InspectorIcon icon, const QString &title, bool RenderingModel::*field) {
        auto *toggle = new QCheckBox;
        toggle->setAccessibleName(title);
        rendering->addRow(iconLabel(icon, title, toggle), toggle);
        // The outer lambda may capture by reference because it runs only inside the constructor.
        // This handler outlives it, so it takes the member pointer by value; a reference to field
        // would dangle.
        connect(toggle, &QCheckBox::toggled, this, [this, field](bool on) {
            renderingModel_.member(field).set(on);
            watcher_.setNeedsReread();
        });
        return toggle;
    };
    gradientsSwitch_ = addSwitch(
        InspectorIcon::gradientCircle,
        frameworkText("Gradients", "form label for control enabling automatic vertical gradients in symbols"),
        &RenderingModel::showGradients);
    variableSwitch_ = addSwitch(InspectorIcon::variableSlider,
                                frameworkText("Variable", "form label for control enabling variable rendering"),
                                &RenderingModel::isVariableColorEnabled);

    // The picker, slider and editor are children of this one widget, so hiding it in reread hides
    // all three together.
    variableRow_ = new QWidget;
    auto *variableLayout = new QHBoxLayout(variableRow_);
    variableLayout->setContentsMargins(0, 0, 0, 0);
    variableModePicker_ = new PopUpPicker<VariableMode>(renderingModel_.member(&RenderingModel::variableMode),
                                                        variableModeItems(), variableRow_);
    variableModePicker_->setAccessibleName(QStringLiteral("Variable Mode"));
    // The slider and the percentage editor share this binding, so they edit the same threshold.
    // The slider's handler holds a copy of it, since the local ends with the constructor.
    const Binding<Percentage> threshold = renderingModel_.member(&RenderingModel::variableColorThreshold);
    thresholdSlider_ = new QSlider(Qt::Horizontal, variableRow_);
    thresholdSlider_->setRange(0, thresholdSteps);
    thresholdSlider_->setAccessibleName(
        frameworkText("Threshold", "accessibility label of the variable colour threshold slider"));
    connect(thresholdSlider_, &QSlider::valueChanged, this, [this, threshold](int value) {
        // Turns the slider's whole-number position into a fraction: half of thresholdSteps gives
        // 0.5 and the far end gives 1. The cast keeps the division from dropping the fraction.
        threshold.set(Percentage::fromGkFloatValue(static_cast<double>(value) / thresholdSteps));
        watcher_.setNeedsReread();
    });
    thresholdEditor_ = new PercentageEditor(threshold, variableRow_);
    thresholdEditor_->setAccessibleName(
        frameworkText("Threshold", "accessibility label of the variable colour threshold slider"));
    variableLayout->addWidget(variableModePicker_);
    variableLayout->addWidget(thresholdSlider_, 1);
    variableLayout->addWidget(thresholdEditor_);
    rendering->addRow(variableRow_);

    // Colours, their swatches drawn against the background.
    GroupedFormSection *colors = form->addSection();
    // A snapshot for the initial state; backdrop refers into it and is valid until the constructor
    // ends. Later changes of the background reach the pickers through reread.
    const RenderingModel model = renderingModel_.get();
    const ColorName &backdrop = model.backgroundColor.colorName;
    auto *stack = new QWidget;
    auto *stackLayout = new QVBoxLayout(stack);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    // All three pickers are created whatever the mode is, and reread only toggles their
    // visibility. Switching to palette mode and back therefore rebuilds nothing.
    primaryPicker_ = new UserColorPicker(renderingModel_.member(&RenderingModel::primaryColor),
                                         selectableColorNames(), true, backdrop, stack);
    secondaryPicker_ = new UserColorPicker(renderingModel_.member(&RenderingModel::secondaryColor),
                                           selectableColorNames(), true, backdrop, stack);
    tertiaryPicker_ = new UserColorPicker(renderingModel_.member(&RenderingModel::tertiaryColor),
                                          selectableColorNames(), true, backdrop, stack);
    for (UserColorPicker *picker : {primaryPicker_, secondaryPicker_, tertiaryPicker_})
        stackLayout->addWidget(picker, 0, Qt::AlignTrailing);
    // The visible label names the three pickers together, so each pop-up gets a name of its own
    // for assistive tools.
    primaryPicker_->popUp().setAccessibleName(frameworkText("Primary Color", "accessibility label of a colour pop-up"));
    secondaryPicker_->popUp().setAccessibleName(
        frameworkText("Secondary Color", "accessibility label of a colour pop-up"));
    tertiaryPicker_->popUp().setAccessibleName(frameworkText("Tertiary Color", "accessibility label of a colour pop-up"));
    colorLabel_ = textLabel(colorTitle(model.mode), stackedLabelTopPadding);
    colors->addRow(colorLabel_, stack, true, {});

    // Background, never with an opacity.
    GroupedFormSection *background = form->addSection();
    backgroundPicker_ = new UserColorPicker(renderingModel_.member(&RenderingModel::backgroundColor),
                                            backgroundColorNames(), false, backdrop);
    const QString backgroundTitle =
        frameworkText("Background", "Label header for popup menu to preview glyphs with different appearances");
    backgroundPicker_->popUp().setAccessibleName(backgroundTitle);
    background->addRow(textLabel(backgroundTitle, stackedLabelTopPadding), backgroundPicker_, true, {});

    // Comes last because reread touches every control made above. The direct calls that follow
    // fill in the icons and the first values without waiting for a change to the model.
    watcher_.watch(renderingModel_);
    updateIcons();
    reread();
}

RenderingInspector::~RenderingInspector() = default;

void RenderingInspector::reread()
{
    const RenderingModel model = renderingModel_.get();
    {
        // The blockers last to the end of this block. Without them, setting a control would run
        // its handler and write back to the model what was just read. For the slider that could
        // also lose precision: with ten steps, say, a threshold of 0.34 would show at 3 and be
        // stored as 0.3.
        const QSignalBlocker gradients(gradientsSwitch_);
        gradientsSwitch_->setChecked(model.showGradients);
        const QSignalBlocker variable(variableSwitch_);
        variableSwitch_->setChecked(model.isVariableColorEnabled);
        const QSignalBlocker slider(thresholdSlider_);
        // Only the slider's position is limited; the model keeps its value. A threshold of 1.2
        // shows at the far end and an infinite one at the nearer end, while a NaN passes the clamp
        // and is caught by the finite check, which shows 0.
        const double fraction = std::clamp(model.variableColorThreshold.gkFloatValue(), 0.0, 1.0);
        thresholdSlider_->setValue(std::isfinite(fraction) ? static_cast<int>(std::lround(fraction * thresholdSteps))
                                                           : 0);
    }
    // Hiding the row leaves the variable mode and threshold in the model, so they are still there
    // when the switch is turned on again.
    variableRow_->setVisible(model.isVariableColorEnabled);
    modePicker_->reread();
    variableModePicker_->reread();

    // The primary picker stays visible in every mode, and the other two appear only for palette.
    // Their colours remain in the model while they are hidden.
    const bool palette = model.mode == Mode::palette;
    colorLabel_->setText(colorTitle(model.mode));
    secondaryPicker_->setVisible(palette);
    tertiaryPicker_->setVisible(palette);
    for (UserColorPicker *picker : {primaryPicker_, secondaryPicker_, tertiaryPicker_, backgroundPicker_}) {
        // A new background affects the swatches of all four pickers, so each one, the background's
        // own included, is given the current background before it rereads its colour.
        picker->setBackgroundAppearance(model.backgroundColor.colorName);
        picker->reread();
    }
}

void RenderingInspector::changeEvent(QEvent *event)
{
    // The icons are pixmaps with their colours painted in, so unlike text they do not follow a new
    // palette until redrawn. The event still goes on to QWidget for its own handling.
    if (event->type() == QEvent::PaletteChange)
        updateIcons();
    QWidget::changeEvent(event);
}

void RenderingInspector::updateIcons()
{
    // Turns the stored int back into the icon it came from. The values must come from
    // InspectorIcon, as iconLabel ensures; the size and pixel ratio are inspectorIcon's defaults,
    // 16 points at ratio 2.
    for (const auto &[label, icon] : icons_)
        label->setPixmap(inspectorIcon(static_cast<InspectorIcon>(icon), palette()));
}

} // namespace TessaryShared
