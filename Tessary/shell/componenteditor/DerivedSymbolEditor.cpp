/*
 * Builds the controls for one derived symbol and keeps them in step with it. The treatment's
 * labels decide at construction which controls exist, and componentOf links each row's key to the
 * matching member of a Positioning. User input goes through write, the override switch or
 * resetPositioning into the symbol, and then asks the watcher for a reread. The reread copies the
 * symbol's values back into the widgets, so the symbol and the weight binding hold the truth and
 * the widgets only mirror them.
 */
#include "Tessary/shell/componenteditor/DerivedSymbolEditor.h"

#include "Tessary/symbols/DerivedSymbolPositioning.h"
#include "Tessary/symbols/LocalizedText.h"
#include "TessaryShared/rendering/SystemColors.h"
#include "TessaryShared/views/PercentText.h"
#include "TessaryShared/views/FieldEdits.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace Tessary {

using TessaryShared::HaldenWeight;
namespace Positionings = DerivedSymbolPositioning;

namespace {

// Looks a key up in the table of components. The rows take their keys from that same table, so the
// fallback to the first entry is not reached from them.
const Positionings::Component &componentOf(DerivedSymbolControlsKey key)
{
    for (const auto &component : Positionings::components)
        if (component.key == key)
            return component;
    return Positionings::components.front();
}

// Turns a value into a slider step by rounding to the nearest one: 0.2996 gives 299.6 and so step
// 300, where a plain cast would cut it to 299.
int sliderPosition(double value) { return int(std::lround(value * DerivedSymbolEditor::sliderStepsPerUnit)); }

} // namespace

DerivedSymbolEditor::DerivedSymbolEditor(std::shared_ptr<DerivedSymbol> symbol,
                                         TessaryShared::Binding<HaldenWeight> weight,
                                         TessaryShared::Binding<bool> showLayoutGuides, QWidget *parent)
    : QWidget(parent), symbol_(std::move(symbol)), weight_(std::move(weight)),
      showLayoutGuides_(std::move(showLayoutGuides)), watcher_([this] { reread(); })
{
    auto *column = new QVBoxLayout(this);
    // The title is read once here; reread does not refresh it.
    title_ = new QLabel(title());
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    column->addWidget(title_);

    auto *form = new QFormLayout;
    const auto labels = symbol_->treatment()->localizedControlLabels();
    if (const auto label = labels.find(DerivedSymbolControlsKey::multicolorColor); label != labels.end()) {
        const std::shared_ptr<DerivedSymbol> edited = symbol_;
        multicolorPicker_ = new TessaryShared::ColorNamePicker(
            TessaryShared::Binding<TessaryShared::ColorName>::property(*edited, &DerivedSymbol::multicolorColorName,
                                                                       &DerivedSymbol::setMulticolorColorName),
            multicolorColorNames(), TessaryShared::ColorNameMapper::sharedPointer(),
            TessaryShared::ColorName::defaultSymbolBackground);
        multicolorPicker_->usingGroupedFormStyle();
        multicolorPicker_->setObjectName(QStringLiteral("multicolorColorPicker"));
        form->addRow(QString::fromStdString(label->second), multicolorPicker_);
    }
    for (const auto &component : Positionings::components) {
        const auto label = labels.find(component.key);
        if (label == labels.end())
            continue; // the treatment has no such control
        SliderRow row{component.key, QString::fromStdString(label->second), new QSlider(Qt::Horizontal),
                      new QLineEdit};
        // The range is set before valueChanged is connected. Setting it can move the slider from 0
        // to a minimum above 0, and a connected handler would then look for a row that is not yet
        // in rows_ and write to the symbol.
        row.slider->setRange(sliderPosition(component.minimum), sliderPosition(component.maximum));
        row.slider->setAccessibleName(row.title);
        row.field->setFixedWidth(60);
        row.field->setAlignment(Qt::AlignCenter);
        // The guides show while a slider is dragged, not while typing.
        connect(row.slider, &QSlider::sliderPressed, this, [this] { showLayoutGuides_.set(true); });
        connect(row.slider, &QSlider::sliderReleased, this, [this] { showLayoutGuides_.set(false); });
        // The handlers capture the key and look the row up when they run. A pointer or reference
        // to this local row would dangle, and one into rows_ could be invalidated as the vector
        // grows.
        const DerivedSymbolControlsKey key = row.key;
        connect(row.slider, &QSlider::valueChanged, this, [this, key](int position) {
            write(*sliderRow(key), double(position) / sliderStepsPerUnit);
        });
        // Qt sends editingFinished when the field loses focus as well as on Return, so the handler
        // stops when there is no edited text to take.
        connect(row.field, &QLineEdit::editingFinished, this, [this, key] {
            const SliderRow &row = *sliderRow(key);
            const auto text = TessaryShared::takeEditedText(*row.field);
            if (!text)
                return;
            // Text that is no number leaves the value as it was.
            if (const auto typed = TessaryShared::percentFraction(*text))
                write(row, *typed);
            // Asked for even when nothing was written, so that the field returns to the symbol's
            // value after text that is no number or a value equal to the present one.
            watcher_.setNeedsReread();
        });
        auto *line = new QHBoxLayout;
        line->addWidget(row.slider, 1);
        line->addWidget(row.field);
        form->addRow(row.title, line);
        rows_.push_back(row);
    }
    column->addLayout(form);

    override_ = new QCheckBox;
    // The clicked signal comes from the user's action and not from setChecked, so reread can set
    // the box without writing the override back to the symbol.
    connect(override_, &QCheckBox::clicked, this, [this](bool on) {
        if (weight_.get() == HaldenWeight::ultralight)
            symbol_->setOverrideUltralightPositioning(on);
        else if (weight_.get() == HaldenWeight::black)
            symbol_->setOverrideBlackPositioning(on);
        watcher_.setNeedsReread();
    });
    column->addWidget(override_);
    note_ = new QLabel(localizedString("Adjustments can only be made to the Ultralight, Regular, or Black weights.",
                                       "text near symbol component controls when they are disabled due to the "
                                       "selected weight not being customizable"));
    note_->setWordWrap(true);
    note_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(note_);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    reset_ = new QPushButton(localizedString("Reset", "button resetting the positioning of a symbol component"));
    connect(reset_, &QPushButton::clicked, this, [this] { resetPositioning(); });
    footer->addWidget(reset_);
    column->addLayout(footer);
    column->addStretch(1);

    // Both sources matter: a new weight shows another set of values, and the symbol can change
    // from outside this editor, for example by undo. The direct reread fills the controls for the
    // first time.
    watcher_.watch(weight_);
    watcher_.watch(symbol_->objectWillChange());
    reread();
}

DerivedSymbolEditor::~DerivedSymbolEditor() = default;

// The list is built on the first call and then shared, so the returned reference stays valid while
// the program runs.
const std::vector<TessaryShared::ColorName> &DerivedSymbolEditor::multicolorColorNames()
{
    static const std::vector<TessaryShared::ColorName> names = [] {
        std::vector<TessaryShared::ColorName> out = TessaryShared::selectableSystemColorNames();
        out.push_back(TessaryShared::ColorName::tintColor);
        return out;
    }();
    return names;
}

QString DerivedSymbolEditor::title() const
{
    const auto labels = symbol_->treatment()->localizedControlLabels();
    const auto title = labels.find(DerivedSymbolControlsKey::title);
    if (title != labels.end())
        return QString::fromStdString(title->second);
    return localizedString("Component", "sidebar title for the controls of an unnamed symbol component");
}

// Answers null for a control the treatment does not name. The pointer leads into rows_, which is
// filled in the constructor and not changed afterwards.
const DerivedSymbolEditor::SliderRow *DerivedSymbolEditor::sliderRow(DerivedSymbolControlsKey key) const
{
    for (const SliderRow &row : rows_)
        if (row.key == key)
            return &row;
    return nullptr;
}

// Changes one component of the positioning shown at the current weight. The whole positioning is
// read, one member is replaced and the whole is stored, so the other components keep the values
// shown. Infinite values, NaN and weights that cannot be edited are ignored.
void DerivedSymbolEditor::write(const SliderRow &row, double value)
{
    const HaldenWeight weight = weight_.get();
    if (!Positionings::isEditable(*symbol_, weight) || !std::isfinite(value))
        return;
    const auto &component = componentOf(row.key);
    Positionings::Positioning positioning = Positionings::shown(*symbol_, weight);
    // An equal value is not stored, so leaving a control where it was makes no edit. The member
    // pointer is taken from the component first and then applied to the positioning.
    if (positioning.*component.value == value)
        return;
    positioning.*component.value = value;
    Positionings::store(*symbol_, weight, positioning); // within the slider's range
    watcher_.setNeedsReread();
}

// Resets the master of the weight shown; at any other weight no reset is made. The button is
// disabled for weights that are not masters, but this method is public and can be called without
// it.
void DerivedSymbolEditor::resetPositioning()
{
    const HaldenWeight weight = weight_.get();
    if (weight == HaldenWeight::ultralight)
        symbol_->resetUltralight();
    else if (weight == HaldenWeight::regular)
        symbol_->resetRegular();
    else if (weight == HaldenWeight::black)
        symbol_->resetBlack();
    watcher_.setNeedsReread();
}

// Copies the symbol's state for the current weight into the controls. It must not cause edits
// itself, or showing a value would change it.
void DerivedSymbolEditor::reread()
{
    const HaldenWeight weight = weight_.get();
    const bool editable = Positionings::isEditable(*symbol_, weight);
    const Positionings::Positioning shown = Positionings::shown(*symbol_, weight);
    for (const SliderRow &row : rows_) {
        const double value = shown.*componentOf(row.key).value;
        {
            // Without the blocker, showing a value would write its rounded form back. A stored
            // 0.1234 puts the slider at 123, and valueChanged would then store 0.123.
            const QSignalBlocker quiet(row.slider);
            row.slider->setValue(sliderPosition(value)); // the slider stops at its ends
        }
        // Text the user is still typing is left alone. A field filled by setText counts as
        // unmodified again, so later rereads keep refreshing it.
        if (!row.field->isModified())
            row.field->setText(TessaryShared::wholePercentText(value));
        row.slider->setEnabled(editable);
        row.field->setEnabled(editable);
    }
    // Only the outer weights have an override switch. At the others it is hidden and keeps its
    // last text and state, which are set again before it is next shown.
    const bool outer = weight == HaldenWeight::ultralight || weight == HaldenWeight::black;
    override_->setVisible(outer);
    if (weight == HaldenWeight::ultralight) {
        override_->setText(localizedString("Override Ultralight", "checkmark label for overriding the positioning of "
                                                                  "a symbol component in the ultralight weight"));
        override_->setChecked(symbol_->overrideUltralightPositioning());
    } else if (weight == HaldenWeight::black) {
        override_->setText(localizedString("Override Black", "checkmark label for overriding the positioning of a "
                                                             "symbol component in the black weight"));
        override_->setChecked(symbol_->overrideBlackPositioning());
    }
    // The note and Reset depend on the weight alone, while the sliders' editable state is also
    // asked of the symbol.
    note_->setVisible(!Positionings::isMaster(weight));
    reset_->setEnabled(Positionings::isMaster(weight));
    if (multicolorPicker_)
        multicolorPicker_->reread();
}

} // namespace Tessary
