/*
 * Keeps combo boxes in step with a shared FontPickerModel in both directions. An announcement from
 * the model leads to rebuildItems(), which refills the box through the derived class's
 * addChoices() and selects the item matching currentChoice(). A user's pick goes through choose()
 * to a setter of the model, whose announcement brings the rebuild round again. Each item carries
 * its value as item data, and matching uses that value, not the title.
 */
#include "Tessary/fonts/FontPopUpButtons.h"

#include "Tessary/symbols/LocalizedText.h"

namespace Tessary {

FontPickerPopUpButton::FontPickerPopUpButton(std::shared_ptr<FontPickerModel> fontPickerModel, QWidget *parent)
    : QComboBox(parent), fontPickerModel_(std::move(fontPickerModel))
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumWidth(100);
    // Announcements come before the change; the rebuild on the next turn of
    // the main loop sees the new values.
    sink_ = fontPickerModel_->objectWillChange().sink(
        self_, [](FontPickerPopUpButton *&button) { button->rebuildItems(); }, Platform::Delivery::mainThread);
    // activated is emitted for the user's picks and not for setCurrentIndex(), so a rebuild does
    // not write its selection back to the picker.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QVariant value = itemData(index);
        if (!rebuilding_ && value.typeId() == QMetaType::QString)
            choose(value.toString());
    });
}

void FontPickerPopUpButton::rebuildItems()
{
    rebuilding_ = true;
    // Read before clear(), which resets the index to -1.
    const int previous = currentIndex();
    clear();
    addChoices();
    // If no item carries the value, the old position is kept when it still exists: with previous
    // at 2, a new list of three items selects index 2, and a list of two leaves what Qt selected
    // while the items were added.
    const int chosen = findData(currentChoice());
    if (chosen >= 0)
        setCurrentIndex(chosen);
    else if (previous >= 0 && previous < count())
        setCurrentIndex(previous);
    rebuilding_ = false;
}

FontFamilyPopUpButton::FontFamilyPopUpButton(std::shared_ptr<FontPickerModel> fontPickerModel, QWidget *parent)
    : FontPickerPopUpButton(std::move(fontPickerModel), parent)
{
    setObjectName(QStringLiteral("fontFamilyPopUp"));
    setAccessibleName(QString::fromStdString(localized("Family", "toolbar item label")));
    // Called here and not in the base constructor, where the overrides of addChoices() and
    // currentChoice() cannot be reached yet.
    rebuildItems();
}

void FontFamilyPopUpButton::addChoices()
{
    for (const std::string &family : fontPickerModel()->familyNames())
        addItem(QString::fromStdString(family), QString::fromStdString(family));
}

QString FontFamilyPopUpButton::currentChoice() const
{
    return QString::fromStdString(fontPickerModel()->selectedFamily());
}

void FontFamilyPopUpButton::choose(const QString &value)
{
    // Choosing the chosen family again hands its symbols over again.
    fontPickerModel()->setSelectedFamily(value.toStdString());
}

FontWeightPopUpButton::FontWeightPopUpButton(std::shared_ptr<FontPickerModel> fontPickerModel, QWidget *parent)
    : FontPickerPopUpButton(std::move(fontPickerModel), parent)
{
    setObjectName(QStringLiteral("fontWeightPopUp"));
    setAccessibleName(QString::fromStdString(localized("Weight", "toolbar item label")));
    rebuildItems();
}

void FontWeightPopUpButton::addChoices()
{
    for (const HaldenWeight weight : fontPickerModel()->availableWeights()) {
        const std::string_view raw = weight.rawValue();
        // The length is passed along because a string_view need not end in a null character.
        addItem(QString::fromStdString(fontPickerModel()->weightDisplayName(weight)),
                QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())));
    }
}

QString FontWeightPopUpButton::currentChoice() const
{
    // Must give the same text as the item data set in addChoices(), or findData() finds no match.
    const std::string_view raw = fontPickerModel()->selectedWeight().rawValue();
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

void FontWeightPopUpButton::choose(const QString &value)
{
    if (const auto weight = HaldenWeight::fromRawValue(value.toStdString()))
        fontPickerModel()->setSelectedWeight(*weight);
}

} // namespace Tessary
