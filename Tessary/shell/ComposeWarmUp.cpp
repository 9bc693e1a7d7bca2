/*
 * Sends the application's own window one synthetic X key press once a text field has the focus and
 * the time of an input event is known. An event filter on the application records that time and
 * notices the focus, and a zero timer puts the work off until the loop is idle. Then the focus is
 * checked again, a key code without symbols is looked up and the press is sent. After that one
 * attempt the filter removes and deletes itself, while a file-level flag keeps install from
 * starting another.
 */
#include "Tessary/shell/ComposeWarmUp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace Tessary {

namespace {

bool keySent = false;
bool installed = false;
// The X server time of the last input event the application saw: the key
// press carries it, so the window's last user time stays what it was.
std::optional<quint64> lastInputTime;

bool takesText(const QWidget *widget) { return widget && widget->testAttribute(Qt::WA_InputMethodEnabled); }

// A key code the keyboard map gives no symbol at any level, if there is one.
std::optional<xcb_keycode_t> keyCodeWithoutSymbol(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    if (count <= 0)
        return std::nullopt;
    // Asks for the whole range in one request. X key codes lie between 8 and 255, so the count is
    // at most 248 and fits the byte.
    const xcb_get_keyboard_mapping_cookie_t cookie =
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count));
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return std::nullopt;
    const int perCode = reply->keysyms_per_keycode;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply.get());
    // The symbols lie in one flat array, perCode to a key code: with 7 per code, the third code
    // owns entries 14 to 20. The second condition stops before a row the reply does not hold in
    // full.
    for (int code = 0; code < count && (code + 1) * perCode <= length; ++code) {
        bool empty = true;
        for (int level = 0; level < perCode && empty; ++level)
            empty = symbols[code * perCode + level] == 0;
        if (empty)
            return static_cast<xcb_keycode_t>(first + code);
    }
    return std::nullopt;
}

} // namespace

void ComposeWarmUp::install(QApplication &application)
{
    if (installed)
        return;
    installed = true;
    application.installEventFilter(new ComposeWarmUp(&application));
}

bool ComposeWarmUp::sent() { return keySent; }

ComposeWarmUp::ComposeWarmUp(QObject *parent) : QObject(parent) {}

bool ComposeWarmUp::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // A timestamp of 0 carries no server time and must not replace a real one.
        if (const auto *input = static_cast<const QInputEvent *>(event); input->timestamp() != 0)
            lastInputTime = input->timestamp();
        if (takesText(QApplication::focusWidget()))
            sendWhenIdle();
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType() && takesText(static_cast<QWidget *>(watched)))
            sendWhenIdle();
        break;
    default:
        break;
    }
    return false;
}

void ComposeWarmUp::sendWhenIdle()
{
    // One timer at a time, and none before some input has supplied a time; a field focused earlier
    // is picked up at the next mouse or key event.
    if (scheduled_ || !lastInputTime)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        QWidget *field = QApplication::focusWidget();
        // The focus may have moved while the timer waited. Leaving here keeps the filter
        // installed, so a later event can try again.
        if (!takesText(field))
            return;
        keySent = sendKeyWithoutSymbol(*field);
        // Asked once, whatever the answer: without an X connection or a free
        // key code there is nothing to prepare.
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    });
}

bool ComposeWarmUp::sendKeyWithoutSymbol(QWidget &field)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QWindow *window = field.window()->windowHandle();
    if (!x11 || !x11->connection() || !window || !lastInputTime)
        return false;
    xcb_connection_t *connection = x11->connection();
    const std::optional<xcb_keycode_t> code = keyCodeWithoutSymbol(connection);
    if (!code)
        return false;
    xcb_key_press_event_t press{};
    press.response_type = XCB_KEY_PRESS;
    press.detail = *code;
    press.time = static_cast<xcb_timestamp_t>(*lastInputTime);
    press.root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    press.event = static_cast<xcb_window_t>(window->winId());
    press.same_screen = 1;
    // No event mask: the event goes to the client that made the window, this one.
    xcb_send_event(connection, 0, press.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&press));
    // xcb only queues the request; without the flush it could stay in the buffer.
    xcb_flush(connection);
    return true;
}

} // namespace Tessary
