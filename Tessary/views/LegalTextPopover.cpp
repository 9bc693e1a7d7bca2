#include "Tessary/views/LegalTextPopover.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace Tessary {

LegalTextPopoverViewController::LegalTextPopoverViewController(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("legalTextPopover"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    label_ = new QLabel(this);
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label_);
    setFixedWidth(width);
}

void LegalTextPopoverViewController::present(const QString &text, QWidget &anchor, const QRect &relativeTo)
{
    label_->setText(text);
    adjustSize();
    QPoint origin = anchor.mapToGlobal(QPoint(relativeTo.right() + 4, relativeTo.top()));
    if (const QScreen *screen = anchor.screen()) {
        const QRect available = screen->availableGeometry();
        if (origin.x() + width > available.right())
            origin.setX(anchor.mapToGlobal(relativeTo.topLeft()).x() - width - 4);
        origin.setY(std::min(origin.y(), available.bottom() - height()));
    }
    move(origin);
    show();
}

} // namespace Tessary
