// The animation tab of the inspector: the preset menu with its play/stop
// button, how often the preview plays (once, repeating with a delay of 0 to
// 60 seconds, or continuously), the preset's options, Reset, copying the
// configured effect as code, and in advanced mode the playback speed. It
// edits the window's animation model and keeps no state of its own: the
// model's requests are what the window's symbol views play.
#pragma once

#include "TessaryShared/animation/AnimatingModel.h"
#include "TessaryShared/views/Binding.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QToolButton;

namespace TessaryShared {

class AnimationOptionsForm;

// The languages the configured effect can be copied in.
enum class AnimationCodeLanguage { corsa, velloc };

class AnimatingInspector final : public QWidget {
public:
    // The delay between repeats is kept within these seconds.
    static constexpr double minimumRepeatInterval = 0;
    static constexpr double maximumRepeatInterval = 60;
    // The speed slider's range.
    static constexpr double minimumSliderSpeed = 0.05;
    static constexpr double maximumSliderSpeed = 1.0;

    AnimatingInspector(Binding<AnimatingModel> model, bool showAdvancedControls, QWidget *parent = nullptr);
    ~AnimatingInspector() override;

    // A typed delay as stored: within 0...60 seconds; not a number gives 0.
    static double clampedRepeatInterval(double seconds);
    // The snippet a copy puts on the clipboard.
    static std::string code(const AnimatingModel &model, AnimationCodeLanguage language);

    // The play/stop button's action, as a press runs it.
    void togglePlayback();
    // Replaces the clipboard's contents with the snippet as one plain string.
    void copyCode(AnimationCodeLanguage language);

    QComboBox *presetMenu() const { return presetMenu_; }
    QToolButton *playButton() const { return playButton_; }
    QComboBox *repeatPicker() const { return repeatPicker_; }
    QLineEdit *delayField() const { return delayField_; }
    QPushButton *resetButton() const { return resetButton_; }
    QToolButton *copyButton() const { return copyButton_; }
    QSlider *speedSlider() const { return speedSlider_; }
    QLineEdit *speedField() const { return speedField_; }
    AnimationOptionsForm *optionsForm() const { return optionsForm_; }
    const QString &wiggleDirectionLabel() const { return wiggleDirectionLabel_; }

private:
    void commitDelay();
    void commitSpeed(double speed);
    void commitSpeedText();
    void reread();

    Binding<AnimatingModel> model_;
    bool showAdvancedControls_;
    QString wiggleDirectionLabel_;
    QComboBox *presetMenu_ = nullptr;
    QToolButton *playButton_ = nullptr;
    QComboBox *repeatPicker_ = nullptr;
    QLineEdit *delayField_ = nullptr;
    AnimationOptionsForm *optionsForm_ = nullptr;
    QPushButton *resetButton_ = nullptr;
    QToolButton *copyButton_ = nullptr;
    QMenu *copyMenu_ = nullptr;
    QSlider *speedSlider_ = nullptr;
    QLineEdit *speedField_ = nullptr;
    ModelWatcher watcher_;
};

} // namespace TessaryShared
