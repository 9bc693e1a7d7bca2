// The X platform's compose input context reads the locale's compose table
// (thousands of sequences) at the first key press that reaches a text field,
// so the first search key of a launch would wait for it. Once a text field has
// the focus and the loop is idle, the window is sent one key press of a key
// code that has no symbol: the input context builds its table then, and the
// key itself means nothing to any widget. Elsewhere than on X it does nothing.
#pragma once

#include <QObject>

class QApplication;
class QWidget;

namespace Tessary {

class ComposeWarmUp : public QObject {
public:
    // Watches the application's focus until the table has been asked for
    // once; a second call does nothing.
    static void install(QApplication &application);

    // Whether the key press has been sent (for tests).
    static bool sent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ComposeWarmUp(QObject *parent);
    void sendWhenIdle();
    // Sends the key press to the focused text field's window: false when
    // nothing was sent (no X connection, no key code without a symbol).
    static bool sendKeyWithoutSymbol(QWidget &field);

    bool scheduled_ = false;
};

} // namespace Tessary
