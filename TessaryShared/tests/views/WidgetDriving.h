// Driving real widgets from tests as the user does: typing into fields,
// choosing a pop-up's entry, following the Tab key through a window. For test
// programs that link Qt Test.
#pragma once

#include "TessaryShared/tests/views/WidgetApplication.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <vector>

namespace WidgetTesting {

// Replaces the field's text as typed and ends the edit with Return, then lets
// the widgets re-read their models.
inline void typeInto(QLineEdit &field, const QString &text)
{
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, text);
    QTest::keyClick(&field, Qt::Key_Return);
    runMainLoopTurn();
}

// Chooses the item with this title as a click in the pop-up does.
inline void chooseItem(QComboBox &combo, const QString &title)
{
    const int index = combo.findText(title);
    ASSERT_GE(index, 0) << title.toStdString();
    combo.setCurrentIndex(index);
    emit combo.activated(index);
    runMainLoopTurn();
}

// Opens the pop-up, moves to the entry and presses Return.
inline void chooseItem(QComboBox &comboBox, int index)
{
    comboBox.showPopup();
    QAbstractItemView *list = comboBox.view();
    list->setCurrentIndex(comboBox.model()->index(index, comboBox.modelColumn(), comboBox.rootModelIndex()));
    QTest::keyClick(list, Qt::Key_Return);
}

// The widgets that hold the focus from `first` on, pressing Tab `steps` times.
inline std::vector<QWidget *> tabOrder(QWidget &first, int steps)
{
    QWidget *window = first.window();
    window->show();
    first.setFocus(Qt::TabFocusReason);
    std::vector<QWidget *> visited{window->focusWidget()};
    for (int step = 0; step < steps; ++step) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        visited.push_back(window->focusWidget());
    }
    return visited;
}

} // namespace WidgetTesting
