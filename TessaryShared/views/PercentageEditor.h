// A fraction edited as a whole percent in a narrow text field: 0.37 shows as
// "37%" (in the user's locale). What is typed is stored the way a Percentage
// keeps it: clamped to 0...100 % and rounded to a whole percent.
#pragma once

#include "TessaryShared/renderinginfo/Percentage.h"
#include "TessaryShared/views/Binding.h"

#include <QLineEdit>
#include <QString>

#include <optional>

namespace TessaryShared {

namespace PercentageFormat {
// The fraction as a whole percent, rounded as Percentage rounds it; not
// clamped (1.5 shows as 150 %).
QString string(double fraction);
// The fraction a typed percent means, with or without its percent sign,
// clamped to 0...1 and rounded to a whole percent; nullopt when the text is
// not a finite number.
std::optional<double> fraction(const QString &text);
} // namespace PercentageFormat

class PercentageEditor : public QLineEdit {
public:
    static constexpr int fieldWidth = 60;

    explicit PercentageEditor(Binding<double> fraction, QWidget *parent = nullptr);
    // Edits the percentage's fraction (its gkFloatValue).
    explicit PercentageEditor(const Binding<Percentage> &percentage, QWidget *parent = nullptr);

    const Binding<double> &fraction() const { return fraction_; }

private:
    void commit();
    void reread();

    Binding<double> fraction_;
    ModelWatcher watcher_;
};

} // namespace TessaryShared
