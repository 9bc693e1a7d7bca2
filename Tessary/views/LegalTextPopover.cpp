#include "Tessary/views/LegalTextPopover.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tessary {

LegalTextPopoverViewController::LegalTextPopoverViewController(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("legalTextPopover"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setWordWrap(true);
    label_->setMaximumWidth(maximumTextWidth);
    label_->setTextFormat(Qt::PlainText);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label_);
}

void LegalTextPopoverViewController::showBelow(QWidget *anchor, const QRect &rect)
{
    adjustSize();
    if (anchor)
        move(anchor->mapToGlobal(QPoint(rect.center().x() - width() / 2, rect.bottom())));
    show();
}

} // namespace Tessary
