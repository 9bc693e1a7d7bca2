/*
 * Shows a bound fraction as a whole percent in a line edit and writes typed values back. Finishing
 * an edit parses, clamps and rounds the text and sets the binding; a reread then formats the
 * stored value into the field again. The modified flag tells the user's unfinished text from text
 * set by the program, and both directions check it before they act.
 */
#include "TessaryShared/views/PercentageEditor.h"

#include "TessaryShared/rendering/NumberFormats.h"
#include "TessaryShared/views/LocalizedText.h"

#include <algorithm>
#include <cmath>

namespace TessaryShared {

namespace {

const NumberFormatter &percentFormatter()
{
    static const NumberFormatter formatter("#0%");
    return formatter;
}

const NumberFormatter &plainNumberFormatter()
{
    static const NumberFormatter formatter("#0.###");
    return formatter;
}

bool isPercentSign(QChar c)
{
    // The sign as most locales write it, the Arabic one and the full-width one.
    return c == u'%' || c == QChar(0x066A) || c == QChar(0xFF05);
}

} // namespace

// The percent pattern multiplies by 100, so the whole percent is divided first: 0.37 becomes 37,
// then 0.37 again, and shows as 37%.
QString PercentageFormat::string(double fraction)
{
    const double percent = static_cast<double>(wholePercent(static_cast<float>(fraction)));
    return QString::fromStdString(percentFormatter().string(percent / 100));
}

// A typed 250% is clamped to 1, and 12.6 becomes 0.126, then 13 percent, and returns 0.13.
std::optional<double> PercentageFormat::fraction(const QString &text)
{
    QString number = text.trimmed();
    if (!number.isEmpty() && isPercentSign(number.back()))
        number.chop(1);
    else if (!number.isEmpty() && isPercentSign(number.front()))
        number.remove(0, 1);
    const auto percent = plainNumberFormatter().number(number.trimmed().toStdString());
    if (!percent || !std::isfinite(*percent))
        return std::nullopt;
    const double clamped = std::clamp(*percent / 100, 0.0, 1.0);
    return static_cast<double>(wholePercent(static_cast<float>(clamped))) / 100;
}

PercentageEditor::PercentageEditor(Binding<double> fraction, QWidget *parent)
    : QLineEdit(parent), fraction_(std::move(fraction)), watcher_([this] { reread(); })
{
    setFixedWidth(fieldWidth);
    setAlignment(Qt::AlignCenter);
    setAccessibleName(frameworkText("Percentage", "accessibility label of a field that edits a percentage"));
    connect(this, &QLineEdit::editingFinished, this, [this] { commit(); });
    watcher_.watch(fraction_);
    reread();
}

PercentageEditor::PercentageEditor(const Binding<Percentage> &percentage, QWidget *parent)
    : PercentageEditor(percentage.derived([](const Percentage &value) { return value.gkFloatValue(); },
                                          [](Percentage &value, double fraction) { value.setGkFloatValue(fraction); }),
                       parent)
{
}

void PercentageEditor::commit()
{
    // Leaving the field without typing writes nothing.
    if (!isModified())
        return;
    // Cleared before the reread, which would otherwise skip a field that keeps the focus after
    // Return and leave the raw text in it.
    setModified(false);
    if (const auto typed = PercentageFormat::fraction(text()))
        fraction_.set(*typed);
    // Shows what was stored, or the old value again after a text that is no number.
    watcher_.setNeedsReread();
}

void PercentageEditor::reread()
{
    // Text being typed is the user's until it is committed.
    if (hasFocus() && isModified())
        return;
    const QString shown = PercentageFormat::string(fraction_.get());
    // Setting equal text again would still move the cursor and drop the selection.
    if (shown != text())
        setText(shown);
}

} // namespace TessaryShared
