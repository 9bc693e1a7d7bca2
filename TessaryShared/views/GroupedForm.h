// The grouped form of the inspector panels: sections on rounded backgrounds,
// each a column of rows with a label on the leading side and its controls on
// the trailing side, hairlines between the rows.
#pragma once

#include <QWidget>

class QGridLayout;
class QVBoxLayout;

namespace TessaryShared {

class GroupedFormSection : public QWidget {
public:
    explicit GroupedFormSection(QWidget *parent = nullptr);

    // A labelled row, the field at its trailing edge (or filling the rest of
    // the row with no alignment); the label keeps to the top of a tall field
    // when `labelOnTop` is set. Either may be hidden later: the row closes up.
    void addRow(QWidget *label, QWidget *field, bool labelOnTop = false,
                Qt::Alignment fieldAlignment = Qt::AlignTrailing | Qt::AlignVCenter);
    // A row of controls across the whole width.
    void addRow(QWidget *wide);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QGridLayout *grid_;
    int rows_ = 0;
};

class GroupedForm : public QWidget {
public:
    explicit GroupedForm(QWidget *parent = nullptr);

    GroupedFormSection *addSection();

private:
    QVBoxLayout *column_;
};

} // namespace TessaryShared
