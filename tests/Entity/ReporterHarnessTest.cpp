// Runs with QMT_WKS_IN set: every failed check raises a fatal error of the system framework.
#include "support/ReportCapture.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HarnessReporter, RaisesOneFatalErrorWithTheLocation) {
    zebtq_test::ReportCapture reports;
    QELSharedHandle<ZEBTQEntity> entity;
    EXPECT_EQ(ZEBTQFactory::Create("NoSuchClass", entity), E_FAIL);
    ASSERT_EQ(reports.count(), 1);
    const zebtq_test::Report report = reports.reports().front();
    EXPECT_TRUE(report.fatal);
    EXPECT_NE(report.file.find("ZEBTQFactory.cpp"), std::string::npos) << report.file;
    EXPECT_GT(report.line, 0);
    const std::string expected =
        "AssertionFailed: \nFile: " + report.file + "\nLine: " + std::to_string(report.line) + "\n";
    EXPECT_EQ(report.message.substr(0, expected.size()), expected);
    // The message then lists the stack frames from the caller of the reporter on, one a line.
    EXPECT_EQ(report.message.back(), '\n');
}

TEST(HarnessReporter, EveryFailedCheckReports) {
    zebtq_test::ReportCapture reports;
    auto p = ZEBTQParameter::create(u"P");
    p->AddParameter(nullptr);
    p->AddState(nullptr);
    p->SetModelObject(nullptr);
    EXPECT_EQ(reports.count(), 3);
}

} // namespace
