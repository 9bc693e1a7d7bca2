// The animation defaults of one custom symbol: which way it wiggles and
// rotates when an animation asks for no direction, the order its
// variable-colour layers light up in, variable rendering with its default
// style and layout, and the release it stays compatible with. Every control
// writes the symbol's annotation through a binding; the symbol's owner makes
// each write undoable and saves it.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/views/Binding.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace TessaryShared {

// The wiggle direction a symbol prefers, with the angle of the custom one.
class PreferredWiggleDirectionEditor final : public QWidget {
public:
    PreferredWiggleDirectionEditor(QString title, Binding<std::optional<WiggleDirection>> direction,
                                   Binding<std::optional<std::int64_t>> customAngle, QWidget *parent = nullptr);
    ~PreferredWiggleDirectionEditor() override;

    // "Default Direction", looked up on every read.
    static QString defaultTitle();
    // What the angle field shows of a stored angle: the remainder of the
    // division by 360 with the value's sign; 0 when absent.
    static std::int64_t shownAngle(std::optional<std::int64_t> stored);
    // What a typed angle stores: the whole number nearest to it, as typed
    // (not reduced), within the range an annotation keeps exactly; none for a
    // value that is not finite.
    static std::optional<std::int64_t> storedAngle(double typed);

    QComboBox *picker() const { return picker_; }
    QLineEdit *angleField() const { return angleField_; }

private:
    void commitAngle();
    void reread();

    Binding<std::optional<WiggleDirection>> direction_;
    Binding<std::optional<std::int64_t>> customAngle_;
    QComboBox *picker_ = nullptr;
    QLineEdit *angleField_ = nullptr;
    QWidget *angleRow_ = nullptr;
    ModelWatcher watcher_;
};

class PreferredRotationDirectionEditor final : public QWidget {
public:
    PreferredRotationDirectionEditor(QString title, Binding<std::optional<RotationDirection>> direction,
                                     QWidget *parent = nullptr);
    ~PreferredRotationDirectionEditor() override;

    // "Default Direction", looked up once.
    static const QString &defaultTitle();
    QComboBox *picker() const { return picker_; }

private:
    void reread();

    Binding<std::optional<RotationDirection>> direction_;
    QComboBox *picker_ = nullptr;
    ModelWatcher watcher_;
};

class AnimationOptionsPopover final : public QWidget {
public:
    // Told after the annotation holds the new version; none for a symbol
    // that does not want to hear of it.
    using CompatibilityDidChange =
        std::function<void(std::optional<std::int64_t> from, std::optional<std::int64_t> to)>;

    static constexpr int width = 300;

    AnimationOptionsPopover(Binding<UnifiedSymbolAnnotation> annotation, Binding<bool> isVariableRenderingEnabled,
                            CompatibilityDidChange compatibilityDidChange, bool showAdvancedControls = false,
                            QWidget *parent = nullptr);
    ~AnimationOptionsPopover() override;

    // The version picker's write: store, then tell the symbol with the
    // version it held before (also when equal).
    void setCompatibilityVersion(std::optional<std::int64_t> version);

    PreferredWiggleDirectionEditor *wiggleEditor() const { return wiggleEditor_; }
    PreferredRotationDirectionEditor *rotationEditor() const { return rotationEditor_; }
    QComboBox *orderPicker() const { return orderPicker_; }
    QCheckBox *variableRenderingSwitch() const { return variableRendering_; }
    QComboBox *defaultStylePicker() const { return defaultStyle_; }
    QComboBox *layoutPicker() const { return layout_; }
    QComboBox *versionPicker() const { return version_; }

private:
    void reread();

    Binding<UnifiedSymbolAnnotation> annotation_;
    Binding<bool> isVariableRenderingEnabled_;
    CompatibilityDidChange compatibilityDidChange_;
    PreferredWiggleDirectionEditor *wiggleEditor_ = nullptr;
    PreferredRotationDirectionEditor *rotationEditor_ = nullptr;
    QComboBox *orderPicker_ = nullptr;
    QCheckBox *variableRendering_ = nullptr;
    QComboBox *defaultStyle_ = nullptr;
    QComboBox *layout_ = nullptr;
    QComboBox *version_ = nullptr;
    ModelWatcher watcher_;
};

} // namespace TessaryShared
