// The fixed wiggle directions: seven choices in a row (up, down, left, right,
// clockwise, counterclockwise and a custom angle), each an arrow or a small
// angle field over a radio button, with the chosen direction's name centred
// under it and kept from running past the end of the row. A choice writes the
// wiggle preset's settings, which replays the preset.
#pragma once

#include "TessaryShared/animation/AnimatingModel.h"
#include "TessaryShared/views/Binding.h"
#include "platform/app/Publisher.h"

#include <QRectF>
#include <QWidget>

#include <array>
#include <map>
#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace TessaryShared {

// Where the picker's choices and caption lie, learnt from layout reports in
// the picker's coordinate space.
class WiggleFixedDirectionViewModel final : public Platform::ObservableObject {
public:
    static constexpr std::array<WiggleDirection, 7> options{
        WiggleDirection::up,        WiggleDirection::down,
        WiggleDirection::left,      WiggleDirection::right,
        WiggleDirection::clockwise, WiggleDirection::counterclockwise,
        WiggleDirection::custom};
    // How far the caption may end past the custom choice's reported frame:
    // the angle field reaches that far beyond it.
    static constexpr double trailingOverhang = 8;

    WiggleFixedDirectionViewModel() = default;

    bool labelExceedsLimits() const { return labelExceedsLimits_.get(); }
    double labelSize() const { return labelSize_.get(); }
    const std::map<WiggleDirection, QRectF> &optionLocations() const { return optionLocations_.get(); }
    // The right edge of the custom choice's frame; 0 until it is reported.
    double labelTrailingLimit() const;

    // The caption's frame as laid out centred under its choice (no offset).
    void updateLabel(const QRectF &frame);
    void updateOptionLocation(const QRectF &frame, WiggleDirection option);

    // The chosen direction's frame; empty when none is chosen or reported.
    QRectF selectedFrame(std::optional<WiggleDirection> chosen) const;
    // How far the centred caption moves sideways so that it ends no further
    // than the overhang past the custom choice.
    double captionOffset(std::optional<WiggleDirection> chosen) const;

private:
    Platform::Published<bool> labelExceedsLimits_{*this, false};
    Platform::Published<double> labelSize_{*this, 0.0};
    Platform::Published<std::map<WiggleDirection, QRectF>> optionLocations_{*this};
};

class WiggleFixedDirectionPicker final : public QWidget {
public:
    static constexpr int rowHeight = 50;
    static constexpr int angleFieldWidth = 36;
    static constexpr int angleFrameWidth = 20;

    explicit WiggleFixedDirectionPicker(Binding<AnimatingModel> model, QWidget *parent = nullptr);
    ~WiggleFixedDirectionPicker() override;

    const WiggleFixedDirectionViewModel &viewModel() const { return viewModel_; }
    QRadioButton *radioButton(WiggleDirection option) const;
    QLineEdit *angleField() const { return angleField_; }
    QLabel *caption() const { return caption_; }
    // The caption's frame as drawn (with the offset), in picker coordinates.
    QRectF captionFrame() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose(WiggleDirection option);
    void commitAngle();
    void reread();
    void placeCaption();

    Binding<AnimatingModel> model_;
    WiggleFixedDirectionViewModel viewModel_;
    std::array<QRadioButton *, 7> radios_{};
    std::array<QWidget *, 7> icons_{};
    QLineEdit *angleField_ = nullptr;
    QLabel *caption_ = nullptr;
    QWidget *captionRow_ = nullptr;
    ModelWatcher watcher_;
};

} // namespace TessaryShared
