// The options of the window's image copies (file format, point size, pixel
// scale, symbol scale), kept in the user defaults and read by every window
// when it is made, and the sheet in which they are chosen before a copy.
#pragma once

#include "TessaryShared/geometry/SymbolMetrics.h"
#include "platform/app/Publisher.h"
#include "platform/app/UserDefaults.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string_view>

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace Tessary {

class CopyImageOptionsModel final : public Platform::ObservableObject {
public:
    enum class FileFormat { png, svg };
    static std::string_view rawValue(FileFormat format) { return format == FileFormat::svg ? "svg" : "png"; }

    static constexpr const char *pointSizeKey = "CopyImagePointSize";
    static constexpr const char *pixelScaleKey = "CopyImagePixelScale";
    static constexpr const char *fileFormatKey = "CopyImageFileFormat";
    static constexpr const char *scaleKey = "CopyImageHaldenScale";
    static constexpr double minimumPointSize = 1;
    static constexpr double maximumPointSize = 2048;
    static constexpr int minimumPixelScale = 1;
    static constexpr int maximumPixelScale = 10;

    // Reads the four options; values of the wrong kind become the defaults
    // (20 points, scale 1, PNG, medium), numbers are clamped. Writes nothing.
    explicit CopyImageOptionsModel(Platform::UserDefaults &userDefaults);

    double pointSize() const { return pointSize_.get(); }
    int pixelScale() const { return pixelScale_.get(); }
    FileFormat fileFormat() const { return fileFormat_.get(); }
    TessaryShared::HaldenScale scale() const { return scale_.get(); }

    // Each setter clamps (a point size that is not a number changes nothing),
    // stores and saves all four options.
    void setPointSize(double points);
    void setPixelScale(int scale);
    void setFileFormat(FileFormat format);
    void setScale(TessaryShared::HaldenScale scale);

    void save();

    // The stored forms, clamped; the defaults for anything else.
    static double pointSize(const std::optional<nlohmann::json> &stored);
    static int pixelScale(const std::optional<nlohmann::json> &stored);

private:
    Platform::UserDefaults &userDefaults_;
    Platform::Published<double> pointSize_{*this, 20};
    Platform::Published<int> pixelScale_{*this, 1};
    Platform::Published<FileFormat> fileFormat_{*this, FileFormat::png};
    Platform::Published<TessaryShared::HaldenScale> scale_{*this, TessaryShared::HaldenScale::medium};
};

// The sheet of "Copy Image As": the four options bound to the model (each
// accepted edit is saved at once) and the buttons Cancel and Copy Image. It
// never closes itself; the two closures do.
class CopyImageOptionsView final : public QDialog {
public:
    CopyImageOptionsView(CopyImageOptionsModel &model, std::function<void()> onCancel, std::function<void()> onCommit,
                         QWidget *parent = nullptr);

    QComboBox *fileFormatPicker() const { return fileFormat_; }
    QDoubleSpinBox *pointSizeField() const { return pointSize_; }
    QSpinBox *pixelScaleField() const { return pixelScale_; }
    QComboBox *scalePicker() const { return scale_; }

    // Escape and Cancel: the cancel closure.
    void reject() override;

protected:
    // Closing is what the closures ask for: it goes through without asking
    // the cancel closure again (which would refuse the close it is inside).
    void closeEvent(QCloseEvent *event) override;

private:
    void updateFields();

    CopyImageOptionsModel &model_;
    std::function<void()> onCancel_;
    std::function<void()> onCommit_;
    QComboBox *fileFormat_ = nullptr;
    QDoubleSpinBox *pointSize_ = nullptr;
    QSpinBox *pixelScale_ = nullptr;
    QComboBox *scale_ = nullptr;
};

} // namespace Tessary
