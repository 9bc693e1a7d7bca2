// The installed-font alerts as an area of a window, without the rest of the
// window: checking on request shows one alert at a time on the window.
#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/shell/fontcheck/FontCheckArea.h"
#include "Tessary/tests/support/AreaHarness.h"

#include <QMessageBox>

namespace {

using namespace Tessary;

class FontCheckAreaTest : public AppTestSupport::AreaTest<FontCheckArea> {
protected:
    // A font pack that cannot be read: the check says so.
    void beforeArea() override
    {
        FontInstallationFixer::setShared(std::make_unique<FontInstallationFixer>(home() / "No Fonts", home() / "fonts"));
    }
    void TearDown() override
    {
        AreaTest::TearDown();
        FontInstallationFixer::setShared(std::make_unique<FontInstallationFixer>());
    }
};

TEST_F(FontCheckAreaTest, CheckingOnRequestShowsOneAlertAtATime)
{
    CommandRegistry &commands = harness->context->commands();
    ASSERT_TRUE(commands.perform("reloadInstalledFonts:"));
    ASSERT_NE(area->fontAlert(), nullptr);
    EXPECT_EQ(area->fontAlert()->parentWidget(), &harness->frame.window());
    ASSERT_TRUE(commands.perform("reloadInstalledFonts:"));
    AppTestSupport::pumpEvents();
    int open = 0;
    for (QMessageBox *alert : harness->frame.window().findChildren<QMessageBox *>())
        open += alert->isVisible() || alert == area->fontAlert() ? 1 : 0;
    EXPECT_EQ(open, 1) << "a new alert replaces the earlier one";
}

} // namespace
