// The library's timers and file watching run on the application's main
// loop: the tests run with an application object, and turn its loop
// themselves. A test program started for a child role runs only that.
#include "LibraryFixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        application = std::make_unique<QCoreApplication>(argc, argv);
        LibraryTest::runChildRoleIfAsked();
    }
    void TearDown() override { application.reset(); }

private:
    int argc = 1;
    char name[16] = "library-tests";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
};

[[maybe_unused]] const auto *environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace
