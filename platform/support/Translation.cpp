/*
 * Looks texts up in Qt's installed translations, answering the text itself without an application
 * object.
 */
#include "platform/support/Translation.h"

#include <QCoreApplication>

namespace Platform {

std::string translated(const char *context, const char *text)
{
    if (!QCoreApplication::instance())
        return text;
    return QCoreApplication::translate(context, text).toStdString();
}

} // namespace Platform
