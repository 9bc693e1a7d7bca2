// The sheets of a window, one at a time: an alert waits for the dialog the
// window shows (whoever opened it) and for a hold, and the waiting ones open
// in the order they were asked for, each the active window as it opens.
#include "Tessary/tests/support/AppTest.h"
#include "Tessary/window/WindowSheets.h"

#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;

class WindowSheetsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        application();
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 5 * 60 * 1000));
    }

    QMessageBox *alert(const char *text) const
    {
        return new QMessageBox(QMessageBox::Warning, QString(), QString::fromLatin1(text), QMessageBox::Ok, window.get());
    }
    // The texts of the window's dialogs shown now.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (QMessageBox *box : window->findChildren<QMessageBox *>())
            if (box->isVisible())
                texts.push_back(box->text().toStdString());
        return texts;
    }
    void answer(const char *text) const
    {
        for (QMessageBox *box : window->findChildren<QMessageBox *>())
            if (box->isVisible() && box->text() == QLatin1String(text))
                box->accept();
        pumpEvents();
    }

    std::unique_ptr<QWidget> window;
    WindowSheets sheets{[this] { return window.get(); }};
};

using Shown = std::vector<std::string>;

TEST_F(WindowSheetsTest, AlertsWaitForTheDialogShownAndForTheHoldsAndOpenInTheOrderAsked)
{
    // A confirmation opened directly on the window, not through its sheets.
    QMessageBox *question = alert("question");
    question->setWindowModality(Qt::WindowModal);
    question->open();
    sheets.present(alert("first"));
    pumpEvents();
    EXPECT_EQ(shown(), Shown{"question"});
    answer("question");
    EXPECT_EQ(shown(), Shown{"first"});

    std::shared_ptr<void> launch = sheets.hold(), other = sheets.hold();
    QPointer<QMessageBox> second = alert("second");
    sheets.present(second);
    sheets.present(alert("third"));
    answer("first");
    EXPECT_EQ(shown(), Shown{}) << "held";
    launch.reset();
    pumpEvents();
    EXPECT_EQ(shown(), Shown{}) << "still held";
    other.reset();
    pumpEvents();
    EXPECT_EQ(shown(), Shown{"second"});
    ASSERT_TRUE(second);
    EXPECT_TRUE(QTest::qWaitForWindowActive(second, 5 * 60 * 1000)) << "it takes the keys";
    answer("second");
    EXPECT_EQ(shown(), Shown{"third"});
    answer("third");
    EXPECT_EQ(shown(), Shown{});
    EXPECT_FALSE(second) << "a sheet goes once answered";
}

} // namespace
