/*
 * Checks how parameters and states, with their children, values and supports, come through being
 * written to an element tree and read back. The writing tests hand a list of entities to
 * roundTrip, then look at the results, at the copy that r.of gives for an original, and at the
 * written tree. The reading tests build the tree by hand and pass it to Deserialize with a map
 * from identifier to entity, through which references are resolved. ReportCapture counts the
 * reports made meanwhile, which tells a refusal from a silent skip.
 */
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// Turns the entity handle given by r.of into a handle of the wanted class, whose members the tests
// then call.
template <class T> QELSharedHandle<T> as(const QELSharedHandle<ZEBTQEntity>& e) {
    return QELSharedHandle<T>(e);
}

TEST(AttributeRoundTrip, ParametersWithChildrenValuesAndSupports) {
    auto root = ZEBTQParameter::create(u"Root");
    auto child = ZEBTQParameter::create(u"Child");
    auto grandchild = ZEBTQParameter::create(u"Grandchild");
    auto value = ZEBTQConstant::create(u"Len");
    auto flag = ZEBTQBoolean::create(u"On");
    auto target = ZEBTQState::create(u"Target");
    auto support = ZEBTQSupport::create(u"Sup");
    support->SetTarget(target);
    root->AddChild(child);
    child->AddChild(grandchild);
    root->AddValue(value);
    root->AddValue(flag);
    root->AddSupport(support);
    root->AddParameter(grandchild); // the entity list, independent of the forest
    root->SetType("never written");

    // All seven entities are in the list because references are resolved among the entities read
    // together; one left out would be missing from the copy.
    auto r = roundTrip({root, child, grandchild, value, flag, target, support});
    ASSERT_EQ(r.results, std::vector<HRESULT>(7, S_OK));
    EXPECT_EQ(r.reports, 0);
    auto root2 = as<ZEBTQParameter>(r.of(root));
    ASSERT_EQ(root2->GetChildrenCount(), 1);
    QELSharedVector<ZEBTQAttribute> all;
    // GetAllChildren answers S_FALSE here although it fills the list, so comparing with S_OK would
    // be wrong. The child comes before its own child.
    EXPECT_EQ(root2->GetAllChildren(all), S_FALSE);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], r.of(child));
    EXPECT_EQ(all[1], r.of(grandchild));
    ASSERT_EQ(root2->GetValueCount(), 2);
    QELSharedHandle<ZEBTQValue> v;
    // Positions count from 0, so 1 is the flag, which was added after the constant.
    root2->GetValue(1, v);
    EXPECT_EQ(v, r.of(flag));
    ASSERT_EQ(root2->GetSupportsCount(), 1);
    QELSharedHandle<ZEBTQSupport> s;
    root2->GetSupport(0, s);
    EXPECT_EQ(s, r.of(support));
    QELSharedHandle<ZEBTQEntity> t;
    EXPECT_EQ(s->GetTarget(t), S_OK);
    EXPECT_EQ(t, r.of(target));
    EXPECT_EQ(root2->GetParameterCount(), 1);
    EXPECT_EQ(root2->GetType().str(), "") << "the type text is not written";
    // Writes the copies again and compares both trees, which catches a loss in reading that the
    // checks above do not look at. The type text is in neither tree, so it does not disturb the
    // comparison.
    EXPECT_EQ(dump(*r.rewrite()), dump(*r.written));
}

TEST(AttributeRoundTrip, StatesWithChildStates) {
    auto s = ZEBTQState::create(u"S");
    auto s1 = ZEBTQState::create(u"S1");
    auto s2 = ZEBTQState::create(u"S2");
    s->AddChild(s1);
    s->AddChild(s2);
    s->AddValue(ZEBTQString::create(u"Unwritten")); // a value missing from the map is passed over
    auto r = roundTrip({s, s1, s2});
    ASSERT_EQ(r.results, std::vector<HRESULT>(3, S_OK));
    EXPECT_EQ(r.reports, 0);
    auto s_ = as<ZEBTQState>(r.of(s));
    ASSERT_EQ(s_->GetChildrenCount(), 2);
    QELSharedHandle<ZEBTQAttribute> c;
    s_->GetChild(1, c);
    EXPECT_EQ(c, r.of(s2));
    EXPECT_EQ(s_->GetValueCount(), 0);
    // The written root holds a group element, and the first element in that group belongs to s,
    // the first entity of the list.
    const MemoryWriter* element = r.written->child(0)->child(0);
    EXPECT_EQ(element->name(), u"State");
    EXPECT_NE(element->findChild(u"ChildrenStates"), nullptr);
    EXPECT_EQ(element->findChild(u"Supports"), nullptr);
}

TEST(AttributeWrite, ABareParameterWritesOnlyItsEntityPart) {
    auto r = roundTrip({ZEBTQParameter::create(u"P")}, u"V3.0");
    const MemoryWriter* element = r.written->child(0)->child(0);
    EXPECT_EQ(element->name(), u"Parameter");
    EXPECT_EQ(element->childCount(), 0u);
    EXPECT_EQ(element->attributeCount(), 2u) << "\"id\" and \"name\"; no \"isActive\" below V3.1";
}

TEST(AttributeRead, ChildrenThatCannotBeAddedAreReportedNotFatal) {
    // "ChildrenParameters" naming a state, an unknown identifier, and the parameter itself (a cycle).
    MemoryReader plural;
    MemoryReader* e = plural.addChild(u"Parameter");
    e->addAttribute(u"id", u"p");
    e->addAttribute(u"name", u"P");
    e->addAttribute(u"isActive", u"yes");
    MemoryReader* children = e->addChild(u"ChildrenParameters");
    // This identifier is not in the map and is passed over without a report. The next two resolve
    // to p itself and to q and are refused: 2 refusals with 2 reports each make the 4 expected
    // below.
    children->addChild(u"Parameter")->addAttribute(u"id", u"unknown");
    children->addChild(u"Parameter")->addAttribute(u"id", u"p");
    children->addChild(u"Parameter")->addAttribute(u"id", u"q");
    auto p = ZEBTQParameter::create(u"");
    auto q = ZEBTQParameter::create(u"Q");
    q->AddChild(p); // q already holds p: p taking q as a child would close a cycle
    // p stands in the map under its own identifier, so the reference to itself resolves and gets
    // as far as the refusal.
    ZEBTQIdentifierMap map{{u"p", p}, {u"q", q}};
    ReportCapture reports;
    EXPECT_EQ(p->Deserialize(&plural, map), S_OK);
    EXPECT_EQ(p->GetChildrenCount(), 0);
    EXPECT_EQ(reports.count(), 4) << "two refusals, each reported by AddChild and by the reader";
    QELSharedVector<ZEBTQAttribute> all;
    // q still has p as its one descendant, so the refused link changed nothing on the other side.
    EXPECT_EQ(q->GetAllChildren(all), S_FALSE);
    EXPECT_EQ(all.size(), 1u);

    // A state named as a child parameter is of the wrong class for the reference.
    MemoryReader plural2;
    MemoryReader* e2 = plural2.addChild(u"Parameter");
    e2->addAttribute(u"id", u"p2");
    e2->addAttribute(u"name", u"P2");
    e2->addChild(u"ChildrenParameters")->addChild(u"Parameter")->addAttribute(u"id", u"s");
    // The identifier resolves, but to a state: the class of the entity decides, not the element
    // name. The reports were counted before this part, so it checks only the result and the child
    // count.
    ZEBTQIdentifierMap map2{{u"s", ZEBTQState::create(u"S")}};
    auto p2 = ZEBTQParameter::create(u"");
    EXPECT_EQ(p2->Deserialize(&plural2, map2), S_OK);
    EXPECT_EQ(p2->GetChildrenCount(), 0);
}

TEST(AttributeRead, CursorHandsOutOneElementEach) {
    auto a = ZEBTQParameter::create(u"A");
    auto b = ZEBTQParameter::create(u"B");
    // Both parameters lie in one group element, and a Deserialize call takes the next one. Were
    // reading to start over each time, b would be named A.
    auto r = roundTrip({a, b});
    EXPECT_EQ(r.of(a)->getEntityName(0), u"A");
    EXPECT_EQ(r.of(b)->getEntityName(0), u"B");
    ReportCapture reports;
    MemoryReader empty;
    EXPECT_EQ(ZEBTQParameter::create(u"")->Deserialize(&empty, {}), E_FAIL);
    EXPECT_EQ(ZEBTQState::create(u"")->Deserialize(nullptr, {}), E_FAIL);
    EXPECT_EQ(ZEBTQState::create(u"")->Serialize(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 3);
}

TEST(AttributeValues, AddOnceOnly) {
    ReportCapture reports;
    auto p = ZEBTQParameter::create(u"P");
    auto v = ZEBTQConstant::create(u"V");
    EXPECT_EQ(p->AddValue(v), S_OK);
    // A repeated add is no failure: it leaves the count at 1 and makes no report, so the 2 reports
    // come from the two null calls.
    EXPECT_EQ(p->AddValue(v), S_FALSE);
    EXPECT_EQ(p->AddValue(nullptr), E_FAIL);
    EXPECT_EQ(p->AddSupport(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 2);
    // Starts out set, so the null seen after the failed call must come from GetValue. With one
    // value held, 1 is the first position out of range.
    QELSharedHandle<ZEBTQValue> out = v;
    EXPECT_EQ(p->GetValue(1, out), E_FAIL);
    EXPECT_TRUE(out.isNull());
    EXPECT_EQ(p->GetValueCount(), 1);
}

} // namespace
