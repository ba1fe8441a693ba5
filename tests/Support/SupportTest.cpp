/*
 * Tests that a support's target comes back from a write and a read as the fresh copy of the same
 * entity, and that a target which was not written stays null without an error. The other tests
 * work on single objects: they set, clear and orphan a support's target, and show that the factory
 * cannot make a material.
 */
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

TEST(SupportRoundTrip, TargetOfAnyKindIsRestored) {
    auto target = ZEBTQConstant::create(u"Target");
    auto support = ZEBTQSupport::create(u"S");
    support->SetTarget(target);
    auto bare = ZEBTQSupport::create(u"Bare");
    auto r = roundTrip({target, support, bare});
    ASSERT_EQ(r.results, std::vector<HRESULT>(3, S_OK));
    EXPECT_EQ(r.reports, 0);
    QELSharedHandle<ZEBTQEntity> t;
    EXPECT_EQ(QELSharedHandle<ZEBTQSupport>(r.of(support))->GetTarget(t), S_OK);
    EXPECT_EQ(t, r.of(target));
    EXPECT_EQ(QELSharedHandle<ZEBTQSupport>(r.of(bare))->GetTarget(t), E_FAIL);
    EXPECT_TRUE(t.isNull());
    const MemoryWriter* written = r.written->child(0)->findChild(u"Support");
    // The target is written as a child element whose `id` attribute holds the target's identifier,
    // which is what ties the two entities together again after reading.
    const MemoryWriter* reference = written->findChild(u"Target");
    ASSERT_NE(reference, nullptr);
    std::u16string id;
    target->GetIdentifier(id);
    EXPECT_EQ(reference->attributeString(static_cast<std::size_t>(reference->findAttribute(u"id"))), id);
    // Index 1 picks the second Support element, that of `bare`: without a target it has no child
    // at all, not an empty reference.
    EXPECT_EQ(r.written->child(0)->findChild(u"Support", 1)->childCount(), 0u);
    EXPECT_EQ(dump(*r.rewrite()), dump(*r.written));
}

TEST(SupportRoundTrip, ATargetMissingFromTheMapStaysNullSilently) {
    auto support = ZEBTQSupport::create(u"S");
    support->SetTarget(ZEBTQParameter::create(u"NotWritten"));
    auto r = roundTrip({support});
    EXPECT_EQ(r.results[0], S_OK);
    EXPECT_EQ(r.reports, 0);
    QELSharedHandle<ZEBTQEntity> t;
    EXPECT_EQ(QELSharedHandle<ZEBTQSupport>(r.of(support))->GetTarget(t), E_FAIL);
}

TEST(Support, SetTargetNullClearsAndOrphaningKeepsIt) {
    auto support = ZEBTQSupport::create(u"S");
    auto target = ZEBTQParameter::create(u"T");
    support->SetTarget(target);
    QELSharedHandle<ZEBTQEntity> t;
    EXPECT_EQ(support->GetTarget(t), S_OK);
    auto other = support;
    // Destroying through a second handle leaves the variable `support` untouched for the checks
    // below.
    ZEBTQSupport::destroy(other);
    EXPECT_EQ(support->GetTarget(t), S_OK) << "orphaning leaves the target";
    support->SetTarget(nullptr);
    EXPECT_EQ(support->GetTarget(t), E_FAIL);
    ReportCapture reports;
    EXPECT_EQ(support->Serialize(nullptr), E_FAIL);
    EXPECT_EQ(support->Deserialize(nullptr, {}), E_FAIL);
    // One report for each call with a null node; clearing the target came before the capture.
    EXPECT_EQ(reports.count(), 2);
}

TEST(Material, NotCreatableAndWritesNothing) {
    ReportCapture reports;
    QELSharedHandle<ZEBTQEntity> material;
    EXPECT_EQ(ZEBTQFactory::Create("ZEBTQMaterial", material), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(ZEBTQMaterial::ClassInfo().getParent(), &ZEBTQEntity::ClassInfo());
}

} // namespace
