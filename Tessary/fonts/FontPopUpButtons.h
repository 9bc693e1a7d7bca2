// The toolbar's family and weight pop-ups: each mirrors the window's font
// picker, rebuilding its items after every change the picker announces, and
// writes the user's choice straight into the picker.
#pragma once

#include "Tessary/fonts/FontPickerModel.h"

#include <QComboBox>

#include <memory>

namespace Tessary {

class FontPickerPopUpButton : public QComboBox {
public:
    const std::shared_ptr<FontPickerModel> &fontPickerModel() const { return fontPickerModel_; }
    // Replaces the items and selects the picker's current choice; a choice
    // no item carries leaves the selection as it is.
    void rebuildItems();

protected:
    explicit FontPickerPopUpButton(std::shared_ptr<FontPickerModel> fontPickerModel, QWidget *parent);
    // Adds one item per choice of the picker (title, represented value).
    virtual void addChoices() = 0;
    // The represented value of the picker's current choice.
    virtual QString currentChoice() const = 0;
    // The user picked an item with this represented value.
    virtual void choose(const QString &value) = 0;

private:
    std::shared_ptr<FontPickerModel> fontPickerModel_;
    std::shared_ptr<FontPickerPopUpButton *> self_ = std::make_shared<FontPickerPopUpButton *>(this);
    Platform::Cancellable sink_;
    bool rebuilding_ = false;
};

// One item per family name, representing that name.
class FontFamilyPopUpButton final : public FontPickerPopUpButton {
public:
    explicit FontFamilyPopUpButton(std::shared_ptr<FontPickerModel> fontPickerModel, QWidget *parent = nullptr);

private:
    void addChoices() override;
    QString currentChoice() const override;
    void choose(const QString &value) override;
};

// One item per available weight, titled with its face name and representing
// the weight's raw value ("semibold").
class FontWeightPopUpButton final : public FontPickerPopUpButton {
public:
    explicit FontWeightPopUpButton(std::shared_ptr<FontPickerModel> fontPickerModel, QWidget *parent = nullptr);

private:
    void addChoices() override;
    QString currentChoice() const override;
    void choose(const QString &value) override;
};

} // namespace Tessary
