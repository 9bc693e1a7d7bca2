// The inspector's lower pane for a derived symbol: its component editor. Each
// edit goes through the symbol's setters, which make it undoable and save it.
// (A drawn symbol's lower pane is its layer list, whose More button holds its
// animation defaults.)
#pragma once

#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

#include <QWidget>

namespace Tessary {

class ComponentEditorArea final : public WindowArea {
public:
    explicit ComponentEditorArea(WindowContext &context);
    ~ComponentEditorArea() override;

    // The pane for the navigation model's single selected symbol; null for
    // anything but one derived symbol.
    QWidget *makePane(NavigationModel &navigationModel);

private:
    WindowContext &context_;
};

} // namespace Tessary
