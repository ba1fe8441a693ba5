/*
 * Checks the link calls of geometries and shapes and what survives writing and reading back. The
 * first test walks through the statuses for constraints and the carried body. The round-trip tests
 * link objects, pass a list of them to roundTrip, and use r.of to find the counterpart that was
 * read for an original. An object linked but left out of that list cannot be resolved on reading,
 * which one test uses on purpose.
 */
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

TEST(Geometry, LinksAndTheirStatuses) {
    ReportCapture reports;
    auto g = ZEBTQTestGeometry::create(u"G");
    auto c = ZEBTQTestConstraint::create(u"C");
    auto body = ZEBTQBody::create(u"B");
    EXPECT_EQ(g->LinkToConstraint(c), S_OK);
    EXPECT_EQ(g->LinkToConstraint(c), S_FALSE);
    EXPECT_EQ(g->GetLinkedConstraintCount(), 1);
    // Holds a constraint beforehand, so the null check proves that a bad index clears the handle.
    QELSharedHandle<ZEBTQConstraint> got = c;
    EXPECT_EQ(g->GetLinkedConstraint(-1, got), E_FAIL);
    EXPECT_TRUE(got.isNull());
    EXPECT_EQ(g->GetLinkedConstraint(1, got), E_FAIL);
    EXPECT_EQ(g->SetBody(body), S_OK);
    // A body other than the carried one is not removed; the GetBody below still succeeds.
    EXPECT_EQ(g->RemoveBody(ZEBTQBody::create(u"Other")), S_FALSE);
    QELSharedHandle<ZEBTQBody> carried;
    EXPECT_EQ(g->GetBody(carried), S_OK);
    EXPECT_EQ(g->SetBody(nullptr), E_FAIL);
    EXPECT_EQ(g->RemoveConstraint(nullptr), E_FAIL);
    // Just the two null arguments are reported. The bad indexes and the duplicate link answer
    // through their status alone.
    EXPECT_EQ(reports.count(), 2);
    EXPECT_EQ(g->RemoveBody(body), S_OK);
    EXPECT_EQ(g->GetBody(carried), E_FAIL);
}

TEST(GeometryRoundTrip, BodyAndConstraints) {
    auto g = ZEBTQTestGeometry::create(u"G");
    auto bare = ZEBTQTestGeometry::create(u"Bare");
    auto body = ZEBTQBody::create(u"B");
    auto c1 = ZEBTQTestConstraint::create(u"C1");
    auto c2 = ZEBTQTestConstraint::create(u"C2");
    g->SetBody(body);
    g->LinkToConstraint(c1);
    g->LinkToConstraint(c2);
    g->LinkToConstraint(ZEBTQTestConstraint::create(u"NotWritten"));
    auto r = roundTrip({g, bare, body, c1, c2});
    ASSERT_EQ(r.results, std::vector<HRESULT>(5, S_OK));
    EXPECT_EQ(r.reports, 0);
    QELSharedHandle<ZEBTQGeometry> g2 = r.of(g);
    QELSharedHandle<ZEBTQBody> carried;
    EXPECT_EQ(g2->GetBody(carried), S_OK);
    EXPECT_EQ(carried, r.of(body));
    ASSERT_EQ(g2->GetLinkedConstraintCount(), 2) << "the constraint outside the map is passed over";
    QELSharedHandle<ZEBTQConstraint> c;
    g2->GetLinkedConstraint(1, c);
    EXPECT_EQ(c, r.of(c2));
    // Index 1 picks the second TestGeometry element, which is the bare one because elements follow
    // the order of the list given to roundTrip.
    const MemoryWriter* bareElement = r.written->child(0)->findChild(u"TestGeometry", 1);
    EXPECT_EQ(bareElement->childCount(), 0u) << "no body, no constraints: only the entity part";
}

TEST(ShapeRoundTrip, BodiesInOrder) {
    auto s = ZEBTQTestShape::create(u"S");
    auto a = ZEBTQBody::create(u"A");
    auto b = ZEBTQBody::create(u"B");
    EXPECT_EQ(s->LinkToBody(a), S_OK);
    EXPECT_EQ(s->LinkToBody(b), S_OK);
    EXPECT_EQ(s->LinkToBody(b), S_FALSE);
    EXPECT_EQ(s->GetLinkedBodyCount(), 2);
    auto r = roundTrip({s, a, b});
    ASSERT_EQ(r.results, std::vector<HRESULT>(3, S_OK));
    QELSharedHandle<ZEBTQShape> s2 = r.of(s);
    QELSharedHandle<ZEBTQBody> first, second;
    s2->GetLinkedBody(0, first);
    s2->GetLinkedBody(1, second);
    EXPECT_EQ(first, r.of(a));
    EXPECT_EQ(second, r.of(b));
    // Writing the objects that were read must give the same text again, which also covers content
    // the checks above do not look at.
    EXPECT_EQ(dump(*r.rewrite()), dump(*r.written));
}

} // namespace
