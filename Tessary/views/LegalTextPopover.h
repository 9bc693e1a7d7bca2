// The small transient panel that shows a symbol's use-restriction text next
// to the button that opened it; a click elsewhere closes it.
#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace Tessary {

class LegalTextPopoverViewController final : public QFrame {
public:
    static constexpr int width = 200;

    explicit LegalTextPopoverViewController(QWidget *parent = nullptr);
    QLabel *label() const { return label_; }
    // Opens beside the rectangle (in the anchor's coordinates), after its
    // trailing edge where the screen has room.
    void present(const QString &text, QWidget &anchor, const QRect &relativeTo);

private:
    QLabel *label_;
};

} // namespace Tessary
