// The popover that shows a symbol's use-restriction text: a small popup with
// one label, whose text the caller sets before showing it beside a widget.
#pragma once

#include <QFrame>

class QLabel;

namespace Tessary {

class LegalTextPopoverViewController final : public QFrame {
public:
    static constexpr int maximumTextWidth = 320;

    explicit LegalTextPopoverViewController(QWidget *parent = nullptr);

    QLabel *label() const { return label_; }
    // Shows the popover below the rectangle of the anchor (its own coordinates).
    void showBelow(QWidget *anchor, const QRect &rect);

private:
    QLabel *label_ = nullptr;
};

} // namespace Tessary
