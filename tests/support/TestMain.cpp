// Test main: runs the process in the development stage, so that every failed check of the library
// is logged as an abnormal end, which the report capture records.
#include "support/ReportCapture.h"

#include "Testing/ZEBSystemTesting.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ZEBSetDevelopmentStage(1);
    zebtq_test::ReportCapture install;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
