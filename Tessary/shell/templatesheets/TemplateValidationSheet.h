// The template validation sheet: a summary line, three counters (files
// ready, with minor problems, with major problems; a counter at 0 is hidden)
// and one row per chosen file with its verdict's symbol and its number of
// variants, unfolding to its errors, then its warnings, then its variants.
#pragma once

#include "Tessary/shell/templatesheets/TemplateValidation.h"

#include <QDialog>

#include <filesystem>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace Tessary {

class TemplateValidationSheet : public QDialog {
public:
    // The images of a file's verdict and of its unfolded lines.
    static constexpr const char *errorImage = "exclamationmark.octagon.fill";
    static constexpr const char *warningImage = "exclamationmark.triangle.fill";
    static constexpr const char *successImage = "checkmark.circle.fill";

    explicit TemplateValidationSheet(QWidget *parent = nullptr);

    // Validates every file, in order, and shows the verdicts.
    void validateTemplates(const std::vector<std::filesystem::path> &files);
    void showSummary(TemplateValidationSummary summary);
    const TemplateValidationSummary &summary() const { return summary_; }

    QLabel *topLineLabel() const { return topLine_; }
    QTreeWidget *outlineView() const { return outline_; }
    // The counters, in the order pass, warn, fail: the view and its label.
    QWidget *countView(TemplateValidationResult::Readiness readiness) const;
    QLabel *countLabel(TemplateValidationResult::Readiness readiness) const;
    QPushButton *doneButton() const { return done_; }

private:
    void updateDisplay();

    TemplateValidationSummary summary_;
    QLabel *topLine_ = nullptr;
    QTreeWidget *outline_ = nullptr;
    QWidget *countViews_[3] = {};
    QLabel *countLabels_[3] = {};
    QPushButton *done_ = nullptr;
};

} // namespace Tessary
