// The world's bulk services: one walk over one registry each.
#include "ZEBTQEntities/ZEBTQWorld.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "World/ZEBTQWorldKinds.h"

#include <type_traits>

namespace {

// What a walk does with an index whose fetch fails or gives no entity.
enum class BadEntry { Reported, PassedOver };
// Which fetch statuses count as a failure: the negative ones, or every status but S_OK.
enum class FetchFails { WhenNegative, UnlessOk };

// Walks the registry of T by the count taken once and the index, working on each entity through a
// handle of its own (lock mode 2), so that an entity that a step drops from its registry lives
// through that step. An index that the registry no longer holds (a step removed entities) is a bad
// entry like any other. `visit` answers nothing, or false to end the walk; the result is false when
// it did.
template <class T, class Visit>
bool walkRegistry(const ZEBTQWorld& world, BadEntry bad, FetchFails fails, Visit&& visit) {
    const int count = world.Count<T>();
    for (int index = 0; index < count; ++index) {
        QELSharedHandle<T> entity;
        const HRESULT fetched = world.Get<T>(index, entity);
        const bool failed = fails == FetchFails::UnlessOk ? fetched != S_OK : FAILED(fetched);
        if (failed || !entity) {
            if (bad == BadEntry::Reported)
                ZEBTQ_REPORT();
            continue;
        }
        const QELSharedHandle<T> held(entity, 2);
        if constexpr (std::is_void_v<decltype(visit(*held))>)
            visit(*held);
        else if (!visit(*held))
            return false;
    }
    return true;
}

// Makes `call` on the entity's loader of the kind's interface when it has one (what the loader
// answers is the host's business). A loader that cannot be fetched is reported when `reportFailure`.
template <class Loader, class Entity>
void callLoader(const Entity& entity, HRESULT (Loader::*call)(), bool reportFailure) {
    Loader* loader = nullptr;
    if (FAILED(entity.GetLoader(loader))) {
        if (reportFailure)
            ZEBTQ_REPORT();
        return;
    }
    if (loader)
        (loader->*call)();
}

void callControlledVariables(const ZEBTQWorld& world, HRESULT (ZEBITQVariableLoader::*call)()) {
    walkRegistry<ZEBTQVariable>(
        world, BadEntry::Reported, FetchFails::WhenNegative, [&](ZEBTQVariable& variable) {
            if (variable.GetType() == ZEBTQVariableType::Controlled && variable.HasValue())
                callLoader(variable, call, false);
        });
}

void callFreeBodies(const ZEBTQWorld& world, HRESULT (ZEBITQBodyLoader::*call)()) {
    walkRegistry<ZEBTQBody>(world, BadEntry::Reported, FetchFails::WhenNegative, [&](ZEBTQBody& body) {
        if (!body.IsFixed())
            callLoader(body, call, true);
    });
}

void callActiveSensors(const ZEBTQWorld& world, HRESULT (ZEBTQSensor::*call)()) {
    walkRegistry<ZEBTQSensor>(world, BadEntry::Reported, FetchFails::WhenNegative, [&](ZEBTQSensor& sensor) {
        if (sensor.IsActive() && FAILED((sensor.*call)()))
            ZEBTQ_REPORT();
    });
}

// Whether the body carries a shape: a non-null entry of its spatial shape list. Entries that cannot
// be fetched or are null are reported and passed over.
bool carriesShape(const ZEBTQBody& body) {
    const int count = body.GetLinkedShapeCount();
    for (int index = 0; index < count; ++index) {
        QELSharedHandle<ZEBTQShape> shape;
        if (FAILED(body.GetLinkedShape(index, shape))) {
            ZEBTQ_REPORT();
            continue;
        }
        if (!shape) {
            ZEBTQ_REPORT();
            continue;
        }
        return true;
    }
    return false;
}

} // namespace

HRESULT ZEBTQWorld::EmptyWorld() {
    ZEBTQWorldKinds::forEach([&]<class T>(ZEBTQKindTag<T>) { EmptyRegistry<T>(); });
    return S_OK;
}

HRESULT ZEBTQWorld::FixAllControlledVariables() {
    callControlledVariables(*this, &ZEBITQVariableLoader::Fix);
    return S_OK;
}

HRESULT ZEBTQWorld::UnfixAllControlledVariables() {
    callControlledVariables(*this, &ZEBITQVariableLoader::Unfix);
    return S_OK;
}

HRESULT ZEBTQWorld::FixAllFreeBodies() {
    callFreeBodies(*this, &ZEBITQBodyLoader::Fix);
    return S_OK;
}

HRESULT ZEBTQWorld::UnfixAllFreeBodies() {
    callFreeBodies(*this, &ZEBITQBodyLoader::Unfix);
    return S_OK;
}

HRESULT ZEBTQWorld::UpdateConstraintParameters() {
    walkRegistry<ZEBTQConstraint>(
        *this, BadEntry::Reported, FetchFails::WhenNegative, [](ZEBTQConstraint& constraint) {
            callLoader(constraint, &ZEBITQConstraintLoader::UpdateConstraintParameters, true);
        });
    return S_OK;
}

HRESULT ZEBTQWorld::UpdateSensors() {
    callActiveSensors(*this, &ZEBTQSensor::Update);
    return S_OK;
}

HRESULT ZEBTQWorld::ResetSensors() {
    callActiveSensors(*this, &ZEBTQSensor::Reset);
    return S_OK;
}

bool ZEBTQWorld::IsSatisfied() {
    return walkRegistry<ZEBTQConstraint>(
        *this, BadEntry::PassedOver, FetchFails::WhenNegative,
        [](ZEBTQConstraint& constraint) { return !constraint.IsActive() || constraint.IsSatisfied(); });
}

bool ZEBTQWorld::IsSatisfied(double& error) {
    error = 0.0;
    bool satisfied = true;
    walkRegistry<ZEBTQConstraint>(*this, BadEntry::PassedOver, FetchFails::WhenNegative,
                                  [&](ZEBTQConstraint& constraint) {
                                      // A constraint that leaves its error alone (no loader) counts as 0.
                                      double own = 0.0;
                                      const bool answer = constraint.IsSatisfied(own);
                                      if (own > error)
                                          error = own;
                                      if (!answer && constraint.IsActive())
                                          satisfied = false;
                                  });
    return satisfied;
}

bool ZEBTQWorld::IsWeighted() {
    return walkRegistry<ZEBTQBody>(*this, BadEntry::Reported, FetchFails::UnlessOk, [](ZEBTQBody& body) {
        if (!carriesShape(body))
            return true;
        double mass = 0.0;
        if (FAILED(body.GetMass(mass))) {
            ZEBTQ_REPORT();
            return true;
        }
        // -0.0 is 0 too; NaN is a mass like any other.
        return mass != 0.0;
    });
}
