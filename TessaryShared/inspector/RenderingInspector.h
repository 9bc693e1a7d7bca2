// The rendering tab of the inspector: edits the window's rendering model
// through a binding (mode, gradients, variable colour and its threshold, the
// colours and the background) and keeps no state of its own. Palette mode
// shows three colour pickers under "Colors", every other mode one under
// "Color"; the variable row shows while variable colour is on.
#pragma once

#include "TessaryShared/inspector/UserColorPicker.h"
#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/views/Binding.h"
#include "TessaryShared/views/PopUpPicker.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QSlider;

namespace TessaryShared {

class PercentageEditor;

class RenderingInspector : public QWidget {
public:
    explicit RenderingInspector(Binding<RenderingModel> renderingModel, QWidget *parent = nullptr);
    ~RenderingInspector() override;

    // The names the primary, secondary and tertiary pickers offer: the
    // system-colour table's names ready for the application, in table order,
    // then "tintColor". Made once per process.
    static const std::vector<ColorName> &selectableColorNames();
    // What the background picker offers.
    static const std::vector<ColorName> &backgroundColorNames();

    // The controls, for the sidebar and for tests.
    PopUpPicker<RenderingModel::Mode> &modePicker() const { return *modePicker_; }
    QCheckBox &gradientsSwitch() const { return *gradientsSwitch_; }
    QCheckBox &variableSwitch() const { return *variableSwitch_; }
    QWidget &variableRow() const { return *variableRow_; }
    PopUpPicker<VariableMode> &variableModePicker() const { return *variableModePicker_; }
    QSlider &thresholdSlider() const { return *thresholdSlider_; }
    PercentageEditor &thresholdEditor() const { return *thresholdEditor_; }
    QLabel &colorLabel() const { return *colorLabel_; }
    UserColorPicker &primaryPicker() const { return *primaryPicker_; }
    UserColorPicker &secondaryPicker() const { return *secondaryPicker_; }
    UserColorPicker &tertiaryPicker() const { return *tertiaryPicker_; }
    UserColorPicker &backgroundPicker() const { return *backgroundPicker_; }

    // Brings every control up to date with the model now.
    void reread();

    // Steps of the threshold slider over 0...1.
    static constexpr int thresholdSteps = 1000;

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateIcons();

    Binding<RenderingModel> renderingModel_;
    PopUpPicker<RenderingModel::Mode> *modePicker_ = nullptr;
    QCheckBox *gradientsSwitch_ = nullptr;
    QCheckBox *variableSwitch_ = nullptr;
    QWidget *variableRow_ = nullptr;
    PopUpPicker<VariableMode> *variableModePicker_ = nullptr;
    QSlider *thresholdSlider_ = nullptr;
    PercentageEditor *thresholdEditor_ = nullptr;
    QLabel *colorLabel_ = nullptr;
    UserColorPicker *primaryPicker_ = nullptr;
    UserColorPicker *secondaryPicker_ = nullptr;
    UserColorPicker *tertiaryPicker_ = nullptr;
    UserColorPicker *backgroundPicker_ = nullptr;
    std::vector<std::pair<QLabel *, int>> icons_; // label, InspectorIcon
    ModelWatcher watcher_;
};

} // namespace TessaryShared
