/*
 * Runs the C check; a nonzero result numbers its first failed step.
 */
#include <gtest/gtest.h>

extern "C" int stroke_c_interface_check(void);

TEST(StrokeCInterface, ExportedFunctionsWorkFromC)
{
    EXPECT_EQ(stroke_c_interface_check(), 0);
}
