/*
 * Routes Qt's log output into a list and checks what the logger sends there: category, text and
 * message type. The fixture installs the capturing handler before each test and puts the former
 * one back afterwards, since handler and filter rules belong to the whole process.
 */
#include "platform/support/Log.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Platform::Logger;

namespace {

struct Captured {
    QtMsgType type;
    std::string category;
    std::string message;
};

// The handler is a plain function pointer without room for a context, so its results go to this
// shared list.
std::vector<Captured> captured;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A null category must be replaced, because a std::string cannot be built from a null pointer.
    captured.push_back({type, context.category ? context.category : "", message.toStdString()});
}

class LogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Cleared first, so that counts and indexes in a test start from zero.
        captured.clear();
        previous_ = qInstallMessageHandler(capture);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous_);
        // Rules set by one test would otherwise still apply to the next.
        QLoggingCategory::setFilterRules(QString());
    }

private:
    QtMessageHandler previous_ = nullptr;
};

} // namespace

TEST_F(LogTest, MessagesCarrySubsystemAndCategory)
{
    Logger logger("com.example.tessary", "draw");
    EXPECT_EQ(logger.name(), "com.example.tessary.draw");
    EXPECT_STREQ(logger.qtCategory().categoryName(), "com.example.tessary.draw");

    logger.notice("Ties can only be added to the %s weight.", "regular");
    logger.error("%d of %d", 3, 4);
    logger.fault("%s", "100% broken"); // outside text goes through %s untouched
    logger.log(Logger::Level::info, "plain");
    // Four levels map to three Qt types here: notice arrives as info, error as warning and fault
    // as critical.
    ASSERT_EQ(captured.size(), 4u);
    EXPECT_EQ(captured[0].category, "com.example.tessary.draw");
    EXPECT_EQ(captured[0].message, "Ties can only be added to the regular weight.");
    EXPECT_EQ(captured[0].type, QtInfoMsg);
    EXPECT_EQ(captured[1].message, "3 of 4");
    EXPECT_EQ(captured[1].type, QtWarningMsg);
    EXPECT_EQ(captured[2].message, "100% broken");
    EXPECT_EQ(captured[2].type, QtCriticalMsg);
    EXPECT_EQ(captured[3].message, "plain");
}

TEST_F(LogTest, DebugIsOffUntilARuleEnablesIt)
{
    Logger logger("com.example.tessary", "main");
    logger.debug("hidden %d", 1);
    EXPECT_TRUE(captured.empty());
    EXPECT_FALSE(logger.isEnabled(Logger::Level::debug));

    QLoggingCategory::setFilterRules("com.example.tessary.main.debug=true");
    logger.debug("shown %d", 2);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].message, "shown 2");
    EXPECT_EQ(captured[0].type, QtDebugMsg);

    // Rules can silence a category too.
    QLoggingCategory::setFilterRules("com.example.tessary.main.info=false");
    // Setting rules replaces the earlier set. The count stays at one, the debug message from
    // before, because info is now off.
    logger.info("quiet");
    EXPECT_EQ(captured.size(), 1u);
}
