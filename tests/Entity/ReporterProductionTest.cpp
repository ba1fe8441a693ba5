// A production process: not in the development stage, no switches set.
#include "support/ReportCapture.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ProductionReporter, FailedChecksAreSilentAndStatusesUnchanged) {
    zebtq_test::ReportCapture reports;
    QELSharedHandle<ZEBTQEntity> entity;
    EXPECT_EQ(ZEBTQFactory::Create("NoSuchClass", entity), E_FAIL);
    EXPECT_EQ(reports.count(), 0);
    // The decision was taken at the first report: switches set later change nothing.
    setenv("QMT_WKS_IN", "1", 1);
    EXPECT_EQ(ZEBTQFactory::Create("NoSuchClass", entity), E_FAIL);
    EXPECT_EQ(reports.count(), 0);
    unsetenv("QMT_WKS_IN");
}

} // namespace
