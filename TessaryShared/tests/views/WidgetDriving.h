// Driving real widgets from tests: choosing a pop-up's entry the way a user
// does with the keyboard, and following the Tab key through a window.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWidget>

#include <vector>

namespace WidgetTesting {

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
