/*
 * Builds a warning box on the heap, ties it to the parent's top-level window and opens it without
 * blocking, so the caller carries on while the user reads.
 */
#include "Tessary/views/CollectionReadAlert.h"

#include "Tessary/symbols/LocalizedText.h"

#include <QMessageBox>

namespace Tessary {

void showCollectionReadAlert(QWidget *parent)
{
    auto *alert = new QMessageBox(QMessageBox::Warning, QString(),
                                  QString::fromStdString(localized("The collection could not be read.",
                                                                   "alert when a collection's record cannot be read")),
                                  QMessageBox::Ok, parent ? parent->window() : nullptr);
    alert->setObjectName(QStringLiteral("collectionReadAlert"));
    alert->setWindowModality(Qt::WindowModal);
    // open() below returns at once and nothing keeps the pointer, so closing the box has to delete
    // it.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

} // namespace Tessary
