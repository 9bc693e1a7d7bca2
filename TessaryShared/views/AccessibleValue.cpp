/*
 * Answers Qt's accessibility queries for widgets that can state their own value. Once the factory
 * is installed, Qt offers it the objects that need an interface, and it makes one only for a
 * widget that is also an AccessibleValueSource. That interface asks the widget anew at each query
 * and adds a press action when the widget is a button.
 */
#include "TessaryShared/views/AccessibleValue.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QWidget>

namespace TessaryShared {

namespace {

class AccessibleControl final : public QAccessibleWidget {
public:
    AccessibleControl(QWidget *widget, const AccessibleValueSource &source)
        : QAccessibleWidget(widget, source.accessibleRole()), source_(source)
    {
        if (qobject_cast<QAbstractButton *>(widget))
            addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return source_.accessibleValue();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (qobject_cast<QAbstractButton *>(widget()))
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        auto *button = qobject_cast<QAbstractButton *>(widget());
        if (name == pressAction() && button && button->isEnabled())
            button->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // Another view of the widget itself, so it is valid just as long as the widget is.
    const AccessibleValueSource &source_;
};

QAccessibleInterface *makeInterface(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    const auto *source = dynamic_cast<const AccessibleValueSource *>(object);
    // A null answer lets Qt go on to its other factories.
    if (!widget || !source)
        return nullptr;
    return new AccessibleControl(widget, *source);
}

} // namespace

void installAccessibleValues()
{
    static const bool installed = (QAccessible::installFactory(makeInterface), true);
    (void)installed;
}

} // namespace TessaryShared
