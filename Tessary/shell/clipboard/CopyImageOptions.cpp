/*
 * Keeps the options for image copies and shows them in a dialog. The model reads the user defaults
 * once when it is made, forcing each value into its range, and after that every accepted change
 * goes through a setter that publishes the value and saves the whole set. The dialog's fields call
 * those setters directly, while updateFields() carries values the other way with signals blocked.
 * Its buttons only run the closures given by the caller.
 */
#include "Tessary/shell/clipboard/CopyImageOptions.h"

#include "Tessary/symbols/LocalizedText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Tessary {

using TessaryShared::HaldenScale;

namespace {

constexpr double defaultPointSize = 20;

// Expects a real number. NaN has no place in the ordering that clamp relies on, so callers turn it
// away first.
double clampedPointSize(double points)
{
    return std::clamp(points, CopyImageOptionsModel::minimumPointSize, CopyImageOptionsModel::maximumPointSize);
}

// Drops the fraction and clamps while still a double, because casting a double outside the range
// of int is undefined. 2.9 gives 2, 0.5 gives 0 and then 1, and 1e12 gives 10.
int clampedPixelScale(double scale)
{
    return static_cast<int>(std::clamp(std::trunc(scale), double(CopyImageOptionsModel::minimumPixelScale),
                                       double(CopyImageOptionsModel::maximumPixelScale)));
}

QString text(std::string_view key, const char *comment) { return QString::fromStdString(localized(key, comment)); }

} // namespace

// A missing value, a text such as "20" or NaN gives the default; 0 becomes 1 and 5000 becomes
// 2048.
double CopyImageOptionsModel::pointSize(const std::optional<nlohmann::json> &stored)
{
    if (!stored || !stored->is_number())
        return defaultPointSize;
    const double points = stored->get<double>();
    return std::isnan(points) ? defaultPointSize : clampedPointSize(points);
}

int CopyImageOptionsModel::pixelScale(const std::optional<nlohmann::json> &stored)
{
    if (!stored || !stored->is_number())
        return minimumPixelScale;
    // Clamped in 64 bits before narrowing to int: 4294967298 becomes 10, where narrowing first
    // would give 2.
    if (stored->is_number_integer())
        return static_cast<int>(std::clamp<std::int64_t>(stored->get<std::int64_t>(), minimumPixelScale,
                                                         maximumPixelScale));
    const double scale = stored->get<double>();
    return std::isnan(scale) ? minimumPixelScale : clampedPixelScale(scale);
}

CopyImageOptionsModel::CopyImageOptionsModel(Platform::UserDefaults &userDefaults) : userDefaults_(userDefaults)
{
    // The published values are set directly, not through the setters, because those would save.
    pointSize_.set(pointSize(userDefaults.object(pointSizeKey)));
    pixelScale_.set(pixelScale(userDefaults.object(pixelScaleKey)));
    // Anything but exactly "svg", including a missing value, means PNG.
    fileFormat_.set(userDefaults.string(fileFormatKey) == "svg" ? FileFormat::svg : FileFormat::png);
    const auto scaleName = userDefaults.string(scaleKey);
    // An absent name and an unknown one both end as medium.
    const auto scale = scaleName ? HaldenScale::fromRawValue(*scaleName) : std::nullopt;
    scale_.set(scale.value_or(HaldenScale::medium));
}

void CopyImageOptionsModel::setPointSize(double points)
{
    // Returns before the save, so the stored options stay untouched too.
    if (std::isnan(points))
        return;
    pointSize_.set(clampedPointSize(points));
    save();
}

void CopyImageOptionsModel::setPixelScale(int scale)
{
    pixelScale_.set(std::clamp(scale, minimumPixelScale, maximumPixelScale));
    save();
}

void CopyImageOptionsModel::setFileFormat(FileFormat format)
{
    fileFormat_.set(format);
    save();
}

void CopyImageOptionsModel::setScale(HaldenScale scale)
{
    scale_.set(scale);
    save();
}

// Writes all options each time, so the first edit also stores the ones the user never touched.
void CopyImageOptionsModel::save()
{
    userDefaults_.set(pointSizeKey, pointSize());
    userDefaults_.set(pixelScaleKey, pixelScale());
    userDefaults_.set(fileFormatKey, std::string(rawValue(fileFormat())));
    userDefaults_.set(scaleKey, std::string(scale().rawValue()));
}

CopyImageOptionsView::CopyImageOptionsView(CopyImageOptionsModel &model, std::function<void()> onCancel,
                                           std::function<void()> onCommit, QWidget *parent)
    : QDialog(parent), model_(model), onCancel_(std::move(onCancel)), onCommit_(std::move(onCommit))
{
    setObjectName(QStringLiteral("copyImageOptions"));
    setMinimumWidth(320);
    auto *form = new QFormLayout;

    fileFormat_ = new QComboBox(this);
    // The position matters: the handler below and updateFields() take index 1 as SVG and 0 as PNG.
    fileFormat_->addItem(text("PNG", "Pop up button menu title for the PNG file format"));
    fileFormat_->addItem(text("SVG", "Pop up button menu title for the SVG file format"));
    form->addRow(text("Copy As:", "Copy as file format label"), fileFormat_);

    pointSize_ = new QDoubleSpinBox(this);
    // Display only: a stored 12.4 is shown as 12, and the model keeps 12.4 until the field is
    // edited.
    pointSize_->setDecimals(0);
    // Must come before updateFields(). A new spin box stops near 100 and would cut a stored 512.
    pointSize_->setRange(CopyImageOptionsModel::minimumPointSize, CopyImageOptionsModel::maximumPointSize);
    form->addRow(text("Point Size:", "Point size label"), pointSize_);

    pixelScale_ = new QSpinBox(this);
    pixelScale_->setRange(CopyImageOptionsModel::minimumPixelScale, CopyImageOptionsModel::maximumPixelScale);
    form->addRow(text("Pixel Scale:", "Pixel scale label"), pixelScale_);

    scale_ = new QComboBox(this);
    // Small, medium and large are indexes 0, 1 and 2 in the handler and in updateFields().
    scale_->addItem(text("Small", "Small picker value"));
    scale_->addItem(text("Medium", "Medium picker value"));
    scale_->addItem(text("Large", "Large picker value"));
    form->addRow(text("Symbol Scale:", "Symbol scale label"), scale_);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(text("Cancel", "Cancel button text for Copy Image As"),
                                             QDialogButtonBox::RejectRole);
    QPushButton *copy = buttons->addButton(text("Copy Image", "Copy Image button text"), QDialogButtonBox::AcceptRole);
    copy->setDefault(true);
    cancel->setObjectName(QStringLiteral("cancel"));
    copy->setObjectName(QStringLiteral("copyImage"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(12);
    layout->addWidget(buttons);

    // Filled before the signals are connected, so opening the sheet saves nothing.
    updateFields();
    connect(fileFormat_, &QComboBox::currentIndexChanged, this, [this](int index) {
        model_.setFileFormat(index == 1 ? CopyImageOptionsModel::FileFormat::svg : CopyImageOptionsModel::FileFormat::png);
        // Needed for the pixel scale field, which is enabled for PNG only.
        updateFields();
    });
    connect(pointSize_, &QDoubleSpinBox::valueChanged, this, [this](double points) { model_.setPointSize(points); });
    connect(pixelScale_, &QSpinBox::valueChanged, this, [this](int scale) { model_.setPixelScale(scale); });
    connect(scale_, &QComboBox::currentIndexChanged, this, [this](int index) {
        model_.setScale(index == 0 ? HaldenScale::small : index == 2 ? HaldenScale::large : HaldenScale::medium);
    });
    // Connected to the closures and not to accept() or reject(), so the caller decides when the
    // sheet closes.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (onCommit_)
            onCommit_();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        if (onCancel_)
            onCancel_();
    });
}

void CopyImageOptionsView::reject()
{
    // Escape runs the cancel closure, which closes the sheet.
    if (onCancel_)
        onCancel_();
}

void CopyImageOptionsView::closeEvent(QCloseEvent *event)
{
    // The base class would call reject() from here. A close that comes from the window system also
    // passes this way, without running either closure.
    event->accept();
}

void CopyImageOptionsView::updateFields()
{
    // Without the blockers each assignment below would run its handler, which saves, and the
    // format handler would call this method again.
    const QSignalBlocker blockFormat(fileFormat_), blockPoints(pointSize_), blockPixels(pixelScale_), blockScale(scale_);
    const bool svg = model_.fileFormat() == CopyImageOptionsModel::FileFormat::svg;
    fileFormat_->setCurrentIndex(svg ? 1 : 0);
    pointSize_->setValue(model_.pointSize());
    pixelScale_->setValue(model_.pixelScale());
    // An SVG is made without a pixel scale. The value stays in the model for the next PNG.
    pixelScale_->setEnabled(!svg);
    const HaldenScale scale = model_.scale();
    scale_->setCurrentIndex(scale == HaldenScale::small ? 0 : scale == HaldenScale::large ? 2 : 1);
}

} // namespace Tessary
