// Typing into fields and choosing in pop-ups as the user does, each followed
// by the main-loop turn on which widgets re-read their models. For test
// programs that link Qt Test.
#pragma once

#include "TessaryShared/tests/views/WidgetApplication.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace WidgetTesting {

// Replaces the field's text as typed and ends the edit with Return.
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

} // namespace WidgetTesting
