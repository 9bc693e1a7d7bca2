/*
 * Shows the wiggle direction and custom angle held by the model and writes the user's changes back
 * to it. Clicks and finished edits change a copy of the model, set it through the binding and ask
 * for a reread; reread() then brings all controls in line with the model. The icons' layout
 * reports travel separately into the view model, whose announcements also lead to reread() and so
 * to placeCaption(). That loop settles because the view model announces only values that differ
 * from the stored ones.
 */
#include "TessaryShared/inspector/WiggleFixedDirectionPicker.h"

#include "TessaryShared/inspector/AnimationText.h"
#include "TessaryShared/rendering/NumberFormats.h"
#include "TessaryShared/views/FieldEdits.h"
#include "TessaryShared/views/GeometryViewModifiers.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace TessaryShared {

namespace {

// The arrow drawn for each choice but the custom one.
QString arrowFor(WiggleDirection option)
{
    switch (option) {
    case WiggleDirection::up: return QStringLiteral("\u2191");
    case WiggleDirection::down: return QStringLiteral("\u2193");
    case WiggleDirection::left: return QStringLiteral("\u2190");
    case WiggleDirection::right: return QStringLiteral("\u2192");
    case WiggleDirection::clockwise: return QStringLiteral("\u21BB");
    case WiggleDirection::counterclockwise: return QStringLiteral("\u21BA");
    default: return {};
    }
}

// Sets the alpha to a flat 0.55, whatever alpha the palette colour had.
QColor secondaryColor(const QWidget &widget)
{
    QColor color = widget.palette().color(QPalette::WindowText);
    color.setAlphaF(0.55f);
    return color;
}

} // namespace

// --- View model ------------------------------------------------------------------

double WiggleFixedDirectionViewModel::labelTrailingLimit() const
{
    const auto &locations = optionLocations();
    const auto custom = locations.find(WiggleDirection::custom);
    return custom == locations.end() ? 0 : custom->second.right();
}

// Needs the centred frame, not the shifted one. A shifted caption could fall back within the
// limit, which would clear the flag, drop the offset and start the cycle again.
void WiggleFixedDirectionViewModel::updateLabel(const QRectF &frame)
{
    // Announce only real changes: every announcement re-lays the caption out.
    if (labelSize() != frame.width())
        labelSize_.set(frame.width());
    const double limit = labelTrailingLimit();
    // A limit of 0 means the custom choice has not been reported yet, so nothing counts as too
    // long until then.
    const bool exceeds = limit != 0 && limit < frame.right();
    if (exceeds != labelExceedsLimits())
        labelExceedsLimits_.set(exceeds);
}

void WiggleFixedDirectionViewModel::updateOptionLocation(const QRectF &frame, WiggleDirection option)
{
    const auto &locations = optionLocations();
    const auto known = locations.find(option);
    // Layout may report the same frame repeatedly; without this check each report would announce a
    // change and cause another reread.
    if (known != locations.end() && known->second == frame)
        return;
    optionLocations_.modify([&](auto &all) { all[option] = frame; });
}

QRectF WiggleFixedDirectionViewModel::selectedFrame(std::optional<WiggleDirection> chosen) const
{
    if (!chosen)
        return {};
    const auto &locations = optionLocations();
    const auto found = locations.find(*chosen);
    return found == locations.end() ? QRectF() : found->second;
}

// Relies on updateLabel() having run for the same choice. Example: a custom frame from 256 to 276
// has its centre at 266, and a 60-wide caption centred there ends at 296, past 276. The offset is
// 276 - 30 - 266 + 8 = -12, so the caption ends at 284, the limit plus the overhang.
double WiggleFixedDirectionViewModel::captionOffset(std::optional<WiggleDirection> chosen) const
{
    if (!labelExceedsLimits())
        return 0;
    return labelTrailingLimit() - labelSize() * 0.5 - selectedFrame(chosen).center().x() + trailingOverhang;
}

// --- Picker -------------------------------------------------------------------------

WiggleFixedDirectionPicker::WiggleFixedDirectionPicker(Binding<AnimatingModel> model, QWidget *parent)
    : QWidget(parent), model_(std::move(model)), watcher_([this] { reread(); })
{
    // The object name also names the coordinate space in which the icons report their frames, so
    // it must be set before the loop below and stay the same afterwards.
    setObjectName(QString::fromLatin1(GeometryActionViewModifier::wigglePickerNamespace));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *choiceRow = new QWidget(this);
    choiceRow->setFixedHeight(rowHeight);
    auto *row = new QHBoxLayout(choiceRow);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(0);
    auto *group = new QButtonGroup(this);
    group->setExclusive(false); // no choice at all is a state of its own

    QFont iconFont = font();
    iconFont.setPixelSize(13);
    for (std::size_t i = 0; i < WiggleFixedDirectionViewModel::options.size(); ++i) {
        const WiggleDirection option = WiggleFixedDirectionViewModel::options[i];
        auto *stack = new QVBoxLayout;
        stack->setSpacing(2);
        stack->setContentsMargins(0, 0, 0, 0);
        QWidget *icon = nullptr;
        if (option == WiggleDirection::custom) {
            angleField_ = new QLineEdit(choiceRow);
            angleField_->setFixedSize(angleFieldWidth, 20);
            angleField_->setAlignment(Qt::AlignCenter);
            angleField_->setAccessibleName(WiggleDirections::localizedTitle(option).c_str());
            // Return and loss of focus both emit editingFinished, so commitAngle() has to cope
            // with a field that holds no new edit.
            connect(angleField_, &QLineEdit::editingFinished, this, [this] { commitAngle(); });
            icon = angleField_;
        } else {
            auto *arrow = new QLabel(arrowFor(option), choiceRow);
            arrow->setFont(iconFont);
            arrow->setFixedSize(20, 20);
            arrow->setAlignment(Qt::AlignCenter);
            QPalette palette = arrow->palette();
            palette.setColor(QPalette::WindowText, secondaryColor(*this));
            arrow->setPalette(palette);
            icon = arrow;
        }
        icons_[i] = icon;
        stack->addWidget(icon, 0, Qt::AlignHCenter);

        auto *radio = new QRadioButton(choiceRow);
        // Radio buttons under one parent are exclusive by default, and Qt then refuses to uncheck
        // the checked one. reread() could not show a model without a direction.
        radio->setAutoExclusive(false);
        radio->setFixedWidth(16);
        radio->setContentsMargins(2, 0, 0, 0);
        radio->setAccessibleName(WiggleDirections::localizedTitle(option).c_str());
        group->addButton(radio);
        // clicked comes from the user only, not from setChecked(), so reread() can update the
        // buttons without writing to the model.
        connect(radio, &QRadioButton::clicked, this, [this, option] { choose(option); });
        radios_[i] = radio;
        stack->addWidget(radio, 0, Qt::AlignHCenter);
        stack->addStretch();
        row->addLayout(stack);
        if (i + 1 < WiggleFixedDirectionViewModel::options.size())
            row->addStretch(1);

        // The custom choice reports the 20-point frame the field is centred
        // on; the field reaches past it on both sides.
        const bool custom = option == WiggleDirection::custom;
        auto report = [this, option, custom](const GeometryProxy &proxy) {
            QRectF frame = proxy.frame(objectName());
            if (custom) {
                // (36 - 20) / 2 = 8 on each side: a field from 248 to 284 is reported as 256 to
                // 276. trailingOverhang is the same 8, which lets a long caption end level with
                // the field's edge, so the widths and that constant must change together.
                const double overhang = (angleFieldWidth - angleFrameWidth) / 2.0;
                frame.adjust(overhang, 0, -overhang, 0);
            }
            viewModel_.updateOptionLocation(frame, option);
        };
        new GeometryActionViewModifier(*icon, report, report, report, objectName());
    }
    column->addWidget(choiceRow);

    caption_ = new QLabel(this);
    QFont captionFont = font();
    captionFont.setPixelSize(10);
    caption_->setFont(captionFont);
    QPalette palette = caption_->palette();
    palette.setColor(QPalette::WindowText, secondaryColor(*this));
    caption_->setPalette(palette);
    // An empty row that only reserves height and gives the caption its y. The caption itself stays
    // out of the layout, which would otherwise override the geometry set by placeCaption().
    captionRow_ = new QWidget(this);
    captionRow_->setFixedHeight(caption_->sizeHint().height());
    column->addWidget(captionRow_);
    column->addStretch();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // Watching starts only now because reread() dereferences every radio button, the angle field
    // and the caption. The direct call then fills them for the first time.
    watcher_.watch(model_);
    watcher_.watch(viewModel_.objectWillChange());
    reread();
}

WiggleFixedDirectionPicker::~WiggleFixedDirectionPicker() = default;

// Null for a value that is not among the options.
QRadioButton *WiggleFixedDirectionPicker::radioButton(WiggleDirection option) const
{
    for (std::size_t i = 0; i < WiggleFixedDirectionViewModel::options.size(); ++i)
        if (WiggleFixedDirectionViewModel::options[i] == option)
            return radios_[i];
    return nullptr;
}

QRectF WiggleFixedDirectionPicker::captionFrame() const { return QRectF(caption_->geometry()); }

void WiggleFixedDirectionPicker::choose(WiggleDirection option)
{
    AnimatingModel model = model_.get();
    model.modifyCurrentSettings([option](AnimatingModel::Settings &settings) { settings.wiggleDirection = option; });
    model_.set(std::move(model));
    // A click on the already chosen button unchecks it, as the group is not exclusive; the reread
    // checks it again even if the model's value is the same as before.
    watcher_.setNeedsReread();
}

void WiggleFixedDirectionPicker::commitAngle()
{
    const auto text = takeEditedText(*angleField_);
    if (!text)
        return;
    const auto typed = degreesFormatter().number(text->toStdString());
    // Only numbers reach the settings; anything else puts the field back.
    if (typed && std::isfinite(*typed)) {
        AnimatingModel model = model_.get();
        // A typed "-0" compares equal to 0 and is stored as plain 0.
        const double angle = *typed == 0 ? 0.0 : *typed; // no negative zero
        model.modifyCurrentSettings([angle](AnimatingModel::Settings &settings) { settings.customWiggleAngle = angle; });
        model_.set(std::move(model));
    }
    watcher_.setNeedsReread();
}

// Without a chosen direction no comparison matches, so all buttons end up unchecked and the
// caption is empty.
void WiggleFixedDirectionPicker::reread()
{
    const AnimatingModel::Settings settings = model_.get().currentSettings();
    for (std::size_t i = 0; i < WiggleFixedDirectionViewModel::options.size(); ++i)
        radios_[i]->setChecked(settings.wiggleDirection == WiggleFixedDirectionViewModel::options[i]);
    // Leaves text alone while the user is typing, since a layout report can cause a reread in the
    // middle of an edit. setText() clears the modified flag, so text written here does not count
    // as an edit.
    if (!angleField_->isModified())
        angleField_->setText(QString::fromStdString(degreesFormatter().string(settings.customWiggleAngle)));
    angleField_->setEnabled(settings.wiggleDirection == WiggleDirection::custom);
    caption_->setText(settings.wiggleDirection ? QString::fromStdString(WiggleDirections::localizedTitle(*settings.wiggleDirection))
                                               : QString());
    // Comes after setText(), because the placement measures the new text.
    placeCaption();
}

void WiggleFixedDirectionPicker::placeCaption()
{
    const auto chosen = model_.get().currentSettings().wiggleDirection;
    const QSize size = caption_->sizeHint();
    // With no choice, or before its frame is reported, the frame is empty and the middle is 0; the
    // later report brings another pass.
    const double middle = viewModel_.selectedFrame(chosen).center().x();
    const QRectF centred(middle - size.width() / 2.0, captionRow_->y(), size.width(), size.height());
    // Must precede captionOffset(), which reads the width and the flag stored here.
    viewModel_.updateLabel(centred);
    const double offset = viewModel_.captionOffset(chosen);
    caption_->setGeometry(QRectF(centred.translated(offset, 0)).toRect());
    caption_->raise();
}

void WiggleFixedDirectionPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCaption();
}

void WiggleFixedDirectionPicker::showEvent(QShowEvent *event)
{
    // Style and font may only settle when the widget is first shown, which can change the
    // caption's size hint.
    QWidget::showEvent(event);
    placeCaption();
}

} // namespace TessaryShared
