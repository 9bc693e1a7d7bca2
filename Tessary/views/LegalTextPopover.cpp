/*
 * Lays out a fixed-width popup frame around one wrapping label, which is filled before the
 * placement helper is given the frame.
 */
#include "Tessary/views/LegalTextPopover.h"

#include "TessaryShared/views/PopoverPlacement.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tessary {

LegalTextPopoverViewController::LegalTextPopoverViewController(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("legalTextPopover"));
    // Closing deletes the panel, so it must be created with new, and again for each showing.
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
    // The text goes in first, because the height of the wrapped label depends on it.
    label_->setText(text);
    TessaryShared::showPopover(*this, anchor, relativeTo, TessaryShared::PopoverEdge::trailing, 4);
}

} // namespace Tessary
