// Runs with TQ_USE_NAME_FOR_ID set: an entity's identifier is its name.
#include "support/ReportCapture.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

namespace {

TEST(NameIdentifiers, TheNameIsTheIdentifier) {
    zebtq_test::ReportCapture reports;
    auto b1 = ZEBTQParameter::create(u"B1");
    std::u16string id;
    b1->GetIdentifier(id);
    EXPECT_EQ(id, u"B1");
    // The identifier has already been handed out as B1, so the rename must not reach it.
    b1->setEntityName(u"renamed");
    b1->GetIdentifier(id);
    EXPECT_EQ(id, u"B1") << "identifiers never change";
    EXPECT_EQ(reports.count(), 0);

    // An empty name gives an empty identifier and one report. SetIdentifier is then refused with a
    // second, hence the totals 1 and 2.
    auto unnamed = ZEBTQParameter::create(u"");
    unnamed->GetIdentifier(id);
    EXPECT_EQ(id, u"");
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(unnamed->SetIdentifier(u"late"), E_FAIL);
    EXPECT_EQ(reports.count(), 2);
}

} // namespace
