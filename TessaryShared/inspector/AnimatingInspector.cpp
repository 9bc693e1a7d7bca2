/*
 * Shows an animation model as a form and writes edits back to it. The edit handlers take a copy of
 * the model through the binding, change the copy, set it back and ask the watcher for a reread.
 * The watcher's callback is reread(), which carries the model's values into the widgets, so a
 * handler does not update other controls itself. Since reread() also runs when the constructor
 * ends, the widgets it uses must exist by then.
 */
#include "TessaryShared/inspector/AnimatingInspector.h"

#include "TessaryShared/inspector/AnimationOptionsForm.h"
#include "TessaryShared/inspector/AnimationText.h"
#include "TessaryShared/rendering/NumberFormats.h"
#include "TessaryShared/views/FieldEdits.h"
#include "TessaryShared/views/PercentText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace TessaryShared {

namespace {

using Preset = AnimatingModel::Preset;
using RepeatSetting = AnimatingModel::RepeatSetting;

struct PresetTitle {
    Preset preset;
    const char *key;
    const char *comment;
};

// A preset's numeric value is used as the row number, so the rows must stand in the enum's order
// and a new preset needs its row at the matching place.
constexpr std::array<PresetTitle, 12> presetTitles{{
    {Preset::appear, "Appear", "Picker menu item title for the 'Appear' preset"},
    {Preset::drawOn, "Draw On", "Picker menu item title for the 'Draw On' preset"},
    {Preset::bounce, "Bounce", "Picker menu item title for the 'Bounce' preset"},
    {Preset::pulse, "Pulse", "Picker menu item title for the 'Pulse' preset"},
    {Preset::wiggle, "Wiggle", "Picker menu item title for the 'Wiggle' preset"},
    {Preset::rotate, "Rotate", "Picker menu item title for the 'Rotate' preset"},
    {Preset::replace, "Replace", "Picker menu item title for the 'Replace' preset"},
    {Preset::scale, "Scale", "Picker menu item title for the 'Scale' preset"},
    {Preset::variableColor, "Variable Color", "Picker menu item title for the 'Variable Color' preset"},
    {Preset::breathe, "Breathe", "Picker menu item title for the 'Breathe' preset"},
    {Preset::disappear, "Disappear", "Picker menu item title for the 'Disappear' preset"},
    {Preset::drawOff, "Draw Off", "Picker menu item title for the 'Draw Off' preset"},
}};

QString presetDisplayName(Preset preset)
{
    const PresetTitle &title = presetTitles[static_cast<std::size_t>(preset)];
    return animationText(title.key, title.comment);
}

// The menu's order; none marks a divider.
constexpr std::array<std::optional<Preset>, 14> presetMenuOrder{
    Preset::appear, Preset::drawOn,  std::nullopt,          Preset::bounce,  Preset::scale,
    Preset::wiggle, Preset::rotate,  Preset::breathe,       Preset::pulse,   Preset::variableColor,
    Preset::replace, std::nullopt,   Preset::drawOff,       Preset::disappear};

constexpr int sliderSteps = 1000; // the slider's integer positions over its range

} // namespace

double AnimatingInspector::clampedRepeatInterval(double seconds)
{
    // std::clamp compares with <, which is false for NaN, so a NaN would come through unchanged.
    // Infinities need no test, as they end at a bound.
    if (std::isnan(seconds))
        return minimumRepeatInterval;
    // +0 for -0, so the field never shows a minus sign before nothing.
    return std::clamp(seconds, minimumRepeatInterval, maximumRepeatInterval) + 0.0;
}

std::string AnimatingInspector::code(const AnimatingModel &model, AnimationCodeLanguage language)
{
    return language == AnimationCodeLanguage::corsa ? model.corsaCode() : model.vellocCode();
}

AnimatingInspector::AnimatingInspector(Binding<AnimatingModel> model, bool showAdvancedControls, QWidget *parent)
    : QWidget(parent), model_(std::move(model)), showAdvancedControls_(showAdvancedControls),
      wiggleDirectionLabel_(animationText(
          "Direction", "radio button group label for choosing what direction is used for a wiggle animation")),
      watcher_([this] { reread(); })
{
    auto *column = new QVBoxLayout(this);

    // Section 1: the preset and how often it plays.
    auto *presetAndRepeat = new QFormLayout;
    presetMenu_ = new QComboBox;
    // Each item carries its preset as data, since row and enum value differ: the divider takes row
    // 2, so Bounce is row 3 but entry 2 of the titles.
    for (const auto &entry : presetMenuOrder) {
        if (entry)
            presetMenu_->addItem(presetDisplayName(*entry), static_cast<int>(*entry));
        else
            presetMenu_->insertSeparator(presetMenu_->count());
    }
    // activated is sent for the user's choice only, not for setCurrentIndex(), so reread() can
    // select a row without writing to the model again.
    connect(presetMenu_, &QComboBox::activated, this, [this](int index) {
        AnimatingModel model = model_.get();
        model.setPreset(static_cast<Preset>(presetMenu_->itemData(index).toInt()));
        model_.set(std::move(model));
        watcher_.setNeedsReread();
    });
    playButton_ = new QToolButton;
    // The text that reread() sets is not drawn in this style, but it serves as the tooltip.
    playButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    playButton_->setIconSize(QSize(34, 14));
    connect(playButton_, &QToolButton::clicked, this, [this] { togglePlayback(); });
    auto *presetRow = new QHBoxLayout;
    presetRow->addWidget(presetMenu_, 1);
    presetRow->addWidget(playButton_);
    presetAndRepeat->addRow(animationText("Animation", "Sidebar section title for the animation inspector"), presetRow);

    repeatPicker_ = new QComboBox;
    repeatPicker_->addItem(animationText("Once", "radio button title to only play a symbol animation once"),
                           static_cast<int>(RepeatSetting::once));
    repeatPicker_->addItem(
        animationText("Repeat with Delay", "radio button title for repeating a symbol animation with a delay interval, "
                                           "AND leading label for the text field to specify that delay"),
        static_cast<int>(RepeatSetting::repeat));
    repeatPicker_->addItem(
        animationText("Continuously", "radio button title for playing a symbol animation continuously"),
        static_cast<int>(RepeatSetting::continuous));
    // Choosing Repeat with Delay also brings up the delay field, but only through the reread,
    // which sets its visibility.
    connect(repeatPicker_, &QComboBox::activated, this, [this](int index) {
        AnimatingModel model = model_.get();
        model.setRepeatSetting(static_cast<RepeatSetting>(repeatPicker_->itemData(index).toInt()));
        model_.set(std::move(model));
        watcher_.setNeedsReread();
    });
    delayField_ = new QLineEdit;
    delayField_->setFixedWidth(40);
    // editingFinished waits for Return or for the focus to leave, so half-typed numbers do not
    // reach the model.
    connect(delayField_, &QLineEdit::editingFinished, this, [this] { commitDelay(); });
    auto *repeatRow = new QHBoxLayout;
    repeatRow->addWidget(repeatPicker_, 1);
    repeatRow->addWidget(delayField_);
    presetAndRepeat->addRow(
        animationText("Repeat", "tooltip text for the button that turns on looping for animations"), repeatRow);
    column->addLayout(presetAndRepeat);

    // Section 2: the preset's options and the actions on them.
    optionsForm_ = new AnimationOptionsForm(model_, showAdvancedControls_, wiggleDirectionLabel_);
    column->addWidget(optionsForm_);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    resetButton_ = new QPushButton(
        animationText("Reset", "button text showing that an animation preset has been changed from its default "
                               "settings in the animation sidebar"));
    connect(resetButton_, &QPushButton::clicked, this, [this] {
        AnimatingModel model = model_.get();
        model.resetCurrentSettings();
        model_.set(std::move(model));
        watcher_.setNeedsReread();
    });
    actions->addWidget(resetButton_);
    copyButton_ = new QToolButton;
    copyButton_->setText(QStringLiteral("\u2398"));
    copyButton_->setPopupMode(QToolButton::InstantPopup);
    // setMenu() does not take ownership, so the button is made the menu's parent and deletes it.
    copyMenu_ = new QMenu(copyButton_);
    copyMenu_->addAction(animationText("Copy Configuration for Corsa", "menu item title for copying the code needed "
                                                                       "to specify a symbol animation in Corsa"),
                         this, [this] { copyCode(AnimationCodeLanguage::corsa); });
    copyMenu_->addAction(animationText("Copy Configuration for Velloc", "menu item title for copying the code needed "
                                                                        "to specify a symbol animation in Velloc"),
                         this, [this] { copyCode(AnimationCodeLanguage::velloc); });
    copyButton_->setMenu(copyMenu_);
    actions->addWidget(copyButton_);
    column->addLayout(actions);

    if (showAdvancedControls_) {
        const QString speed = animationText(
            "Speed", "Slider label for controlling the speed multiplier of the preview animations");
        speedSlider_ = new QSlider(Qt::Horizontal);
        speedSlider_->setRange(0, sliderSteps);
        speedSlider_->setAccessibleName(speed);
        // Position 500 of 1000 gives the middle of the speed range; the arithmetic is in double,
        // so nothing is lost to integer division. valueChanged is also sent when code moves the
        // slider, so reread() has to block it.
        connect(speedSlider_, &QSlider::valueChanged, this, [this](int position) {
            commitSpeed(minimumSliderSpeed + (maximumSliderSpeed - minimumSliderSpeed) * position / sliderSteps);
        });
        speedField_ = new QLineEdit;
        speedField_->setFixedWidth(60);
        speedField_->setAlignment(Qt::AlignCenter);
        connect(speedField_, &QLineEdit::editingFinished, this, [this] { commitSpeedText(); });
        auto *speedRow = new QHBoxLayout;
        speedRow->addWidget(speedSlider_, 1);
        speedRow->addWidget(speedField_);
        auto *speedForm = new QFormLayout;
        speedForm->addRow(speed, speedRow);
        column->addLayout(speedForm);
    }
    column->addStretch(1);

    // Comes after the widgets are built, as the callback uses them. The direct reread() fills the
    // form at once, without waiting for a change of the model.
    watcher_.watch(model_);
    reread();
}

AnimatingInspector::~AnimatingInspector() = default;

void AnimatingInspector::togglePlayback()
{
    // The first write already stops whatever the symbol views play.
    AnimatingModel model = model_.get();
    model.setAllowScrubbing(false);
    // A copy is set here and the model is then fetched again, so needsStop() judges the state as
    // it stands after this write, not the one held before it.
    model_.set(model);
    model = model_.get();
    // The same test picks the button's text and icon in reread().
    if (model.needsStop())
        model.stop();
    else
        model.commit();
    model_.set(std::move(model));
    watcher_.setNeedsReread();
}

void AnimatingInspector::copyCode(AnimationCodeLanguage language)
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership of data in setMimeData(), so it must not be deleted here. The
    // code is made from the model as it is at the moment of the click.
    auto *data = new QMimeData;
    data->setText(QString::fromStdString(code(model_.get(), language)));
    clipboard->setMimeData(data);
}

void AnimatingInspector::commitDelay()
{
    // Leaving the field without an edit does not replay.
    const auto text = takeEditedText(*delayField_);
    if (!text)
        return;
    // Text that is no number leaves the delay as it was.
    if (const auto typed = secondsFormatter().number(text->toStdString())) {
        // A number out of range is stored as the nearest bound, not refused.
        AnimatingModel model = model_.get();
        model.setRepeatInterval(clampedRepeatInterval(*typed));
        model_.set(std::move(model));
    }
    // Asked for also when the text was no number or was clamped, as the field then shows something
    // other than the model's value.
    watcher_.setNeedsReread();
}

void AnimatingInspector::commitSpeed(double speed)
{
    // NaN would pass through std::clamp as it is. Slider and typed text both end here, so the
    // bounds below hold for either.
    if (std::isnan(speed))
        return;
    AnimatingModel model = model_.get();
    model.speed = std::clamp(speed, minimumSliderSpeed, maximumSliderSpeed);
    model_.set(std::move(model));
    watcher_.setNeedsReread();
}

void AnimatingInspector::commitSpeedText()
{
    const auto text = takeEditedText(*speedField_);
    if (!text)
        return;
    if (const auto fraction = percentFraction(*text))
        commitSpeed(*fraction);
    // commitSpeed() has already asked when the text gave a fraction; this request serves text that
    // did not, so that the field can go back to the model's speed.
    watcher_.setNeedsReread();
}

void AnimatingInspector::reread()
{
    // One copy serves all the widgets, so they agree with each other. findData() gives -1 for a
    // value without a row, which leaves the box with no selection.
    const AnimatingModel model = model_.get();
    presetMenu_->setCurrentIndex(presetMenu_->findData(static_cast<int>(model.preset())));

    const bool stops = model.needsStop();
    playButton_->setText(stops ? animationText("Stop", "button text for stopping a looping animation while it's playing")
                               : animationText("Preview", "button text for playing an animation"));
    playButton_->setToolTip(playButton_->text());
    playButton_->setIcon(style()->standardIcon(stops ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));

    const RepeatSetting repeat = model.repeatSetting();
    repeatPicker_->setCurrentIndex(repeatPicker_->findData(static_cast<int>(repeat)));
    delayField_->setVisible(repeat == RepeatSetting::repeat);
    // Text is left alone only while the field has the focus and holds an unsaved edit, so a reread
    // in mid-typing does not wipe it. setText() clears the modified flag.
    if (!delayField_->hasFocus() || !delayField_->isModified())
        delayField_->setText(QString::fromStdString(secondsFormatter().string(model.repeatInterval())));

    resetButton_->setEnabled(model.currentSettingsNeedReset());

    // The slider and the field are made together, so one test covers both.
    if (speedSlider_) {
        // NaN is shown as the minimum, since it has no slider position and lround() gives no
        // defined result for it. The model keeps its own value.
        const double speed = std::isnan(model.speed) ? minimumSliderSpeed
                                                     : std::clamp(model.speed, minimumSliderSpeed, maximumSliderSpeed);
        // Without the blocker setValue() would send valueChanged, and commitSpeed() would write
        // the speed back rounded to one of the 1001 positions, changing the model merely by
        // showing it.
        const QSignalBlocker quiet(speedSlider_);
        // Undoes the mapping in the constructor: the minimum gives 0, the middle 500 and the
        // maximum 1000.
        speedSlider_->setValue(static_cast<int>(
            std::lround((speed - minimumSliderSpeed) / (maximumSliderSpeed - minimumSliderSpeed) * sliderSteps)));
        if (!speedField_->hasFocus() || !speedField_->isModified())
            speedField_->setText(wholePercentText(speed));
    }
}

} // namespace TessaryShared
