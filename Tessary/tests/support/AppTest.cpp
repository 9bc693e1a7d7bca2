/*
 * Drives real Qt widgets from tests and gives each test a private environment. Input takes two
 * routes: clickThrough and moveThrough pick the child widget themselves, while WindowInput maps a
 * point to window coordinates and hands it to the native window for Qt to route. AppTest::SetUp
 * has to run first, because it creates the QApplication that the widgets need and points the home
 * variables at a temporary folder. TearDown undoes this in reverse, after draining queued events.
 */
#include "Tessary/tests/support/AppTest.h"

#include "platform/app/MainLoop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace AppTestSupport {

std::filesystem::path fixtureResources()
{
    return std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources";
}

void pumpEvents(int rounds)
{
    // processEvents() does not wait here, so a timer that is not yet due stays pending after the
    // last round; waitUntil() suits such work.
    for (int round = 0; round < rounds; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

bool waitUntil(const std::function<bool()> &condition)
{
    // 300,000 ms, or five minutes. qWaitFor returns as soon as the condition holds, so the bound
    // costs a passing test nothing.
    constexpr int hangingMilliseconds = 5 * 60 * 1000;
    return QTest::qWaitFor(condition, hangingMilliseconds);
}

std::filesystem::path saveScreenshot(QWidget &widget, const std::string &name)
{
    const std::filesystem::path folder(TESSARY_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (name + ".png");
    widget.grab().save(QString::fromStdString(file.string()), "PNG");
    return file;
}

QImage saveScreen(const std::string &name)
{
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const std::filesystem::path folder(TESSARY_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / (name + ".png")).string()), "PNG");
    return image;
}

void clickThrough(QWidget &root, QPoint at, Qt::KeyboardModifiers modifiers)
{
    // childAt() gives null where no child lies under the point, and the root then takes the event
    // itself. For a child placed at (30, 20), a click at (35, 28) arrives as (5, 8).
    QWidget *target = root.childAt(at);
    if (!target)
        target = &root;
    QTest::mouseClick(target, Qt::LeftButton, modifiers, target->mapFrom(&root, at));
}

void moveThrough(QWidget &root, QPoint at)
{
    QWidget *target = root.childAt(at);
    if (!target)
        target = &root;
    const QPointF local = target->mapFrom(&root, QPointF(at));
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(target, &move);
}

QPoint WindowInput::at(const QWidget &widget, QPointF point) const
{
    // The widget must lie inside the window for mapTo(). Fractions are rounded first: (10.6, 4.2)
    // becomes (11, 4).
    return widget.mapTo(&window, point.toPoint());
}

void WindowInput::move(const QWidget &widget, QPointF point) const
{
    // windowHandle() is null until the native window exists, so show the window before sending
    // input.
    QTest::mouseMove(window.windowHandle(), at(widget, point));
    pumpEvents();
}

void WindowInput::click(const QWidget &widget, QPointF point, Qt::MouseButton button) const
{
    QTest::mouseMove(window.windowHandle(), at(widget, point));
    QTest::mouseClick(window.windowHandle(), button, {}, at(widget, point));
    pumpEvents();
}

void WindowInput::doubleClick(const QWidget &widget, QPointF point) const
{
    QTest::mouseMove(window.windowHandle(), at(widget, point));
    // The first click of the pair is delivered too, so its effects come before those of the double
    // click.
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, at(widget, point));
    pumpEvents();
}

void WindowInput::drag(const QWidget &widget, QPointF from, QPointF to) const
{
    // Both ends are mapped before the press, so the path stays fixed in the window even if the
    // drag moves the widget.
    const QPoint start = at(widget, from), end = at(widget, to);
    QTest::mouseMove(window.windowHandle(), start);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, start);
    constexpr int steps = 8;
    for (int step = 1; step <= steps; ++step) {
        // From x = 10 to x = 90 the moves land on 20, 30 and so on up to 90; the eighth is exactly
        // the end point.
        QTest::mouseMove(window.windowHandle(), start + (end - start) * step / steps);
        pumpEvents(1);
    }
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, end);
    pumpEvents();
}

void WindowInput::key(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    QTest::keyClick(window.windowHandle(), key, modifiers);
    pumpEvents();
}

} // namespace AppTestSupport

QApplication &AppTest::application()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "tessary-tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        // The platform plugin is chosen when QApplication is constructed, so the variable must be
        // set before that. An empty value counts as unset.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

void AppTest::SetUp()
{
    application();
    folder_.emplace();
    ASSERT_TRUE(folder_->isValid());
    home_ = folder_->path().toStdString();
    const std::map<std::string, std::filesystem::path> folders = {
        {"HOME", home_},
        {"XDG_DATA_HOME", home_ / "data"},
        {"XDG_CONFIG_HOME", home_ / "config"},
        {"XDG_CACHE_HOME", home_ / "cache"},
    };
    for (const auto &[name, path] : folders) {
        // nullopt records that the variable was absent, which lets TearDown unset it instead of
        // leaving it empty.
        saved_[name] = qEnvironmentVariableIsSet(name.c_str()) ? std::optional<QByteArray>(qgetenv(name.c_str()))
                                                               : std::nullopt;
        std::filesystem::create_directories(path);
        qputenv(name.c_str(), QByteArray::fromStdString(path.string()));
    }
}

void AppTest::TearDown()
{
    // Work the test left queued runs while its folders still exist.
    AppTestSupport::pumpEvents();
    // Restored before the folder is deleted, so the variables do not name a removed path.
    for (const auto &[name, value] : saved_) {
        if (value)
            qputenv(name.c_str(), *value);
        else
            qunsetenv(name.c_str());
    }
    saved_.clear();
    folder_.reset();
}
