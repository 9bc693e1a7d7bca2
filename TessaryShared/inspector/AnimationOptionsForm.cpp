/*
 * Turns the model's current preset into form rows and keeps their controls in step with the model.
 * The watcher's callback, reread, rebuilds the rows only when the preset or the wiggle category
 * has changed, then runs the stored refreshers, which copy model values into the controls. Edits
 * travel the other way: a handler copies the model out of the binding, changes the copy and sets
 * it back. The handlers connected here use signals that fire on user action alone, so a refresh
 * causes no write. Rows, refreshers and the fixed picker's pointer share one lifetime and are
 * dropped together before a rebuild.
 */
#include "TessaryShared/inspector/AnimationOptionsForm.h"

#include "TessaryShared/inspector/AnimationText.h"
#include "TessaryShared/inspector/WiggleFixedDirectionPicker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace TessaryShared {

namespace {

using Preset = AnimatingModel::Preset;

// For an optional argument both overloads match, and the one below wins because it is the more
// specialised template.
template <class E>
int tagOf(E value)
{
    return static_cast<int>(value);
}

// An absent optional direction is the choice tagged -1.
template <class E>
int tagOf(const std::optional<E> &value)
{
    // The -1 stays distinct from real directions only while no enumerator is negative.
    return value ? static_cast<int>(*value) : -1;
}

// The inverse of the optional tagOf: any negative tag gives an absent value, and other tags are
// cast without a range check, so pass only tags that came from tagOf. In the rotate row, "Default"
// carries -1 and comes back as an absent direction.
template <class E>
std::optional<E> optionalFromTag(int tag)
{
    return tag < 0 ? std::nullopt : std::optional<E>(static_cast<E>(tag));
}

} // namespace

// The watcher is the last member, so it is destroyed before the binding, rows and refreshers that
// its callback uses.
AnimationOptionsForm::AnimationOptionsForm(Binding<AnimatingModel> model, bool showAdvancedControls,
                                           QString wiggleDirectionLabel, QWidget *parent)
    : QWidget(parent), model_(std::move(model)), showAdvancedControls_(showAdvancedControls),
      wiggleDirectionLabel_(std::move(wiggleDirectionLabel)), watcher_([this] { reread(); })
{
    form_ = new QFormLayout(this);
    form_->setContentsMargins(0, 0, 0, 0);
    // Set explicitly because the default growth policy depends on the platform style, and some
    // styles keep fields at their size hint.
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    watcher_.watch(model_);
    // shape_ is still empty here and so differs from any real shape, which makes this first reread
    // build the rows.
    reread();
}

// The rows' widgets became children of this form when the layout took them in, so Qt deletes them
// with it.
AnimationOptionsForm::~AnimationOptionsForm() = default;

// Finds a row by its displayed, localised text. A fixed wiggle has two rows with the same label,
// the category menu and the direction picker, and this returns the menu because it is added first.
// The pointer refers into rows_ and is invalid after the next rebuild.
const AnimationOptionsForm::Row *AnimationOptionsForm::row(const QString &label) const
{
    for (const Row &row : rows_)
        if (row.label == label)
            return &row;
    return nullptr;
}

// Needs no form instance, only a binding. The direction is reset even if the category is the one
// already stored: with localized and backward in the model, writing localized again gives forward.
void AnimationOptionsForm::writeWiggleCategory(const Binding<AnimatingModel> &model, WiggleDirectionCategory category)
{
    AnimatingModel first = model.get();
    first.modifyCurrentSettings([category](Settings &settings) { settings.wiggleDirectionCategory = category; });
    model.set(std::move(first));

    // Each category starts at its first direction.
    AnimatingModel second = model.get();
    // Stays absent for the none category, so the second write clears any direction left from the
    // previous category.
    std::optional<WiggleDirection> direction;
    switch (second.currentSettings().wiggleDirectionCategory) {
    case WiggleDirectionCategory::none: break;
    case WiggleDirectionCategory::localized: direction = WiggleDirection::forward; break;
    case WiggleDirectionCategory::fixed: direction = WiggleDirection::up; break;
    }
    // Reads the model afresh after the first write, so whatever that write left in the model is
    // carried into this one instead of being overwritten by an older copy.
    second.modifyCurrentSettings([direction](Settings &settings) { settings.wiggleDirection = direction; });
    model.set(std::move(second));
}

// The common path for radio buttons and switches. The change is applied to a copy, and the binding
// sees one set with the finished model. Callers pass lambdas that capture by reference, so the
// change is only good for the duration of this call.
void AnimationOptionsForm::writeSettings(const std::function<void(Settings &)> &change)
{
    AnimatingModel model = model_.get();
    model.modifyCurrentSettings(change);
    model_.set(std::move(model));
    // Asks for a reread so the controls end up showing what the model holds, not merely what was
    // clicked.
    watcher_.setNeedsReread();
}

// Must empty everything that points at row widgets in one go. A refresher left behind would write
// to a deleted control, and a stale fixedPicker_ would be handed out by its accessor.
void AnimationOptionsForm::clearRows()
{
    // removeRow also deletes the label and the control in that row, which takeRow would not do.
    // Removing row 0 repeatedly shifts the rest up until none remain.
    while (form_->rowCount() > 0)
        form_->removeRow(0);
    rows_.clear();
    refreshers_.clear();
    fixedPicker_ = nullptr;
}

// Adds a labelled row to the layout and records it in rows_, so both keep the same order. The
// layout takes ownership of the control, which callers create without a parent.
void AnimationOptionsForm::addRow(QString label, QWidget *control, std::vector<QString> choices, bool hideLabel)
{
    auto *title = new QLabel(label);
    if (hideLabel) {
        // Keeps the label column aligned without showing the text.
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, Qt::transparent);
        title->setPalette(palette);
    }
    form_->addRow(title, control);
    rows_.push_back({std::move(label), std::move(choices), control});
}

// Builds a radio group whose entries are identified by integer tags, with get and set translating
// between a tag and a settings field. Each button's handler holds its own copy of set and its own
// tag, so nothing refers to the arguments after this returns.
void AnimationOptionsForm::addChoices(const char *key, const char *comment, std::vector<Choice> choices,
                                      std::function<int(const Settings &)> get,
                                      std::function<void(Settings &, int)> set)
{
    auto *group = new QWidget;
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    // Parented to the row's widget, so the button group is deleted with the row.
    auto *buttons = new QButtonGroup(group);
    std::vector<QString> titles;
    for (const Choice &choice : choices) {
        const QString title = animationText(choice.key, choice.comment);
        auto *radio = new QRadioButton(title, group);
        buttons->addButton(radio, choice.tag + 1); // ids from 0: the group numbers -1 itself
        layout->addWidget(radio);
        titles.push_back(title);
        const int tag = choice.tag;
        // clicked fires for the user but not for setChecked, which is what keeps the refresher
        // below from writing the value back.
        connect(radio, &QRadioButton::clicked, this, [this, set, tag] {
            writeSettings([&](Settings &settings) { set(settings, tag); });
        });
    }
    refreshers_.push_back([this, buttons, get] {
        // Adds the same 1 as the ids above: tag -1 looks up button 0, tag 2 looks up button 3. A
        // value with no button, such as an absent direction in the forward/backward group, gives
        // null and leaves the checks as they are.
        if (QAbstractButton *chosen = buttons->button(get(model_.get().currentSettings()) + 1))
            chosen->setChecked(true);
    });
    addRow(key[0] ? animationText(key, comment) : QString(), group, std::move(titles));
}

// Adds a checkbox for one boolean setting. As with the radio groups, the user's click writes and
// the refresher only reads.
void AnimationOptionsForm::addSwitch(const char *key, const char *comment, std::function<bool(const Settings &)> get,
                                     std::function<void(Settings &, bool)> set)
{
    const QString title = animationText(key, comment);
    auto *box = new QCheckBox(title);
    connect(box, &QCheckBox::clicked, this, [this, set](bool on) {
        writeSettings([&](Settings &settings) { set(settings, on); });
    });
    refreshers_.push_back([this, box, get] { box->setChecked(get(model_.get().currentSettings())); });
    // A switch carries its own title; its row has none.
    form_->addRow(box);
    // The title is recorded as the row's label although the form shows it on the checkbox, so
    // row() can still find the switch by its text.
    rows_.push_back({title, {}, box});
}

// The replacement query belongs to the model itself and not to the preset's settings, so these
// handlers set it directly instead of going through writeSettings.
void AnimationOptionsForm::addReplacementRows()
{
    auto *with = new QLineEdit;
    with->setObjectName(QStringLiteral("replacementName"));
    connect(with, &QLineEdit::textEdited, this, [this](const QString &text) {
        AnimatingModel model = model_.get();
        // Starts from the stored query so that typing a name keeps the query's other fields, such
        // as preferComposite.
        auto query = model.replacementSymbolQuery();
        query.name = text.toStdString();
        model.setReplacementSymbolQuery(std::move(query));
        model_.set(std::move(model));
    });
    refreshers_.push_back([this, with] {
        const QString name = QString::fromStdString(model_.get().replacementSymbolQuery().name);
        // Setting identical text would still move the cursor to the end, which would disturb
        // someone typing in the middle of the name, since each keystroke writes the model and can
        // lead back here.
        if (with->text() != name)
            with->setText(name);
    });
    addRow(animationText("With", "form label for a text field used to pick the symbol that replaces the current "
                                 "symbol during a Replace animation."),
           with);
    // The name field above is shown in both modes; only the checkbox below belongs to advanced
    // mode.
    if (!showAdvancedControls_)
        return;
    const QString title = animationText("Prefer motion-optimized version",
                                        "checkbox label; when on, the symbol chosen for a replace animation should use "
                                        "a version that works better for motion animations.");
    auto *prefer = new QCheckBox(title);
    connect(prefer, &QCheckBox::clicked, this, [this](bool on) {
        AnimatingModel model = model_.get();
        auto query = model.replacementSymbolQuery();
        query.preferComposite = on;
        model.setReplacementSymbolQuery(std::move(query));
        model_.set(std::move(model));
        watcher_.setNeedsReread();
    });
    refreshers_.push_back([this, prefer] { prefer->setChecked(model_.get().replacementSymbolQuery().preferComposite); });
    form_->addRow(prefer);
    rows_.push_back({title, {}, prefer});
}

// Adds the category menu and, for a localized wiggle, the forward/backward choice. The settings
// passed in decide which rows exist; the refreshers read the live model instead. Picking another
// category changes the shape, so the next reread builds the matching rows.
void AnimationOptionsForm::addWiggleRows(const Settings &settings)
{
    auto *categories = new QComboBox;
    std::vector<QString> titles;
    for (WiggleDirectionCategory category : WiggleDirectionCategories::allCases) {
        const QString title = QString::fromStdString(WiggleDirectionCategories::localizedTitle(category));
        categories->addItem(title, tagOf(category));
        titles.push_back(title);
    }
    // activated fires for a user's pick, not for setCurrentIndex, so the refresher below does not
    // reset the direction.
    connect(categories, &QComboBox::activated, this, [this, categories](int index) {
        writeWiggleCategory(model_, static_cast<WiggleDirectionCategory>(categories->itemData(index).toInt()));
        watcher_.setNeedsReread();
    });
    refreshers_.push_back([this, categories] {
        // A category missing from the menu would give index -1, which leaves the menu without a
        // selection.
        categories->setCurrentIndex(categories->findData(tagOf(model_.get().currentSettings().wiggleDirectionCategory)));
    });
    addRow(wiggleDirectionLabel_, categories, std::move(titles));

    if (settings.wiggleDirectionCategory == WiggleDirectionCategory::localized) {
        addChoices("", "",
                   {{"Forward", "title for the forward direction of the wiggle animation",
                     tagOf(WiggleDirection::forward)},
                    {"Backward", "title for the backward direction of the wiggle animation",
                     tagOf(WiggleDirection::backward)}},
                   [](const Settings &s) { return tagOf(s.wiggleDirection); },
                   [](Settings &s, int tag) { s.wiggleDirection = optionalFromTag<WiggleDirection>(tag); });
    }
}

// Creates the controls without values; reread runs the refreshers straight afterwards to fill
// them. The order of the blocks here is the order of the rows on screen. Anything new that decides
// whether a row exists must also go into the shape compared in reread, or a change to it will not
// bring the rows up to date.
void AnimationOptionsForm::rebuild()
{
    clearRows();
    const AnimatingModel model = model_.get();
    const Preset preset = model.preset();
    const Settings settings = model.currentSettings();

    if (preset == Preset::replace)
        addReplacementRows();

    if (preset == Preset::variableColor) {
        addChoices("Style",
                   "label for the radio button group choosing whether a variable color animation fills cumulatively "
                   "or iteratively",
                   {{"Cumulative",
                     "radio button label for the style of variable color animation where the layers fill up from the "
                     "bottom and stay lit until the entire animation is complete",
                     tagOf(VariableColorAnimator::FillRule::cumulative)},
                    {"Iterative",
                     "radio button label for the style of variable color animation where only one layer is lit at a "
                     "time",
                     tagOf(VariableColorAnimator::FillRule::iterative)}},
                   [](const Settings &s) { return tagOf(s.variableColorFillRule); },
                   [](Settings &s, int tag) { s.variableColorFillRule = VariableColorAnimator::FillRule(tag); });
        addChoices("Inactive Layers",
                   "label for the radio button group choosing whether layers that aren't active in variable color "
                   "are dimmed or are hidden completely",
                   {{"Dim",
                     "radio button label for the variable color option where layers that aren't active are dimmed, "
                     "rather than hidden.",
                     tagOf(VariableColorAnimator::InactiveEffect::dim)},
                    {"Hide",
                     "radio button label for the variable color option where layers that aren't active are hidden, "
                     "rather than dimmed.",
                     tagOf(VariableColorAnimator::InactiveEffect::hide)}},
                   [](const Settings &s) { return tagOf(s.variableColorInactive); },
                   [](Settings &s, int tag) { s.variableColorInactive = VariableColorAnimator::InactiveEffect(tag); });
        addSwitch("Reversing",
                  "checkbox label for whether or not a variable color animation bounces and plays in reverse after it "
                  "completes",
                  [](const Settings &s) { return s.variableColorAutoreverses; },
                  [](Settings &s, bool on) { s.variableColorAutoreverses = on; });
    } else {
        // Every preset except variable colour gets the layer mode row; the third mode is offered
        // for draw presets only.
        std::vector<Choice> modes{
            {"Whole Symbol", "radio button label for animating the entire symbol at the same time",
             tagOf(SymbolAnimationLayerMode::wholeSymbol)},
            {"By Layer", "radio button label for animating different parts of the symbol separately",
             tagOf(SymbolAnimationLayerMode::byLayer)}};
        if (AnimatingModel::isDraw(preset))
            modes.push_back({"Individually", "radio button label for animating different parts of the symbol individually",
                             tagOf(SymbolAnimationLayerMode::individually)});
        addChoices("Animate", "radio group label for whether a symbol should animate all at once or piece-by-piece.",
                   std::move(modes), [](const Settings &s) { return tagOf(s.layerMode); },
                   [](Settings &s, int tag) { s.layerMode = SymbolAnimationLayerMode(tag); });
    }

    if (preset == Preset::appear || preset == Preset::bounce || preset == Preset::scale || preset == Preset::disappear) {
        addChoices("Direction", "radio button group label for choosing the direction that an animation moves a symbol",
                   {{"Down",
                     "radio button label to make an animation move a symbol into the screen, downwards towards the "
                     "backing plane.",
                     tagOf(SymbolAnimationDirection::down)},
                    {"Up",
                     "radio button label to make an animation move a symbol out of the screen, up and away from the "
                     "backing plane and towards the user.",
                     tagOf(SymbolAnimationDirection::up)}},
                   [](const Settings &s) { return tagOf(s.direction); },
                   [](Settings &s, int tag) { s.direction = SymbolAnimationDirection(tag); });
    }

    if (preset == Preset::replace) {
        using ReplaceDirection = ReplaceAnimator::Direction;
        addChoices("Direction", "radio button group label for choosing what direction is used for a replace animation",
                   {{"Down-Up",
                     "label for the replace direction option where the first symbol moves down into the screen and "
                     "the second symbol moves up out of the screen",
                     tagOf(ReplaceDirection::downUp)},
                    {"Up-Up",
                     "label for the replace direction option where the first symbol moves up out of the screen and "
                     "fades away, and the second symbol moves up from behind the screen.",
                     tagOf(ReplaceDirection::upUp)},
                    {"Off-Up",
                     "label for the replace direction option where the first symbol disappears and the second symbol "
                     "moves up from behind the screen.",
                     tagOf(ReplaceDirection::offUp)}},
                   [](const Settings &s) { return tagOf(s.replaceDirection); },
                   [](Settings &s, int tag) { s.replaceDirection = ReplaceDirection(tag); });
        addSwitch("Prefer Morphal Replace",
                  "checkbox title for whether or not a replace animation should use the morphal version",
                  [](const Settings &s) { return s.preferMorphalReplace; },
                  [](Settings &s, bool on) { s.preferMorphalReplace = on; });
        if (showAdvancedControls_)
            addSwitch("Draw Off Reverse",
                      "checkbox title for whether or not morphal replace draw off animation should use the reverse "
                      "option.",
                      [](const Settings &s) { return s.morphalReplaceReverseDrawOff; },
                      [](Settings &s, bool on) { s.morphalReplaceReverseDrawOff = on; });
    }

    if (preset == Preset::wiggle)
        addWiggleRows(settings);

    if (preset == Preset::rotate) {
        // The only radio group here with a -1 choice: "Default" stores an absent direction, and an
        // absent direction checks it again.
        addChoices("Direction", "radio button group label for choosing what direction is used for a rotate animation",
                   {{"Default", "radio button title for letting a symbol rotate in the direction it prefers", -1},
                    {"Clockwise", "title for the clockwise rotation animation direction",
                     tagOf(RotationDirection::clockwise)},
                    {"Counterclockwise", "title for the counterclockwise rotation animation direction",
                     tagOf(RotationDirection::counterclockwise)}},
                   [](const Settings &s) { return tagOf(s.rotationDirection); },
                   [](Settings &s, int tag) { s.rotationDirection = optionalFromTag<RotationDirection>(tag); });
    }

    if (preset == Preset::breathe)
        addSwitch("Pulses", "checkbox label label for whether or not a breathe animation also uses a pulse animation",
                  [](const Settings &s) { return s.breathePulses; },
                  [](Settings &s, bool on) { s.breathePulses = on; });

    if (preset == Preset::drawOff)
        addSwitch("Reverse", "checkbox label for whether or not draw off plays in reverse",
                  [](const Settings &s) { return s.reverDrawOff; }, [](Settings &s, bool on) { s.reverDrawOff = on; });

    if (preset == Preset::wiggle && settings.wiggleDirectionCategory == WiggleDirectionCategory::fixed) {
        // Gets the binding itself and no refresher here. The pointer stays null for every other
        // preset and category, because clearRows resets it and only this branch sets it.
        fixedPicker_ = new WiggleFixedDirectionPicker(model_);
        addRow(wiggleDirectionLabel_, fixedPicker_, {}, true);
    }
}

// Changing a value inside the same shape, such as the layer mode, keeps the existing widgets and
// only refreshes them; changing the preset or the wiggle category replaces them.
void AnimationOptionsForm::reread()
{
    const AnimatingModel model = model_.get();
    const auto shape = std::make_tuple(model.preset(), model.currentSettings().wiggleDirectionCategory);
    if (shape_ != shape) {
        shape_ = shape;
        rebuild();
    }
    // Runs after a rebuild too, since freshly made controls do not yet show the model's values.
    for (const auto &refresh : refreshers_)
        refresh();
}

} // namespace TessaryShared
