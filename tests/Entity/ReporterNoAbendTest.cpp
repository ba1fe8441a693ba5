// Runs with QMT_WKS_IN set, and sets FJ_NO_ABEND before the first report: the no-abend switch
// silences the reporter.
#include "support/ReportCapture.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(NoAbendReporter, NothingHappens) {
    setenv("FJ_NO_ABEND", "1", 1);
    zebtq_test::ReportCapture reports;
    QELSharedHandle<ZEBTQEntity> entity;
    EXPECT_EQ(ZEBTQFactory::Create("NoSuchClass", entity), E_FAIL);
    EXPECT_EQ(reports.count(), 0);
}

} // namespace
