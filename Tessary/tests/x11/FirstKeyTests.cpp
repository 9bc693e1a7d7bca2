// The window on a real X display: what the platform prepares for keys is
// ready before the first key of a launch reaches the search field, and
// preparing it leaves the field, the search and the selection as they were.
#include "Tessary/shell/ComposeWarmUp.h"
#include "Tessary/shell/toolbar/MainToolbar.h"
#include "Tessary/tests/support/WindowHarness.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>
#include <QTest>

namespace {

using namespace Tessary;
using AppTestSupport::WindowHarness;

using FirstKeyOnX = AppTest;

QMutex messagesLock;
QStringList composeMessages;
QtMessageHandler previousHandler = nullptr;

void keepComposeMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category).startsWith("qt.xkb.compose")) {
        const QMutexLocker locker(&messagesLock);
        composeMessages << message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

bool composeTableRead()
{
    const QMutexLocker locker(&messagesLock);
    return composeMessages.filter(QStringLiteral("detected locale")).size() == 1;
}

TEST_F(FirstKeyOnX, TheComposeTableIsReadWhenTheSearchFieldTakesTheFocusNotAtTheFirstKey)
{
    AppTest::application();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display (xvfb-run)";
    const QString inputModule = qEnvironmentVariable("QT_IM_MODULE");
    if (!inputModule.isEmpty() && inputModule != QLatin1String("compose"))
        GTEST_SKIP() << "the input method is " << inputModule.toStdString();
    QLoggingCategory::setFilterRules(QStringLiteral("qt.xkb.compose.debug=true"));
    previousHandler = qInstallMessageHandler(keepComposeMessages);

    WindowHarness harness;
    harness.showWithMenus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window.get(), 5 * 60 * 1000));
    NavigationModel &navigation = harness.navigation();
    const std::size_t shown = navigation.filteredKeys().size();
    const auto selected = navigation.selectedKeys();
    EXPECT_FALSE(composeTableRead()) << "nothing is read while no text field has the focus";

    QLineEdit &field = *harness.window->toolbar()->searchField();
    QTest::mouseClick(&field, Qt::LeftButton, {}, field.rect().center());
    ASSERT_TRUE(field.hasFocus());
    // No key is pressed: the table is read while the window waits for one.
    EXPECT_TRUE(QTest::qWaitFor([] { return ComposeWarmUp::sent() && composeTableRead(); }, 5 * 60 * 1000));
    // The key press that made it read reached the field and meant nothing.
    AppTestSupport::pumpEvents();
    EXPECT_EQ(field.text(), QString());
    EXPECT_TRUE(field.hasFocus());
    EXPECT_EQ(navigation.searchString(), "");
    EXPECT_EQ(navigation.filteredKeys().size(), shown);
    EXPECT_EQ(navigation.selectedKeys(), selected);

    // Typing searches as ever, and the table is not read again.
    QTest::keyClicks(&field, "ar");
    AppTestSupport::pumpEvents();
    EXPECT_EQ(navigation.searchString(), "ar");
    EXPECT_TRUE(composeTableRead());

    qInstallMessageHandler(previousHandler);
}

} // namespace
