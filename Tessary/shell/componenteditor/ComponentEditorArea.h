// The inspector's lower pane for custom symbols: the component editor of a
// derived symbol, and for a drawn symbol the button that opens its animation
// defaults. Each edit goes through the symbol's setters, which make it
// undoable and save it.
#pragma once

#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QPushButton;

namespace TessaryShared {
class AnimationOptionsPopover;
} // namespace TessaryShared

namespace Tessary {

class DrawnSymbol;

// A drawn symbol's pane: "Animation Defaults…" opens the popover beside it.
class DrawnSymbolPane final : public QWidget {
public:
    DrawnSymbolPane(std::shared_ptr<DrawnSymbol> symbol, QWidget *parent = nullptr);
    ~DrawnSymbolPane() override;

    QPushButton &defaultsButton() const { return *defaultsButton_; }
    // Opens the popover; it lives until it closes.
    void showAnimationDefaults();
    // The open popover; null when closed.
    TessaryShared::AnimationOptionsPopover *popover() const;

private:
    std::shared_ptr<DrawnSymbol> symbol_;
    QPushButton *defaultsButton_ = nullptr;
    QPointer<QWidget> popover_;
};

class ComponentEditorArea final : public WindowArea {
public:
    explicit ComponentEditorArea(WindowContext &context);
    ~ComponentEditorArea() override;

    // The pane for the navigation model's single selected symbol; null for
    // anything but one custom symbol.
    QWidget *makePane(NavigationModel &navigationModel);

private:
    WindowContext &context_;
};

} // namespace Tessary
