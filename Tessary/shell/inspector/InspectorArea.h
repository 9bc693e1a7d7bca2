// The inspector's place in the window: the right column, whose panels show
// the selected symbols, and the command that picks the inspector's tab. The
// inspector's panels fill setPanel(); until they do, the column names the
// selection.
#pragma once

#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"
#include "platform/app/LaterUpdate.h"

class QLabel;
class QStackedWidget;

namespace Tessary {

class InspectorArea final : public WindowArea {
public:
    explicit InspectorArea(WindowContext &context);
    ~InspectorArea() override;

    // The column, and what it shows: the panel given, or the placeholder
    // that names the selection.
    QWidget &column() const;
    void setPanel(QWidget *panel);
    QLabel &placeholder() const { return *placeholder_; }

    // A tag outside 0...2 is ignored; the inspector is shown.
    void chooseSidebarTabMode(int tag);

private:
    void updatePlaceholder();

    WindowContext &context_;
    QStackedWidget *column_ = nullptr;
    QLabel *placeholder_ = nullptr;
    Platform::LaterUpdate navigationUpdate_{[this] { updatePlaceholder(); }};
};

} // namespace Tessary
