// Custom-painted controls tell assistive technology what they show: a widget
// that implements AccessibleValueSource answers with its value (and its role)
// once installAccessibleValues() has run; its name is its accessibleName().
#pragma once

#include <QAccessible>
#include <QString>

namespace TessaryShared {

class AccessibleValueSource {
public:
    virtual ~AccessibleValueSource() = default;
    virtual QString accessibleValue() const = 0;
    virtual QAccessible::Role accessibleRole() const { return QAccessible::Button; }
};

// Installs the accessibility factory for such widgets; once per process, any
// number of calls.
void installAccessibleValues();

} // namespace TessaryShared
