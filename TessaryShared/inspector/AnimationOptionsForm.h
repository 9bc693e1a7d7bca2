// The options of the chosen animation preset, one row per option the preset
// uses (layer mode, directions, variable-colour style, the replacement symbol,
// the wiggle category and direction, the pulse and reverse switches). Every
// choice is written into the preset's settings, which replays the preset.
#pragma once

#include "TessaryShared/animation/AnimatingModel.h"
#include "TessaryShared/views/Binding.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

class QFormLayout;

namespace TessaryShared {

class WiggleFixedDirectionPicker;

class AnimationOptionsForm final : public QWidget {
public:
    // One row as shown: its label (empty for an unlabelled row) and, for a
    // group of choices, their titles in order.
    struct Row {
        QString label;
        std::vector<QString> choices;
        QWidget *control = nullptr;
    };

    AnimationOptionsForm(Binding<AnimatingModel> model, bool showAdvancedControls, QString wiggleDirectionLabel,
                         QWidget *parent = nullptr);
    ~AnimationOptionsForm() override;

    const std::vector<Row> &rows() const { return rows_; }
    // The row labelled so, the first when several are; none when absent.
    const Row *row(const QString &label) const;
    WiggleFixedDirectionPicker *fixedDirectionPicker() const { return fixedPicker_; }

    // The wiggle category as the pop-up writes it: the category, then the
    // first direction of that category, each a settings write.
    static void writeWiggleCategory(const Binding<AnimatingModel> &model, WiggleDirectionCategory category);

private:
    using Settings = AnimatingModel::Settings;
    struct Choice {
        const char *key;
        const char *comment;
        int tag;
    };

    void rebuild();
    void reread();
    void clearRows();
    void addChoices(const char *key, const char *comment, std::vector<Choice> choices,
                    std::function<int(const Settings &)> get, std::function<void(Settings &, int)> set);
    void addSwitch(const char *key, const char *comment, std::function<bool(const Settings &)> get,
                   std::function<void(Settings &, bool)> set);
    void addReplacementRows();
    void addWiggleRows(const Settings &settings);
    void writeSettings(const std::function<void(Settings &)> &change);
    void addRow(QString label, QWidget *control, std::vector<QString> choices = {}, bool hideLabel = false);

    Binding<AnimatingModel> model_;
    bool showAdvancedControls_;
    QString wiggleDirectionLabel_;
    QFormLayout *form_ = nullptr;
    std::vector<Row> rows_;
    std::vector<std::function<void()>> refreshers_;
    WiggleFixedDirectionPicker *fixedPicker_ = nullptr;
    // What decides which rows exist: preset and wiggle category.
    std::optional<std::tuple<AnimatingModel::Preset, WiggleDirectionCategory>> shape_;
    ModelWatcher watcher_;
};

} // namespace TessaryShared
