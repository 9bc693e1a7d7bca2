// Tells the user that a collection's record could not be read (and so was
// left alone), as a window-modal alert on the widget's window.
#pragma once

class QWidget;

namespace Tessary {

void showCollectionReadAlert(QWidget *parent);

} // namespace Tessary
