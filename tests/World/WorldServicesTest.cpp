// The world's bulk services: what each one asks of which entities, in what order, and what it
// answers, with recording loaders and test sensors that log into one shared call log.
#include "support/ModelBuilder.h"
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/TestKinds.h"

#include "World/ZEBTQWorldKinds.h"
#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace zebtq_test;

namespace {

using Calls = std::vector<std::string>;

// Recording loaders that put their entity's name before every call that a service makes on them,
// so that one log shows which entities were reached, and in which order.
template <class Loader> class Named : public Loader {
public:
    Named(std::string name, std::shared_ptr<CallLog> log) : Loader(std::move(log)), m_name(std::move(name)) {}

    // Runs after each call, when set: for a test that changes the world while a service walks it.
    std::function<void()> during;

protected:
    // Makes the call and names the entry that it logged, also when the call throws.
    template <class Call> auto named(Call&& call) {
        struct Tag {
            Named& self;
            ~Tag() {
                std::string& last = self.m_log->calls.back();
                last = self.m_name + " " + last;
            }
        } tag{*this};
        auto result = call();
        if (during)
            during();
        return result;
    }

private:
    std::string m_name;
};

class NamedBodyLoader : public Named<RecordingBodyLoader> {
public:
    using Named::Named;
    HRESULT Fix() override {
        return named([&] { return RecordingBodyLoader::Fix(); });
    }
    HRESULT Unfix() override {
        return named([&] { return RecordingBodyLoader::Unfix(); });
    }
};

class NamedBody2DLoader : public Named<RecordingBody2DLoader> {
public:
    using Named::Named;
    HRESULT Fix() override {
        return named([&] { return RecordingBody2DLoader::Fix(); });
    }
    HRESULT Unfix() override {
        return named([&] { return RecordingBody2DLoader::Unfix(); });
    }
};

class NamedVariableLoader : public Named<RecordingVariableLoader> {
public:
    using Named::Named;
    HRESULT Fix() override {
        return named([&] { return RecordingVariableLoader::Fix(); });
    }
    HRESULT Unfix() override {
        return named([&] { return RecordingVariableLoader::Unfix(); });
    }
};

class NamedConstraintLoader : public Named<RecordingConstraintLoader> {
public:
    using Named::Named;
    bool IsSatisfied(double& error) override {
        return named([&] { return RecordingConstraintLoader::IsSatisfied(error); });
    }
    bool IsSatisfied() override {
        return named([&] { return RecordingConstraintLoader::IsSatisfied(); });
    }
    HRESULT UpdateConstraintParameters() override {
        return named([&] { return RecordingConstraintLoader::UpdateConstraintParameters(); });
    }
};

std::string narrow(const ZEBTQEntity& entity) {
    return ZEBToUTF8(entity.getEntityName(0));
}

// A world whose entities the test makes through these helpers; each is registered, kept in the
// model (destroyed with it) and, with `loader`, given a named loader on the shared log.
struct World : Model {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();

    template <class T, class Kind> QELSharedHandle<T> keep(QELSharedHandle<T> entity) {
        world->Add<Kind>(QELSharedHandle<Kind>(entity));
        entities.push_back(entity);
        return entity;
    }

    QELSharedHandle<ZEBTQBody> body(const std::u16string& name, bool fixed, bool loader) {
        auto b = keep<ZEBTQBody, ZEBTQBody>(ZEBTQBody::create(name));
        if (fixed)
            b->Fix();
        if (loader)
            b->SetLoader(new NamedBodyLoader(narrow(*b), log));
        return b;
    }
    QELSharedHandle<ZEBTQBody2D> planarBody(const std::u16string& name, bool loader) {
        auto b = keep<ZEBTQBody2D, ZEBTQBody>(ZEBTQBody2D::create(name));
        if (loader)
            b->SetLoader(new NamedBody2DLoader(narrow(*b), log));
        return b;
    }
    QELSharedHandle<ZEBTQVariable> variable(const std::u16string& name, ZEBTQVariableType::Enum type,
                                            bool withValue, bool loader) {
        auto v = keep<ZEBTQVariable, ZEBTQVariable>(ZEBTQVariable::create(name));
        v->SetType(type);
        if (withValue)
            v->SetValue(1.5);
        if (loader)
            v->SetLoader(new NamedVariableLoader(narrow(*v), log));
        return v;
    }
    // The constraint's loader, when it has one, is reachable through the returned pointer.
    NamedConstraintLoader* constraint(const std::u16string& name, bool active, bool loader) {
        auto c = keep<ZEBTQTestConstraint, ZEBTQConstraint>(ZEBTQTestConstraint::create(name));
        if (!active)
            c->Deactivate();
        if (!loader)
            return nullptr;
        auto* l = new NamedConstraintLoader(narrow(*c), log);
        c->SetLoader(l);
        return l;
    }
    QELSharedHandle<ZEBTQTestSensor> sensor(const std::u16string& name, bool active) {
        auto s = keep<ZEBTQTestSensor, ZEBTQSensor>(ZEBTQTestSensor::create(name));
        if (!active)
            s->Deactivate();
        s->log = log;
        return s;
    }
};

// Every service of a world, run once each; what it answered, as text.
struct Service {
    const char* name;
    std::function<std::string(ZEBTQWorld&)> run;
};

std::string status(HRESULT result) {
    return result == S_OK ? "S_OK" : std::to_string(result);
}
std::string answer(bool result) {
    return result ? "true" : "false";
}

const Service FixAllFreeBodies{"FixAllFreeBodies",
                               [](ZEBTQWorld& w) { return status(w.FixAllFreeBodies()); }};
const Service UnfixAllFreeBodies{"UnfixAllFreeBodies",
                                 [](ZEBTQWorld& w) { return status(w.UnfixAllFreeBodies()); }};
const Service FixAllControlledVariables{"FixAllControlledVariables",
                                        [](ZEBTQWorld& w) { return status(w.FixAllControlledVariables()); }};
const Service UnfixAllControlledVariables{
    "UnfixAllControlledVariables", [](ZEBTQWorld& w) { return status(w.UnfixAllControlledVariables()); }};
const Service UpdateConstraintParameters{
    "UpdateConstraintParameters", [](ZEBTQWorld& w) { return status(w.UpdateConstraintParameters()); }};
const Service UpdateSensors{"UpdateSensors", [](ZEBTQWorld& w) { return status(w.UpdateSensors()); }};
const Service ResetSensors{"ResetSensors", [](ZEBTQWorld& w) { return status(w.ResetSensors()); }};
const Service IsSatisfied{"IsSatisfied()", [](ZEBTQWorld& w) { return answer(w.IsSatisfied()); }};
const Service IsSatisfiedWithError{"IsSatisfied(error)", [](ZEBTQWorld& w) {
                                       double error = 99;
                                       const bool satisfied = w.IsSatisfied(error);
                                       return answer(satisfied) + " " + std::to_string(error);
                                   }};
const Service IsWeighted{"IsWeighted", [](ZEBTQWorld& w) { return answer(w.IsWeighted()); }};

const Service* const EveryService[] = {&FixAllFreeBodies,
                                       &UnfixAllFreeBodies,
                                       &FixAllControlledVariables,
                                       &UnfixAllControlledVariables,
                                       &UpdateConstraintParameters,
                                       &UpdateSensors,
                                       &ResetSensors,
                                       &IsSatisfied,
                                       &IsSatisfiedWithError,
                                       &IsWeighted};

template <class T> int count(const ZEBTQWorld& w) {
    return w.Count<T>();
}

// A world as constructed: the global body is fixed, the global time is not controlled, there is no
// constraint, sensor or shape. With loaders on both globals, no service reaches either loader.
TEST(WorldServices, AsConstructed) {
    World w;
    QELSharedHandle<ZEBTQBody> body;
    QELSharedHandle<ZEBTQVariable> time;
    w.world->GetGlobalBody(body);
    w.world->GetGlobalTime(time);
    body->SetLoader(new NamedBodyLoader("GlobalBody", w.log));
    time->SetValue(0.0);
    time->SetLoader(new NamedVariableLoader("GlobalTime", w.log));
    const std::vector<std::pair<const Service*, std::string>> expected = {
        {&FixAllFreeBodies, "S_OK"},
        {&UnfixAllFreeBodies, "S_OK"},
        {&FixAllControlledVariables, "S_OK"},
        {&UnfixAllControlledVariables, "S_OK"},
        {&UpdateConstraintParameters, "S_OK"},
        {&UpdateSensors, "S_OK"},
        {&ResetSensors, "S_OK"},
        {&IsSatisfied, "true"},
        {&IsSatisfiedWithError, "true 0.000000"},
        {&IsWeighted, "true"},
    };
    ASSERT_EQ(expected.size(), std::size(EveryService));
    ReportCapture reports;
    for (const auto& [service, result] : expected) {
        SCOPED_TRACE(service->name);
        EXPECT_EQ(service->run(*w.world), result);
        EXPECT_EQ(w.log->calls, Calls{});
    }
    EXPECT_EQ(reports.count(), 0);
    EXPECT_TRUE(body->IsFixed());
}

// After EmptyWorld no registry holds anything, not even the globals, which the world still holds,
// linked with each other; no entity was orphaned (their links stand).
TEST(WorldServices, EmptyWorldUnregistersWithoutOrphaning) {
    World w;
    auto body = w.body(u"Crank", false, false);
    auto shape = w.keep<ZEBTQTestShape, ZEBTQShape>(ZEBTQTestShape::create(u"Hull"));
    body->LinkToShape(shape);
    shape->LinkToBody(body);
    auto constraint = w.keep<ZEBTQTestConstraint, ZEBTQConstraint>(ZEBTQTestConstraint::create(u"C"));
    auto variable = w.variable(u"Angle", ZEBTQVariableType::Controlled, true, false);
    constraint->LinkToVariable(variable);
    variable->LinkToConstraint(constraint);
    w.sensor(u"Probe", true);
    w.keep<ZEBTQTestJoint, ZEBTQJoint>(ZEBTQTestJoint::create(u"Hinge"));
    w.keep<ZEBTQTestConnector, ZEBTQConnector>(ZEBTQTestConnector::create(u"Spring"));
    w.keep<ZEBTQState, ZEBTQAttribute>(ZEBTQState::create(u"Phase"));
    w.keep<ZEBTQSupport, ZEBTQSupport>(ZEBTQSupport::create(u"Anchor"));
    w.keep<ZEBTQConstant, ZEBTQValue>(ZEBTQConstant::create(u"Length"));
    ZEBBaseUnknown_var key(new CountingUnknown);
    key->Release();
    auto keyed = ZEBTQPoint::create(u"Keyed");
    w.entities.push_back(keyed);
    w.world->Add<ZEBTQGeometry>(key, ZEBBaseUnknown_var(), QELSharedHandle<ZEBTQGeometry>(keyed));

    ReportCapture reports;
    EXPECT_EQ(w.world->EmptyWorld(), S_OK);
    EXPECT_EQ(reports.count(), 0);
    ZEBTQWorldKinds::forEach(
        [&]<class T>(ZEBTQKindTag<T>) { EXPECT_EQ(count<T>(*w.world), 0) << T::ClassName(); });
    QELSharedHandle<ZEBTQGeometry> filed;
    EXPECT_EQ(w.world->Get<ZEBTQGeometry>(key, ZEBBaseUnknown_var(), filed), S_FALSE);

    QELSharedHandle<ZEBTQBody> globalBody;
    QELSharedHandle<ZEBTQAxisSystem> globalAxes;
    QELSharedHandle<ZEBTQVariable> globalTime;
    w.world->GetGlobalBody(globalBody);
    w.world->GetGlobalAxisSystem(globalAxes);
    w.world->GetGlobalTime(globalTime);
    ASSERT_TRUE(globalBody && globalAxes && globalTime);
    EXPECT_EQ(globalBody, w.entities[0]);
    EXPECT_EQ(globalAxes, w.entities[1]);
    EXPECT_EQ(globalTime, w.entities[2]);
    ASSERT_EQ(globalBody->GetGeometryCount(), 1);
    QELSharedHandle<ZEBTQGeometry> geometry;
    globalBody->GetGeometry(0, geometry);
    EXPECT_EQ(geometry, globalAxes);
    QELSharedHandle<ZEBTQBody> carrier;
    globalAxes->GetBody(carrier);
    EXPECT_EQ(carrier, globalBody);

    EXPECT_EQ(body->GetLinkedShapeCount(), 1);
    EXPECT_EQ(shape->GetLinkedBodyCount(), 1);
    EXPECT_EQ(constraint->GetLinkedVariableCount(), 1);
    EXPECT_EQ(variable->GetLinkedConstraintCount(), 1);
    for (const auto& entity : w.entities)
        EXPECT_FALSE(entity->isOrphaned()) << narrow(*entity);

    // An emptied world can be filled again.
    EXPECT_EQ(w.world->Add<ZEBTQBody>(body), S_OK);
    EXPECT_EQ(count<ZEBTQBody>(*w.world), 1);
}

// One world with every case that a service tells apart, in a known registration order: each
// service reaches exactly the loaders and sensors that it must, in that order, reports nothing, and
// changes none of the entities' own flags.
TEST(WorldServices, EachServiceReachesWhatItMustInRegistrationOrder) {
    struct Row {
        const Service* service;
        std::string result;
        Calls calls;
    };
    const Row rows[] = {
        {&FixAllFreeBodies, "S_OK", {"Free1 Fix", "Planar Fix", "Free2 Fix"}},
        {&UnfixAllFreeBodies, "S_OK", {"Free1 Unfix", "Planar Unfix", "Free2 Unfix"}},
        {&FixAllControlledVariables, "S_OK", {"Controlled1 Fix", "Controlled2 Fix"}},
        {&UnfixAllControlledVariables, "S_OK", {"Controlled1 Unfix", "Controlled2 Unfix"}},
        {&UpdateConstraintParameters,
         "S_OK",
         {"Active1 UpdateConstraintParameters", "Inactive UpdateConstraintParameters",
          "Active2 UpdateConstraintParameters"}},
        {&UpdateSensors, "S_OK", {"Probe1 Update", "Probe2 Update"}},
        {&ResetSensors, "S_OK", {"Probe1 Reset", "Probe2 Reset"}},
        // Stops at the active constraint without a loader (not satisfied); the inactive one is not asked.
        {&IsSatisfied, "false", {"Active1 IsSatisfied"}},
        // Every constraint with a loader is asked, each with an error of its own starting at 0; the
        // one without a loader answers false.
        {&IsSatisfiedWithError,
         "false 0.250000",
         {"Active1 IsSatisfied 0", "Inactive IsSatisfied 0", "Active2 IsSatisfied 0"}},
        {&IsWeighted, "true", {}},
    };
    ASSERT_EQ(std::size(rows), std::size(EveryService));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.service->name);
        World w;
        std::vector<QELSharedHandle<ZEBTQBody>> bodies = {
            w.body(u"Free1", false, true), w.body(u"Fixed", true, true), w.body(u"NoLoader", false, false),
            w.planarBody(u"Planar", true), w.body(u"Free2", false, true)};
        std::vector<QELSharedHandle<ZEBTQVariable>> variables = {
            w.variable(u"Controlled1", ZEBTQVariableType::Controlled, true, true),
            w.variable(u"NoValue", ZEBTQVariableType::Controlled, false, true),
            w.variable(u"Free", ZEBTQVariableType::Free, true, true),
            w.variable(u"Constant", ZEBTQVariableType::Constant, true, true),
            w.variable(u"Unloaded", ZEBTQVariableType::Controlled, true, false),
            w.variable(u"Controlled2", ZEBTQVariableType::Controlled, true, true)};
        w.constraint(u"Active1", true, true)->error = 0.25;
        auto* inactive = w.constraint(u"Inactive", false, true);
        inactive->satisfied = false;
        inactive->error = 0.125;
        w.constraint(u"NoLoader", true, false);
        w.constraint(u"Active2", true, true)->error = 0.0625;
        w.sensor(u"Probe1", true);
        w.sensor(u"Off", false);
        w.sensor(u"Probe2", true);
        w.log->clear();

        ReportCapture reports;
        EXPECT_EQ(row.service->run(*w.world), row.result);
        EXPECT_EQ(w.log->calls, row.calls);
        EXPECT_EQ(reports.count(), 0);
        const std::vector<bool> fixed = {false, true, false, false, false};
        for (std::size_t i = 0; i < bodies.size(); ++i)
            EXPECT_EQ(bodies[i]->IsFixed(), fixed[i]) << i;
        for (const auto& variable : variables) {
            double value = 0;
            variable->GetValue(value);
            EXPECT_EQ(value, variable->HasValue() ? 1.5 : 0.0);
        }
    }
}

// A sensor that answers a failure is reported and the next sensor is still reached; a status of 1
// (nothing done) is no failure.
TEST(WorldServices, SensorFailuresAreReportedAndTheWalkGoesOn) {
    struct Row {
        const Service* service;
        HRESULT firstAnswers;
        int reports;
        Calls calls;
    };
    const Row rows[] = {
        {&UpdateSensors, E_FAIL, 1, {"First Update", "Second Update"}},
        {&UpdateSensors, E_NOTIMPL, 1, {"First Update", "Second Update"}},
        {&UpdateSensors, S_FALSE, 0, {"First Update", "Second Update"}},
        {&ResetSensors, E_FAIL, 1, {"First Reset", "Second Reset"}},
        {&ResetSensors, S_FALSE, 0, {"First Reset", "Second Reset"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.service->name) + " " + std::to_string(row.firstAnswers));
        World w;
        auto first = w.sensor(u"First", true);
        first->updateResult = first->resetResult = row.firstAnswers;
        w.sensor(u"Second", true);
        ReportCapture reports;
        EXPECT_EQ(row.service->run(*w.world), "S_OK");
        EXPECT_EQ(reports.count(), row.reports);
        EXPECT_EQ(w.log->calls, row.calls);
    }
}

template <class L> L* loaderOf(const ZEBTQEntity& entity) {
    ZEBITQEntityLoader* loader = nullptr;
    entity.GetLoader(loader);
    return dynamic_cast<L*>(loader);
}

// Every walk keeps the count it started with: a loader that takes the next entity of its kind out
// of the world while it is called moves the later ones forward, and the last index, which the
// registry no longer holds, is reported by the services that report bad entries and passed over
// quietly by the satisfaction queries.
TEST(WorldServices, AWalkKeepsTheCountItStartedWith) {
    enum class Kind { Body, Variable, Constraint };
    struct Row {
        const Service* service;
        Kind kind;
        Calls calls;
        int reports;
    };
    const Row rows[] = {
        {&FixAllFreeBodies, Kind::Body, {"E0 Fix", "E2 Fix"}, 1},
        {&UnfixAllFreeBodies, Kind::Body, {"E0 Unfix", "E2 Unfix"}, 1},
        {&FixAllControlledVariables, Kind::Variable, {"E0 Fix", "E2 Fix"}, 1},
        {&UnfixAllControlledVariables, Kind::Variable, {"E0 Unfix", "E2 Unfix"}, 1},
        {&UpdateConstraintParameters,
         Kind::Constraint,
         {"E0 UpdateConstraintParameters", "E2 UpdateConstraintParameters"},
         1},
        {&IsSatisfied, Kind::Constraint, {"E0 IsSatisfied", "E2 IsSatisfied"}, 0},
        {&IsSatisfiedWithError, Kind::Constraint, {"E0 IsSatisfied 0", "E2 IsSatisfied 0"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.service->name);
        World w;
        const std::u16string names[] = {u"E0", u"E1", u"E2"};
        switch (row.kind) {
        case Kind::Body: {
            std::vector<QELSharedHandle<ZEBTQBody>> made;
            for (const auto& name : names)
                made.push_back(w.body(name, false, true));
            const auto next = made[1];
            loaderOf<NamedBodyLoader>(*made[0])->during = [&w, next] { w.world->Remove<ZEBTQBody>(next); };
            break;
        }
        case Kind::Variable: {
            std::vector<QELSharedHandle<ZEBTQVariable>> made;
            for (const auto& name : names)
                made.push_back(w.variable(name, ZEBTQVariableType::Controlled, true, true));
            const auto next = made[1];
            loaderOf<NamedVariableLoader>(*made[0])->during = [&w, next] {
                w.world->Remove<ZEBTQVariable>(next);
            };
            break;
        }
        case Kind::Constraint: {
            std::vector<NamedConstraintLoader*> loaders;
            for (const auto& name : names)
                loaders.push_back(w.constraint(name, true, true));
            QELSharedHandle<ZEBTQConstraint> next;
            w.world->Get<ZEBTQConstraint>(1, next);
            loaders[0]->during = [&w, next] { w.world->Remove<ZEBTQConstraint>(next); };
            break;
        }
        }
        w.log->clear();
        ReportCapture reports;
        row.service->run(*w.world);
        EXPECT_EQ(w.log->calls, row.calls);
        EXPECT_EQ(reports.count(), row.reports);
    }
}

// The same for sensors; a sensor that takes itself out (the world then holds the only reference to
// it) finishes its update.
TEST(WorldServices, ASensorWalkKeepsTheCountItStartedWith) {
    World w;
    auto first = w.sensor(u"First", true);
    auto second = w.sensor(u"Second", true);
    w.sensor(u"Third", true);
    first->duringUpdate = [&] { w.world->Remove<ZEBTQSensor>(second); };
    ReportCapture reports;
    EXPECT_EQ(w.world->UpdateSensors(), S_OK);
    EXPECT_EQ(w.log->calls, (Calls{"First Update", "Third Update"}));
    EXPECT_EQ(reports.count(), 1);

    auto alone = ZEBTQTestSensor::create(u"Alone");
    alone->log = w.log;
    ZEBTQSensor* raw = alone.get();
    ZEBTQWorld& world = *w.world;
    alone->duringUpdate = [raw, &world] {
        world.Remove<ZEBTQSensor>(QELSharedHandle<ZEBTQSensor>(raw));
        raw->setEntityName(u"Gone");
    };
    world.Add<ZEBTQSensor>(QELSharedHandle<ZEBTQSensor>(alone));
    alone.detach();
    w.log->clear();
    reports.reset();
    EXPECT_EQ(world.UpdateSensors(), S_OK);
    EXPECT_EQ(w.log->calls, (Calls{"First Update", "Third Update", "Alone Update"}));
    EXPECT_EQ(count<ZEBTQSensor>(world), 2);
}

// The error form asks every constraint with an error of its own that starts at 0 and keeps the
// largest above 0: whatever the order, NaN never counts, negative errors leave 0. Its answer is false
// when an active constraint is not satisfied, whatever the inactive ones say.
TEST(WorldServices, IsSatisfiedWithErrorKeepsTheLargestError) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Constraint {
        double error;
        bool satisfied = true;
        bool active = true;
        bool loader = true;
    };
    struct Row {
        const char* label;
        std::vector<Constraint> constraints;
        double error;
        bool answer;
    };
    const Row rows[] = {
        {"none", {}, 0.0, true},
        {"0.5 then 2.0", {{0.5}, {2.0}}, 2.0, true},
        {"2.0 then 0.5", {{2.0}, {0.5}}, 2.0, true},
        {"NaN first", {{NaN}, {0.5}}, 0.5, true},
        {"NaN last", {{0.5}, {NaN}}, 0.5, true},
        {"NaN alone", {{NaN}}, 0.0, true},
        {"all negative", {{-1.0}, {-3.0}}, 0.0, true},
        {"negative then positive", {{-1.0}, {0.25}}, 0.25, true},
        {"an inactive constraint's error counts", {{0.5}, {2.0, false, false}}, 2.0, true},
        {"an active unsatisfied constraint", {{0.5, false}, {2.0}}, 2.0, false},
        {"an active constraint without a loader", {{0.5}, {0.0, true, true, false}}, 0.5, false},
        {"an inactive constraint without a loader", {{0.5}, {0.0, true, false, false}}, 0.5, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        World w;
        Calls asked;
        int index = 0;
        for (const Constraint& c : row.constraints) {
            const std::string name = "C" + std::to_string(index++);
            if (auto* loader = w.constraint(std::u16string(name.begin(), name.end()), c.active, c.loader)) {
                loader->error = c.error;
                loader->satisfied = c.satisfied;
                asked.push_back(name + " IsSatisfied 0");
            }
        }
        w.log->clear();
        ReportCapture reports;
        double error = -7.0;
        EXPECT_EQ(w.world->IsSatisfied(error), row.answer);
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(w.log->calls, asked);
        EXPECT_EQ(reports.count(), 0);
    }
}

// A loader that answers without touching the error leaves that constraint at 0.
TEST(WorldServices, AnErrorLeftAloneCountsAsZero) {
    World w;
    w.constraint(u"Quiet", true, true)->writesError = false;
    double error = 5.0;
    EXPECT_TRUE(w.world->IsSatisfied(error));
    EXPECT_EQ(error, 0.0);
}

// The plain form asks the active constraints in order and stops at the first that is not
// satisfied; a framework error raised by a loader is an answer of false.
TEST(WorldServices, IsSatisfiedStopsAtTheFirstActiveUnsatisfiedConstraint) {
    struct Row {
        const char* label;
        std::vector<int> states; // 1 satisfied, 0 not, -1 inactive and not satisfied, 2 raises
        bool answer;
        Calls calls;
    };
    const Row rows[] = {
        {"all satisfied", {1, 1}, true, {"C0 IsSatisfied", "C1 IsSatisfied"}},
        {"an inactive unsatisfied one is not asked", {1, -1, 1}, true, {"C0 IsSatisfied", "C2 IsSatisfied"}},
        {"the first unsatisfied ends the walk", {1, 0, 1}, false, {"C0 IsSatisfied", "C1 IsSatisfied"}},
        {"a framework error", {2, 1}, false, {"C0 IsSatisfied"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        World w;
        int index = 0;
        for (int state : row.states) {
            const std::u16string name = u"C" + std::u16string(1, static_cast<char16_t>(u'0' + index++));
            auto* loader = w.constraint(name, state != -1, true);
            loader->satisfied = state == 1 || state == 2;
            loader->raise = state == 2;
        }
        w.log->clear();
        ReportCapture reports;
        EXPECT_EQ(w.world->IsSatisfied(), row.answer);
        EXPECT_EQ(w.log->calls, row.calls);
        EXPECT_EQ(reports.count(), 0);
    }
}

// A body counts when it carries a shape: it then needs a mass other than 0 (-0.0 is 0; NaN and
// 1e-300 pass). A planar body is judged by its spatial shapes and its spatial mass.
TEST(WorldServices, IsWeightedOverShapesAndMasses) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    enum class Shapes { None, Spatial, Planar };
    struct Body {
        double mass;
        Shapes shapes;
        bool planar = false;
        double planarMass = 1.0;
    };
    struct Row {
        const char* label;
        std::vector<Body> bodies;
        bool answer;
    };
    const Row rows[] = {
        {"mass 0 with a shape", {{0.0, Shapes::Spatial}}, false},
        {"mass -0.0 with a shape", {{-0.0, Shapes::Spatial}}, false},
        {"mass 1e-300 with a shape", {{1e-300, Shapes::Spatial}}, true},
        {"mass NaN with a shape", {{NaN, Shapes::Spatial}}, true},
        {"mass 0 without a shape", {{0.0, Shapes::None}}, true},
        {"mass -0.0 without a shape", {{-0.0, Shapes::None}}, true},
        {"one weightless body among weighted ones",
         {{2.0, Shapes::Spatial}, {0.0, Shapes::Spatial}, {3.0, Shapes::Spatial}},
         false},
        {"planar: a planar shape only, spatial mass 0", {{0.0, Shapes::Planar, true}}, true},
        {"planar: a spatial shape, spatial mass 0", {{0.0, Shapes::Spatial, true, 4.0}}, false},
        {"planar: a spatial shape, planar mass 0", {{4.0, Shapes::Spatial, true, 0.0}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        World w;
        for (const Body& wanted : row.bodies) {
            QELSharedHandle<ZEBTQBody> body;
            if (wanted.planar) {
                auto planar = w.planarBody(u"P", false);
                planar->SetMass(wanted.planarMass);
                if (wanted.shapes == Shapes::Planar) {
                    auto shape = w.keep<ZEBTQTestShape2D, ZEBTQShape>(ZEBTQTestShape2D::create(u"Outline"));
                    planar->LinkToShape(shape);
                    shape->LinkToBody(planar);
                }
                body = planar;
            } else {
                body = w.body(u"B", false, false);
            }
            body->SetMass(wanted.mass);
            if (wanted.shapes == Shapes::Spatial) {
                auto shape = w.keep<ZEBTQTestShape, ZEBTQShape>(ZEBTQTestShape::create(u"Hull"));
                body->LinkToShape(shape);
                shape->LinkToBody(body);
            }
        }
        ReportCapture reports;
        EXPECT_EQ(w.world->IsWeighted(), row.answer);
        EXPECT_EQ(reports.count(), 0);
    }
}

} // namespace
