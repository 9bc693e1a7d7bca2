// Small image buttons whose colour shows whether an option is on, and bars of
// them built from entries bound to Bools. When the user asks to differentiate
// without colour, a bar becomes a row of segments that show "on" by being
// pressed in, not by their tint. Also the two frame helpers the editor views
// share: a rounded border and flexible button sizing.
#pragma once

#include "TessaryShared/views/Binding.h"

#include <QColor>
#include <QFrame>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QHBoxLayout;
class QPalette;

namespace Platform {
class UserDefaults;
}

namespace TessaryShared {

// The user default that asks to differentiate without colour (a Bool; missing
// reads as false).
inline constexpr std::string_view differentiateWithoutColorKey = "AccessibilityDifferentiateWithoutColor";
bool differentiateWithoutColor(const Platform::UserDefaults &defaults);

// The tint of a toggle's image.
QColor toggleTint(bool isOn, bool useAlternateColors, const QPalette &palette);

class ToggleButton : public QToolButton {
public:
    // Pressing flips the binding.
    ToggleButton(std::string imageName, Binding<bool> isOn, bool useAlternateColors, QWidget *parent = nullptr);
    // Pressing runs the action; the state is shown as given.
    ToggleButton(std::string imageName, bool isOn, std::function<void()> action, bool useAlternateColors,
                 QWidget *parent = nullptr);

    bool isOn() const { return isOn_; }
    void setOn(bool on);
    bool usesAlternateColors() const { return useAlternateColors_; }
    void setUseAlternateColors(bool alternate);
    QColor tint() const { return toggleTint(isOn_, useAlternateColors_, palette()); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void press();
    void updateIcon();

    std::string imageName_;
    bool isOn_ = false;
    bool useAlternateColors_ = false;
    std::function<void()> action_;
};

class ToggleBar : public QWidget {
public:
    struct Entry {
        std::string imageName;
        Binding<bool> binding;
        std::string tooltip;
        bool disabled = false;
    };

    ToggleBar(std::vector<Entry> entries, bool useAlternateColors, bool differentiateWithoutColor,
              QWidget *parent = nullptr);

    bool isSegmented() const { return segmented_; }
    // The standard bar's buttons, or the segments, in entry order.
    const std::vector<QToolButton *> &buttons() const { return buttons_; }
    // Shows the bindings' values again.
    void reread();

private:
    void segmentClicked(int index);

    std::vector<Entry> entries_;
    bool useAlternateColors_;
    bool segmented_;
    std::vector<QToolButton *> buttons_;
    QButtonGroup *group_ = nullptr;
    ModelWatcher watcher_;
};

// A frame that clips nothing but draws a 1-point separator-coloured rounded
// border around its content.
class RoundedBorderFrame : public QFrame {
public:
    explicit RoundedBorderFrame(qreal cornerRadius, QWidget *parent = nullptr);
    qreal cornerRadius() const { return cornerRadius_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal cornerRadius_;
};

// Lets a button grow to the width its row offers.
void setFlexibleButtonSizing(QWidget *button);

} // namespace TessaryShared
