/*
 * Asks each widget from the starting one upwards, then `last`; a widget that is itself `last` is
 * skipped on the way, so nobody is asked twice.
 */
#include "Tessary/views/Responder.h"

#include <QApplication>
#include <QWidget>

namespace Tessary {

bool sendAction(std::string_view action, QWidget *first, Responder *last)
{
    for (QWidget *widget = first ? first : QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (auto *responder = dynamic_cast<Responder *>(widget); responder && responder != last)
            if (responder->tryToPerform(action))
                return true;
    return last && last->tryToPerform(action);
}

} // namespace Tessary
