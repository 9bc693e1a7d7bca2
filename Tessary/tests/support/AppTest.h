// What the application's widget tests share (link tessary_app_test_support):
// - AppTest::application(): one QApplication per test program, made on first
//   use (offscreen, as ctest runs them, unless QT_QPA_PLATFORM says otherwise);
// - AppTest: a fixture that gives each test its own HOME, XDG_DATA_HOME,
//   XDG_CONFIG_HOME and XDG_CACHE_HOME in a temporary folder and puts the
//   old values back afterwards;
// - fixtureResources(): the committed fixture catalogue, laid out as the
//   application's resources;
// - pumpEvents(): lets the main loop run what was posted to it;
// - saveScreenshot(), saveScreen(): a PNG of a widget, or of the screen, in
//   build/screenshots, for review;
// - WindowInput: the pointer and the keyboard as the window system drives them.
// A window built on the fixture catalogue: WindowHarness.h.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QWidget;

namespace AppTestSupport {

// tools/catalogue/fixtures/Resources of the source tree.
std::filesystem::path fixtureResources();

// Runs posted work and pending events until none is left (at most a few rounds).
void pumpEvents(int rounds = 5);

// Runs the main loop until the condition holds, however long that takes on a
// loaded machine (the bound only ends a test that would hang); whether it held.
bool waitUntil(const std::function<bool()> &condition);

// A click, or a move without a button held, where a person sees the point of
// `root`: delivered to the topmost widget there that takes mouse events, and
// passed on to its parents as far as they leave it.
void clickThrough(QWidget &root, QPoint at, Qt::KeyboardModifiers modifiers = {});
void moveThrough(QWidget &root, QPoint at);

// Saves the widget's grab() as "<name>.png" in the screenshot folder; the path.
std::filesystem::path saveScreenshot(QWidget &widget, const std::string &name);
// What a person sees on the screen (every window where the display puts it,
// with the window manager's frames), saved the same way; the image.
QImage saveScreen(const std::string &name);

// The pointer and the keyboard as the window system drives them: every event
// goes to the top-level window, which routes it as it routes the events of
// the display (a move without a button only to a widget that tracks the
// mouse, the moves and the release of a press to the widget that took the
// press, keys to the focus widget after the shortcuts had their say).
// Points are given in the coordinates of a widget of that window; each
// call lets the main loop run what the events posted.
struct WindowInput {
    QWidget &window;

    QPoint at(const QWidget &widget, QPointF point) const;
    void move(const QWidget &widget, QPointF point) const;
    void click(const QWidget &widget, QPointF point, Qt::MouseButton button = Qt::LeftButton) const;
    void doubleClick(const QWidget &widget, QPointF point) const;
    // Pressed at `from`, moved to `to` in steps, released there.
    void drag(const QWidget &widget, QPointF from, QPointF to) const;
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
};

} // namespace AppTestSupport

class AppTest : public ::testing::Test {
public:
    static QApplication &application();

protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary home of this test, and its XDG folders inside it.
    const std::filesystem::path &home() const { return home_; }
    std::filesystem::path dataHome() const { return home_ / "data"; }
    std::filesystem::path configHome() const { return home_ / "config"; }

private:
    std::optional<QTemporaryDir> folder_;
    std::filesystem::path home_;
    std::map<std::string, std::optional<QByteArray>> saved_;
};
