/*
 * Edits a symbol's animation defaults, variable rendering and compatibility version through
 * bindings, using two small direction editors and a popover that holds them. The menus identify
 * their items by integer tags stored as item data, with -1 standing for an absent optional. A
 * user's pick sets the bound value and asks the watcher for a reread, and reread copies the stored
 * values back into the controls. Each of the three widgets has its own watcher, so the popover's
 * reread leaves the direction editors to refresh themselves.
 */
#include "TessaryShared/inspector/AnimationOptionsPopover.h"

#include "TessaryShared/inspector/AnimationText.h"
#include "TessaryShared/rendering/NumberFormats.h"
#include "TessaryShared/views/FieldEdits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace TessaryShared {

namespace {

// Absent optionals are the item tagged -1.
constexpr int absentTag = -1;

// The cast assumes no enumerator equals -1, as that value would be read back as absent.
template <class E>
int tagOf(const std::optional<E> &value)
{
    return value ? static_cast<int>(*value) : absentTag;
}

// Undoes tagOf. Only exactly -1 means absent here; any other number is cast to the enum unchecked,
// so it must come from an item of the matching menu.
template <class E>
std::optional<E> fromTag(int tag)
{
    return tag == absentTag ? std::nullopt : std::optional<E>(static_cast<E>(tag));
}

// Selects by tag rather than by position, because separators take up positions as well. When no
// item has the tag, findData gives -1 and the menu shows no selection. It does not emit activated,
// so calling it from a reread writes nothing.
void select(QComboBox &picker, int tag)
{
    picker.setCurrentIndex(picker.findData(tag));
}

// An item without data would yield 0, which is a real tag in some menus, so every selectable item
// needs its tag.
int chosenTag(const QComboBox &picker, int index) { return picker.itemData(index).toInt(); }

// Whole degrees an annotation keeps exactly through its JSON.
constexpr double largestAngle = 9007199254740992.0; // 2^53

// Appends a titled box to the column and returns the form inside it for the caller to fill. The
// column's widget owns the box, and the box owns the form.
QFormLayout *section(QVBoxLayout &column, const QString &header)
{
    auto *box = new QGroupBox(header);
    auto *form = new QFormLayout(box);
    column.addWidget(box);
    return form;
}

} // namespace

// --- Wiggle direction -------------------------------------------------------------------

PreferredWiggleDirectionEditor::PreferredWiggleDirectionEditor(QString title,
                                                               Binding<std::optional<WiggleDirection>> direction,
                                                               Binding<std::optional<std::int64_t>> customAngle,
                                                               QWidget *parent)
    : QWidget(parent), direction_(std::move(direction)), customAngle_(std::move(customAngle)),
      watcher_([this] { reread(); })
{
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; adding it to the form below hands it over to this widget.
    picker_ = new QComboBox;
    picker_->addItem(animationText("None", "title for a symbol having no preferred wiggle direction"), absentTag);
    // The separators count as items: None is at 0, a separator at 1, Up at 2, Custom at 8, another
    // separator at 9 and Clockwise at 10. An index therefore cannot be turned into a direction
    // directly; the item data has to be used.
    picker_->insertSeparator(picker_->count());
    struct Item {
        const char *key;
        const char *comment;
        WiggleDirection direction;
    };
    const Item linear[] = {
        {"Up", "title for the the up direction of the wiggle animation", WiggleDirection::up},
        {"Down", "title for the down direction of the wiggle animation", WiggleDirection::down},
        {"Left", "title for the left direction of the wiggle animation", WiggleDirection::left},
        {"Right", "title for the the right direction of the wiggle animation", WiggleDirection::right},
        {"Forward", "title for the forward direction of the wiggle animation", WiggleDirection::forward},
        {"Backward", "title for the backward direction of the wiggle animation", WiggleDirection::backward},
        {"Custom", "title for a user-specfied direction of the wiggle animation", WiggleDirection::custom}};
    const Item rotations[] = {
        {"Clockwise", "title for the clockwise direction of the wiggle animation", WiggleDirection::clockwise},
        {"Counterclockwise", "title for the counterclockwise direction of the wiggle animation",
         WiggleDirection::counterclockwise}};
    for (const Item &item : linear)
        picker_->addItem(animationText(item.key, item.comment), static_cast<int>(item.direction));
    picker_->insertSeparator(picker_->count());
    for (const Item &item : rotations)
        picker_->addItem(animationText(item.key, item.comment), static_cast<int>(item.direction));
    // Writes the direction alone. Moving away from Custom leaves the stored angle in place, so it
    // shows again when Custom is picked later.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        direction_.set(fromTag<WiggleDirection>(chosenTag(*picker_, index)));
        watcher_.setNeedsReread();
    });
    form->addRow(title, picker_);

    angleField_ = new QLineEdit;
    // editingFinished also fires when the field merely loses focus, so commitAngle has to work out
    // for itself whether anything was typed.
    connect(angleField_, &QLineEdit::editingFinished, this, [this] { commitAngle(); });
    form->addRow(animationText("Angle", "text field label for the custom angle towards which a symbol wiggles"),
                 angleField_);
    // Identifies the row for setRowVisible, which hides the label together with the field.
    angleRow_ = angleField_;

    watcher_.watch(direction_);
    watcher_.watch(customAngle_);
    // Fills the controls and sets the angle row's visibility for the first time.
    reread();
}

PreferredWiggleDirectionEditor::~PreferredWiggleDirectionEditor() = default;

// Looks the text up on each call and returns it by value, unlike the rotation editor's
// counterpart, which keeps one string.
QString PreferredWiggleDirectionEditor::defaultTitle()
{
    return animationText("Default Direction", "picker label for the direction in which a symbol wiggles");
}

// Reduces a stored angle to less than one turn for display. The remainder keeps the sign: 450
// shows as 90, -450 as -90 and 360 as 0. An absent angle also shows as 0.
std::int64_t PreferredWiggleDirectionEditor::shownAngle(std::optional<std::int64_t> stored)
{
    return stored ? *stored % 360 : 0;
}

// Rounds to whole degrees, halves away from zero, so 12.5 becomes 13 and -12.5 becomes -13. Full
// turns are kept: 450 is stored as 450. Infinity and NaN give no angle.
std::optional<std::int64_t> PreferredWiggleDirectionEditor::storedAngle(double typed)
{
    if (!std::isfinite(typed))
        return std::nullopt;
    // The clamp has to come before the cast, because converting a double outside the 64-bit range
    // to an integer is undefined behaviour.
    return static_cast<std::int64_t>(std::clamp(std::round(typed), -largestAngle, largestAngle));
}

// With 450 stored the field shows 90. Without the check for an edit, tabbing through the field
// would store 90 and lose the full turn.
void PreferredWiggleDirectionEditor::commitAngle()
{
    // Only an edit stores: the field shows the angle reduced to one turn.
    const auto text = takeEditedText(*angleField_);
    if (!text)
        return;
    // Text that does not parse, or parses to something that is not finite, leaves the stored angle
    // as it was. This path stores a value or nothing; it does not clear the angle.
    if (const auto typed = degreesFormatter().number(text->toStdString()))
        if (const auto angle = storedAngle(*typed))
            customAngle_.set(*angle);
    // Requested for rejected input as well, so the field can go back to the stored angle.
    watcher_.setNeedsReread();
}

// Refreshes the menu, the visibility of the angle row and the angle text. The text is updated even
// while the row is hidden, so it is current when Custom brings the row back.
void PreferredWiggleDirectionEditor::reread()
{
    const auto direction = direction_.get();
    select(*picker_, tagOf(direction));
    // An absent direction compares unequal to custom, so None hides the angle row.
    const bool custom = direction == WiggleDirection::custom;
    auto *form = static_cast<QFormLayout *>(layout());
    form->setRowVisible(angleRow_, custom);
    // A field with an uncommitted edit is left alone, or a model change elsewhere would wipe what
    // is being typed. setText clears the modified flag, so text placed here does not count as an
    // edit.
    if (!angleField_->isModified())
        angleField_->setText(QString::fromStdString(
            degreesFormatter().string(static_cast<double>(shownAngle(customAngle_.get())))));
}

// --- Rotation direction -----------------------------------------------------------------

PreferredRotationDirectionEditor::PreferredRotationDirectionEditor(QString title,
                                                                   Binding<std::optional<RotationDirection>> direction,
                                                                   QWidget *parent)
    : QWidget(parent), direction_(std::move(direction)), watcher_([this] { reread(); })
{
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    picker_ = new QComboBox;
    // This menu has no separators, but it still goes by tags so that None can map to an absent
    // direction.
    picker_->addItem(animationText("None", "title for a symbol having no preferred rotation direction"), absentTag);
    picker_->addItem(animationText("Clockwise", "title for the clockwise rotation animation direction"),
                     static_cast<int>(RotationDirection::clockwise));
    picker_->addItem(animationText("Counterclockwise", "title for the counterclockwise rotation animation direction"),
                     static_cast<int>(RotationDirection::counterclockwise));
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        direction_.set(fromTag<RotationDirection>(chosenTag(*picker_, index)));
        watcher_.setNeedsReread();
    });
    form->addRow(title, picker_);
    watcher_.watch(direction_);
    reread();
}

PreferredRotationDirectionEditor::~PreferredRotationDirectionEditor() = default;

// Returns a reference, which is sound only because the string is static.
const QString &PreferredRotationDirectionEditor::defaultTitle()
{
    // Looked up on the first call and kept from then on, so a later change of language does not
    // alter it.
    static const QString title = animationText(
        "Default Direction", "Inline menu title for selecting the direction that the symbol rotates by default");
    return title;
}

// An absent direction selects None through the shared -1 tag.
void PreferredRotationDirectionEditor::reread() { select(*picker_, tagOf(direction_.get())); }

// --- Popover ----------------------------------------------------------------------------

AnimationOptionsPopover::AnimationOptionsPopover(Binding<UnifiedSymbolAnnotation> annotation,
                                                 Binding<bool> isVariableRenderingEnabled,
                                                 CompatibilityDidChange compatibilityDidChange, bool, QWidget *parent)
    : QWidget(parent), annotation_(std::move(annotation)),
      isVariableRenderingEnabled_(std::move(isVariableRenderingEnabled)),
      compatibilityDidChange_(std::move(compatibilityDidChange)), watcher_([this] { reread(); })
{
    setFixedWidth(width);
    auto *column = new QVBoxLayout(this);

    QFormLayout *defaults = section(*column, animationText("Animation Defaults",
                                                           "form section title for options related to animations when "
                                                           "specific settings aren't requested"));
    // The editor receives bindings to two members of the annotation and a title of its own, so it
    // knows nothing about the rest of the annotation.
    wiggleEditor_ = new PreferredWiggleDirectionEditor(
        animationText("Wiggle Direction",
                      "picker title for the direction a symbol should wiggle if no other direction is requested"),
        annotation_.member(&UnifiedSymbolAnnotation::preferredWiggleDirection),
        annotation_.member(&UnifiedSymbolAnnotation::customWiggleAngle));
    defaults->addRow(wiggleEditor_);
    rotationEditor_ = new PreferredRotationDirectionEditor(
        animationText("Rotate Direction",
                      "picker title for the direction a symbol should rotate if no other direction is requested"),
        annotation_.member(&UnifiedSymbolAnnotation::preferredRotationDirection));
    defaults->addRow(rotationEditor_);
    using Order = UnifiedSymbolAnnotation::VariableColorOrder;
    // The order is not optional in the annotation, so this menu has no item for an absent value.
    orderPicker_ = new QComboBox;
    orderPicker_->addItem(animationText("Front to Back", "picker option for variable color layers activating from "
                                                         "the frontmost layer to the backmost layer"),
                          static_cast<int>(Order::frontToBack));
    orderPicker_->addItem(animationText("Back to Front", "picker option for variable color layers activating from "
                                                         "the backmost layer to the frontmost layer"),
                          static_cast<int>(Order::backToFront));
    connect(orderPicker_, &QComboBox::activated, this, [this](int index) {
        annotation_.member(&UnifiedSymbolAnnotation::variableColorOrder)
            .set(static_cast<Order>(chosenTag(*orderPicker_, index)));
        watcher_.setNeedsReread();
    });
    defaults->addRow(
        animationText("Order", "picker title for choosing what order a symbol's variable color layers activate in"),
        orderPicker_);

    QFormLayout *variable = section(*column, QString());
    // This switch is bound to its own flag and not to the annotation, which is why the constructor
    // watches two bindings.
    variableRendering_ = new QCheckBox(
        animationText("Variable Rendering", "form title for the switch to enable variable rendering on a symbol"));
    connect(variableRendering_, &QCheckBox::clicked, this, [this](bool on) {
        isVariableRenderingEnabled_.set(on);
        watcher_.setNeedsReread();
    });
    variable->addRow(variableRendering_);
    // An absent mode is displayed as Color, so the menu looks the same before and after Color is
    // explicitly chosen, although the stored value differs.
    defaultStyle_ = new QComboBox;
    defaultStyle_->addItem(animationText("Color", "option for default variable rendering to be variable color"),
                           static_cast<int>(VariableMode::color));
    defaultStyle_->addItem(animationText("Draw", "option for default variable rendering to be variable draw"),
                           static_cast<int>(VariableMode::draw));
    connect(defaultStyle_, &QComboBox::activated, this, [this](int index) {
        // Choosing stores the mode, Color included.
        annotation_.member(&UnifiedSymbolAnnotation::defaultVariableRendering)
            .set(static_cast<VariableMode>(chosenTag(*defaultStyle_, index)));
        watcher_.setNeedsReread();
    });
    variable->addRow(animationText("Default Style", "picker title for choosing the default mode for variable rendering."),
                     defaultStyle_);
    // The tags 0 and 1 are local to this menu: 1 stores true and 0 stores an absent flag. A stored
    // false is also displayed as the open loop.
    layout_ = new QComboBox;
    layout_->addItem(animationText("Open Loop", "option for a symbol whose variable color layers don't form a "
                                                "contiguous, looping path"),
                     0);
    layout_->addItem(animationText("Closed Loop", "option for a symbol whose variable color layers form a "
                                                  "contiguous, looping path"),
                     1);
    connect(layout_, &QComboBox::activated, this, [this](int index) {
        // An open loop is the absence of the flag, not false.
        const bool closed = chosenTag(*layout_, index) == 1;
        annotation_.member(&UnifiedSymbolAnnotation::variableColorGaplessLooping)
            .set(closed ? std::optional<bool>(true) : std::nullopt);
        watcher_.setNeedsReread();
    });
    variable->addRow(animationText("Layout", "picker title for choosing whether the variable color layers in a symbol "
                                             "use an open- or closed-path layout"),
                     layout_);

    QFormLayout *compatibility = section(
        *column, animationText("Compatibility", "section title for choosing what versions of Tessary a symbol will be "
                                                "made compatible with"));
    // The first item stands for no stored version and carries -1; the others carry their version
    // number as the tag. The range test in reread must match the numbers listed here, so change
    // both together.
    version_ = new QComboBox;
    version_->addItem(animationText("Tessary 7+", "menu title for setting a symbol to be compatible with Tessary 7 "
                                                  "and newer versions"),
                      absentTag);
    struct Release {
        const char *key;
        const char *comment;
        int version;
    };
    const Release releases[] = {
        {"Tessary 6", "menu title for setting a symbol to be compatible with Tessary 6", 6},
        {"Tessary 5", "menu title for setting a symbol to be compatible with Tessary 5", 5},
        {"Tessary 4", "menu title for setting a symbol to be compatible with Tessary 4", 4},
        {"Tessary 3", "menu title for setting a symbol to be compatible with Tessary 3", 3},
        {"Tessary 2", "menu title for setting a symbol to be compatible with Tessary 2", 2}};
    for (const Release &release : releases)
        version_->addItem(animationText(release.key, release.comment), release.version);
    // Goes through setCompatibilityVersion instead of setting the member directly, so the change
    // callback is run as well.
    connect(version_, &QComboBox::activated, this, [this](int index) {
        const int tag = chosenTag(*version_, index);
        setCompatibilityVersion(tag == absentTag ? std::nullopt : std::optional<std::int64_t>(tag));
    });
    compatibility->addRow(animationText("Version", "Inline menu title for choosing which version of Tessary to "
                                                   "preserve compatibility of a custom symbol with."),
                          version_);
    // Takes up the spare height, keeping the sections together at the top.
    column->addStretch(1);

    watcher_.watch(annotation_);
    watcher_.watch(isVariableRenderingEnabled_);
    reread();
}

AnimationOptionsPopover::~AnimationOptionsPopover() = default;

// Stores the version, then tells the callback the old and new values. Going from no stored version
// to 5 reports an absent value and 5. There is no comparison of the two, so choosing the current
// version again also calls it, with equal values.
void AnimationOptionsPopover::setCompatibilityVersion(std::optional<std::int64_t> version)
{
    // Has to be read before the write, or the callback would get the new version twice.
    const auto previous = annotation_.get().compatibilityVersion;
    annotation_.member(&UnifiedSymbolAnnotation::compatibilityVersion).set(version);
    // The callback is optional. It runs after the write, so code it calls already finds the new
    // version in the annotation.
    if (compatibilityDidChange_)
        compatibilityDidChange_(previous, version);
    watcher_.setNeedsReread();
}

// Works from one copy of the annotation, so the menus filled from it agree with each other.
void AnimationOptionsPopover::reread()
{
    const UnifiedSymbolAnnotation annotation = annotation_.get();
    select(*orderPicker_, static_cast<int>(annotation.variableColorOrder));
    variableRendering_->setChecked(isVariableRenderingEnabled_.get());
    const VariableMode style = annotation.defaultVariableRendering.value_or(VariableMode::color);
    // Any mode other than draw falls back to Color, so one of the two items is always selected.
    select(*defaultStyle_, static_cast<int>(style == VariableMode::draw ? VariableMode::draw : VariableMode::color));
    select(*layout_, annotation.variableColorGaplessLooping.value_or(false) ? 1 : 0);
    // The range is tested on the 64-bit value before narrowing, since 4294967301 cut to 32 bits
    // would pass for version 5. Versions outside 2 to 6 become -2, a tag that no item has; -1
    // would wrongly select the first item.
    const auto version = annotation.compatibilityVersion;
    // A version the menu does not offer selects no item.
    select(*version_, !version ? absentTag : (*version >= 2 && *version <= 6 ? static_cast<int>(*version) : -2));
}

} // namespace TessaryShared
