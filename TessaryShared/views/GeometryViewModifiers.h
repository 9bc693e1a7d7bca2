// Reports of the geometry that layout gives a widget, without touching its
// layout: its size as it comes on screen and whenever it changes, and its
// frame within a named coordinate space (the nearest ancestor whose object
// name is the space's name) whenever the widget or an ancestor below that
// space moves or resizes. A modifier is a child object of the widget it
// watches and ends with it.
#pragma once

#include "TessaryShared/views/Binding.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace TessaryShared {

// What a report hands over: the widget's size and its frame in a space.
class GeometryProxy {
public:
    explicit GeometryProxy(const QWidget &widget) : widget_(widget) {}

    QSizeF size() const;
    // In the coordinates of the nearest ancestor named `space`, or of the
    // widget's window when none has that name.
    QRectF frame(const QString &space) const;

private:
    const QWidget &widget_;
};

class GeometrySizeViewModifier final : public QObject {
public:
    // Writes the widget's size into `size` when it is shown and whenever it
    // is resized.
    GeometrySizeViewModifier(QWidget &content, Binding<QSizeF> size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &content_;
    Binding<QSizeF> size_;
};

class GeometryActionViewModifier final : public QObject {
public:
    using Action = std::function<void(const GeometryProxy &)>;
    // The space in which the fixed wiggle-direction picker follows its choices.
    static constexpr const char *wigglePickerNamespace = "HaldenWigglePickerNamespace";

    // Absent actions are not called.
    GeometryActionViewModifier(QWidget &content, Action onAppear, Action onSizeChange, Action onFrameChange,
                               QString coordinateSpace = QString::fromLatin1(wigglePickerNamespace));

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchAncestors();
    void frameMayHaveChanged();

    QWidget &content_;
    Action onAppear_;
    Action onSizeChange_;
    Action onFrameChange_;
    QString coordinateSpace_;
    std::vector<QPointer<QWidget>> watched_;
    std::optional<QRectF> lastFrame_;
};

} // namespace TessaryShared
