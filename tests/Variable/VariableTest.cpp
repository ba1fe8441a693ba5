/*
 * Tests a variable's values, their has-flags, its links to constraints and its traffic with a
 * loader and with event subscribers. Setters store a value, raise its flag and push value, minimum
 * and maximum to the loader, while UpdateValue changes the number alone and posts an event. The
 * reading tests cover two layouts: the current one, with a group per value, and the older one,
 * with attributes and numeric enums. They differ in what is pushed to the loader and in how bad
 * input is treated.
 */
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// Records the source of each event in the order of arrival, so a test can compare both who posted
// and in which order. The subscription holds a pointer to this object, so the log has to stay in
// place while the agents it listens to can still post.
struct EventLog {
    std::vector<const void*> sources;
    void onEvent(const QELSharedConstPointer<QELNotificationAgent>& source, const QELEventMask&) {
        sources.push_back(source.get());
    }
    void listen(QELNotificationAgent& agent) {
        QELEventMask mask;
        mask.set(9);
        agent.addSubscriber({this, &EventLog::onEvent}, mask);
    }
};

QELSharedHandle<ZEBTQVariable> variable() {
    return ZEBTQVariable::create(u"V");
}

TEST(Variable, FreshState) {
    auto v = variable();
    EXPECT_FALSE(v->HasValue() || v->HasMinValue() || v->HasMaxValue() || v->HasStartingValue() ||
                 v->HasRestitutionOnMinLimit() || v->HasRestitutionOnMaxLimit());
    // A dummy that differs from the expected 0.0, so the getter must have written it. A value
    // without its flag still reads as 0.
    double x = 9;
    v->GetValue(x);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(v->GetPhysicalQuantity(), ZEBTQPhysicalQuantity::NoPhysicalQuantity);
    EXPECT_EQ(v->GetType(), ZEBTQVariableType::Free);
}

TEST(Variable, SettersPushToTheLoaderAndKeepTheValue) {
    auto v = variable();
    // Set before there is a loader: the call succeeds and is not replayed when a loader is
    // attached, which is why the log below starts with 3.5.
    EXPECT_EQ(v->SetValue(2.5), S_OK);
    auto* loader = new RecordingVariableLoader;
    auto log = loader->log();
    v->SetLoader(loader);
    // The setter returns the loader's result but stores the value first or regardless of it: after
    // E_FAIL the variable holds 3.5 and its flag is up. A failed push is not undone.
    loader->setResult = E_FAIL;
    EXPECT_EQ(v->SetValue(3.5), E_FAIL);
    EXPECT_EQ(v->SetMinValue(-1), E_FAIL);
    loader->setResult = S_OK;
    EXPECT_EQ(v->SetMaxValue(4), S_OK);
    double x = 0;
    v->GetValue(x);
    EXPECT_EQ(x, 3.5);
    EXPECT_TRUE(v->HasValue() && v->HasMinValue() && v->HasMaxValue());
    EXPECT_EQ(log->calls, (std::vector<std::string>{"SetValue 3.5", "SetMinValue -1", "SetMaxValue 4"}));
    // Starting value and restitutions never reach the loader.
    v->SetStartingValue(1);
    v->SetRestitutionOnMinLimit(0.5);
    EXPECT_EQ(log->calls.size(), 3u);
}

TEST(Variable, UpdateValuePostsOnTheVariableThenOnConstraintsOfAControlledOne) {
    auto v = variable();
    auto* loader = new RecordingVariableLoader;
    auto log = loader->log();
    v->SetLoader(loader);
    auto c1 = ZEBTQTestConstraint::create(u"C1");
    auto c2 = ZEBTQTestConstraint::create(u"C2");
    v->LinkToConstraint(c1);
    v->LinkToConstraint(c2);
    EventLog events;
    events.listen(*v);
    events.listen(*c1);
    events.listen(*c2);

    // UpdateValue changes the number but leaves the has-flag down and bypasses the loader, unlike
    // SetValue. A variable is Free by default, so its two linked constraints post nothing here.
    EXPECT_EQ(v->UpdateValue(3.0), S_OK);
    EXPECT_FALSE(v->HasValue());
    double x = 0;
    v->GetValue(x);
    EXPECT_EQ(x, 3.0);
    EXPECT_TRUE(log->calls.empty());
    EXPECT_EQ(events.sources, (std::vector<const void*>{v.get()}));

    // Once the variable is controlled, the same call also posts on the linked constraints, after
    // the variable itself and in the order in which they were linked.
    v->SetType(ZEBTQVariableType::Controlled);
    events.sources.clear();
    v->UpdateValue(4.0);
    EXPECT_EQ(events.sources, (std::vector<const void*>{v.get(), c1.get(), c2.get()}));
}

TEST(Variable, ConstraintLinks) {
    ReportCapture reports;
    auto v = variable();
    auto c = ZEBTQTestConstraint::create(u"C");
    EXPECT_EQ(v->LinkToConstraint(c), S_OK);
    // Linking twice and removing a constraint that is not linked are harmless and give S_FALSE
    // without a report. A null constraint is an error, and the two null calls make the two reports
    // counted below.
    EXPECT_EQ(v->LinkToConstraint(c), S_FALSE);
    EXPECT_EQ(v->RemoveConstraint(ZEBTQTestConstraint::create(u"Other")), S_FALSE);
    EXPECT_EQ(v->LinkToConstraint(nullptr), E_FAIL);
    EXPECT_EQ(v->RemoveConstraint(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 2);
    QELSharedHandle<ZEBTQConstraint> got;
    // One constraint is linked, so 0 is the last valid index and 1 fails.
    EXPECT_EQ(v->GetLinkedConstraint(1, got), E_FAIL);
    EXPECT_EQ(v->RemoveConstraint(c), S_OK);
    EXPECT_EQ(v->GetLinkedConstraintCount(), 0);
}

TEST(Variable, CloneCopiesValuesButNotTheStartingValueOrLinks) {
    auto v = variable();
    v->SetValue(1);
    v->SetMaxValue(2);
    v->SetRestitutionOnMaxLimit(0.25);
    v->SetStartingValue(5);
    v->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Angle);
    v->SetType(ZEBTQVariableType::Constant);
    v->LinkToConstraint(ZEBTQTestConstraint::create(u"C"));
    auto copy = ZEBTQVariable::clone(v, QELDynamicObject::DeepCopy);
    double x = 0;
    copy->GetMaxValue(x);
    EXPECT_EQ(x, 2.0);
    EXPECT_TRUE(copy->HasValue() && copy->HasMaxValue() && !copy->HasMinValue());
    EXPECT_TRUE(copy->HasRestitutionOnMaxLimit());
    // The starting value 5 does not reach the copy, neither as a flag nor as a number, and the
    // copy has no constraint links even though a deep copy was asked for. The minimum was not set,
    // so its flag stays down too.
    EXPECT_FALSE(copy->HasStartingValue());
    copy->GetStartingValue(x);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(copy->GetPhysicalQuantity(), ZEBTQPhysicalQuantity::Angle);
    EXPECT_EQ(copy->GetType(), ZEBTQVariableType::Constant);
    EXPECT_EQ(copy->GetLinkedConstraintCount(), 0);
}

// Gives each field a value other than its default, so that a field lost on the way shows up. The
// numbers are sums of powers of two, so they can be compared exactly.
QELSharedHandle<ZEBTQVariable> fullVariable() {
    auto v = variable();
    v->SetValue(1.5);
    v->SetMinValue(-2);
    v->SetMaxValue(8.25);
    v->SetRestitutionOnMinLimit(0.5);
    v->SetRestitutionOnMaxLimit(0.75);
    v->SetStartingValue(3); // never written
    v->SetPhysicalQuantity(ZEBTQPhysicalQuantity::AngularVelocity);
    v->SetType(ZEBTQVariableType::Controlled);
    return v;
}

TEST(VariableRoundTrip, CurrentLayoutKeepsEverythingButTheStartingValue) {
    auto v = fullVariable();
    auto c = ZEBTQTestConstraint::create(u"C");
    v->LinkToConstraint(c);
    // The constraint is written along with the variable because the link can only be restored to
    // an entity that is read too; the copy must point to the fresh constraint, not to the
    // source's.
    auto r = roundTrip({v, c});
    ASSERT_EQ(r.results, (std::vector<HRESULT>{S_OK, S_OK}));
    EXPECT_EQ(r.reports, 0);
    QELSharedHandle<ZEBTQVariable> w = r.of(v);
    double x = 0;
    w->GetMaxValue(x);
    EXPECT_EQ(x, 8.25);
    w->GetRestitutionOnMinLimit(x);
    EXPECT_EQ(x, 0.5);
    EXPECT_TRUE(w->HasValue() && w->HasMinValue() && w->HasMaxValue() && w->HasRestitutionOnMinLimit() &&
                w->HasRestitutionOnMaxLimit());
    EXPECT_FALSE(w->HasStartingValue());
    EXPECT_EQ(w->GetPhysicalQuantity(), ZEBTQPhysicalQuantity::AngularVelocity);
    EXPECT_EQ(w->GetType(), ZEBTQVariableType::Controlled);
    ASSERT_EQ(w->GetLinkedConstraintCount(), 1);
    QELSharedHandle<ZEBTQConstraint> linked;
    w->GetLinkedConstraint(0, linked);
    EXPECT_EQ(linked, r.of(c));
    EXPECT_EQ(dump(*r.rewrite()), dump(*r.written));

    // The layout: the groups in their order, the has-flags, the names.
    const MemoryWriter* e = r.written->child(0)->findChild(u"Variable");
    std::vector<std::u16string> children;
    for (std::size_t i = 0; i < e->childCount(); ++i)
        children.push_back(e->child(i)->name());
    EXPECT_EQ(children, (std::vector<std::u16string>{u"Value", u"MaxValue", u"MinValue",
                                                     u"MaxLimitRestitution", u"MinLimitRestitution",
                                                     u"PhysicalQuantity", u"Type", u"Constraints"}));
    EXPECT_EQ(e->findChild(u"Type")->valueString(), u"Controlled");
    EXPECT_EQ(e->findChild(u"PhysicalQuantity")->valueString(), u"AngularVelocity");
}

// The push order is not the order of the elements: the maximum is written before the minimum, yet
// the loader is given the value, the minimum and then the maximum.
TEST(VariableRoundTrip, ReadingPushesValueMinimumMaximumInThatOrder) {
    auto r = roundTrip({fullVariable()});
    // A second read, into a variable that has a loader.
    auto w = variable();
    auto* loader = new RecordingVariableLoader;
    auto log = loader->log();
    w->SetLoader(loader);
    ZEBTQDeserializer* all = nullptr;
    // The second read uses the tree that the round trip kept, so `r` has to outlive this reading.
    r.read->GetElement(u"All", all);
    ASSERT_EQ(w->Deserialize(all, {}), S_OK);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"SetValue 1.5", "SetMinValue -2", "SetMaxValue 8.25"}));
}

// The three versions share the layout with attributes, and the quantity is a number, 1 for Length.
// A minimum that was not set is still written, as 0.0.
TEST(VariableRoundTrip, OlderLayoutsWriteAttributesAndNumbers) {
    for (const std::u16string version : {u"V2.1", u"V2.0", u"V1x.0"}) {
        auto v = variable();
        v->SetValue(4);
        v->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
        v->SetType(ZEBTQVariableType::Constant);
        auto r = roundTrip({v}, version);
        ASSERT_EQ(r.results[0], S_OK);
        EXPECT_EQ(r.reports, 0);
        const MemoryWriter* e = r.written->child(0)->findChild(u"Variable");
        EXPECT_EQ(e->attributeDouble(static_cast<std::size_t>(e->findAttribute(u"value"))), 4.0);
        EXPECT_EQ(e->attributeDouble(static_cast<std::size_t>(e->findAttribute(u"minvalue"))), 0.0);
        EXPECT_EQ(e->findChild(u"PhysicalQuantity")->valueInt(), 1);
        // Compared as text, "V1x.0" sorts before "V2.0" at the 1, so that turn has no Type
        // element. Its copy therefore comes back as Free although the source was Constant.
        const bool hasType = version >= u"V2.0";
        EXPECT_EQ(e->findChild(u"Type") != nullptr, hasType);

        QELSharedHandle<ZEBTQVariable> w = r.of(v);
        double x = 0;
        w->GetValue(x);
        EXPECT_EQ(x, 4.0);
        // The values read raise their flags, so that writing again keeps them.
        EXPECT_TRUE(w->HasValue());
        EXPECT_EQ(w->GetPhysicalQuantity(), ZEBTQPhysicalQuantity::Length);
        EXPECT_EQ(w->GetType(), hasType ? ZEBTQVariableType::Constant : ZEBTQVariableType::Free);
        EXPECT_EQ(dump(*r.rewrite()), dump(*r.written));
    }
}

TEST(VariableRead, OldNumbersThatNoRowHoldsKeepTheFields) {
    // Below "V3.0" the quantity and the type are numbers; one that its name table does not hold is
    // reported and leaves the field as it was, and the reading goes on.
    using Q = ZEBTQPhysicalQuantity;
    using T = ZEBTQVariableType;
    struct Case {
        const char* what;
        int quantity;
        int type;
        Q::Enum expectedQuantity;
        T::Enum expectedType;
        bool reported;
    };
    // The variable starts with Mass and Controlled, so an expected value equal to one of these
    // means that the field was kept. In the second row 33 leaves Mass in place and files a report,
    // while the valid type 1 after it still becomes Constant.
    const Case cases[] = {
        {"both in their tables", 1, 1, Q::Length, T::Constant, false},
        {"a quantity past the table", 33, 1, Q::Mass, T::Constant, true},
        {"a negative quantity", -1, 0, Q::Mass, T::Free, true},
        {"a type past the table", 1, 3, Q::Length, T::Controlled, true},
        {"both outside", 1000, -2, Q::Mass, T::Controlled, true},
    };
    for (const Case& c : cases) {
        MemoryReader plural;
        plural.SetVersion(u"V2.1");
        MemoryReader* e = plural.addChild(u"Variable");
        e->addAttribute(u"id", u"v");
        e->addAttribute(u"name", u"V");
        e->addAttribute(u"value", 1.0);
        e->addAttribute(u"minvalue", 0.0);
        e->addAttribute(u"maxvalue", 2.0);
        e->addChild(u"PhysicalQuantity")->setValue(c.quantity);
        e->addChild(u"Type")->setValue(c.type);
        auto w = variable();
        // Destroys the variable at the end of each turn. It is declared after `w`, so it runs
        // while that handle is still valid.
        DestroyOnExit destroyW{w};
        w->SetPhysicalQuantity(Q::Mass);
        w->SetType(T::Controlled);
        ReportCapture reports;
        EXPECT_EQ(w->Deserialize(&plural, {}), S_OK) << c.what;
        EXPECT_EQ(w->GetPhysicalQuantity(), c.expectedQuantity) << c.what;
        EXPECT_EQ(w->GetType(), c.expectedType) << c.what;
        EXPECT_EQ(reports.count() > 0, c.reported) << c.what;
    }
}

// Reading the older layout fills the fields without going through the loader, in contrast to the
// current layout, which pushes three calls for the same variable.
TEST(VariableRead, OlderLayoutDoesNotCallTheLoader) {
    auto r = roundTrip({fullVariable()}, u"V2.1");
    auto w = variable();
    auto* loader = new RecordingVariableLoader;
    auto log = loader->log();
    w->SetLoader(loader);
    ZEBTQDeserializer* all = nullptr;
    r.read->GetElement(u"All", all);
    ASSERT_EQ(w->Deserialize(all, {}), S_OK);
    EXPECT_TRUE(log->calls.empty());
}

TEST(VariableRead, AMissingGroupIsReportedAndTheRestStillRead) {
    MemoryReader plural;
    MemoryReader* e = plural.addChild(u"Variable");
    e->addAttribute(u"id", u"v");
    e->addAttribute(u"name", u"V");
    e->addAttribute(u"isActive", u"yes");
    // Adds one value group as the current layout has it: an element that holds a has-flag, set to
    // true, and the number. The names of the inner elements differ from group to group, so they
    // are passed in.
    auto group = [&](const char16_t* name, const char16_t* has, const char16_t* valueName, double value) {
        MemoryReader* g = e->addChild(name);
        g->addChild(has)->setValue(true);
        g->addChild(valueName)->setValue(value);
    };
    group(u"Value", u"HasValue", u"Value", 1.0);
    group(u"MaxValue", u"HasMaxValue", u"MaxValue", 2.0);
    group(u"MinValue", u"HasMinValue", u"MinValue", -2.0);
    group(u"MaxLimitRestitution", u"HasMaxLimitRestitution", u"MaxLimitRestitutionValue", 0.5);
    // A second fault besides the missing MinLimitRestitution group: this name is not in the table.
    // The quantity stays at none, and the type that follows is still read, so an E_FAIL here does
    // not mean that the variable was left unchanged.
    e->addChild(u"PhysicalQuantity")->setValue(u"NotAQuantity");
    e->addChild(u"Type")->setValue(u"Controlled");
    ReportCapture reports;
    auto v = variable();
    EXPECT_EQ(v->Deserialize(&plural, {}), E_FAIL);
    EXPECT_GT(reports.count(), 0);
    double x = 0;
    v->GetMinValue(x);
    EXPECT_EQ(x, -2.0);
    EXPECT_TRUE(v->HasRestitutionOnMaxLimit());
    EXPECT_FALSE(v->HasRestitutionOnMinLimit());
    EXPECT_EQ(v->GetPhysicalQuantity(), ZEBTQPhysicalQuantity::NoPhysicalQuantity);
    EXPECT_EQ(v->GetType(), ZEBTQVariableType::Controlled);
}

} // namespace
