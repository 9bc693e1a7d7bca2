// The inspector's place in the window: the right column with the inspector
// sidebar (tabs, preview, information and rendering, the lower pane other
// areas fill), and the command that picks the inspector's tab.
#pragma once

#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

class QStackedWidget;

namespace Tessary {

class RightSidebarView;

class InspectorArea final : public WindowArea {
public:
    explicit InspectorArea(WindowContext &context);
    ~InspectorArea() override;

    // The column, which shows the sidebar.
    QWidget &column() const;
    RightSidebarView &sidebar() const { return *sidebar_; }

    // A tag outside 0...2 is ignored; the inspector is shown.
    void chooseSidebarTabMode(int tag);

private:
    WindowContext &context_;
    QStackedWidget *column_ = nullptr;
    RightSidebarView *sidebar_ = nullptr;
};

} // namespace Tessary
