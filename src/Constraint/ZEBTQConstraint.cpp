/*
 * Keeps what the constraint kinds share: links to a joint, geometries, variables and sensors, and
 * a list of parameter records. The description below drives writing, reading and orphaning, and
 * the public link methods use the same role objects, so both work on the same lists. Links are
 * handles, but the records are raw pointers owned by the constraint: copying duplicates them and
 * the destructor frees them. Questions about the constraint's present state are passed to its
 * loader, because nothing is computed here.
 */
#include "ZEBTQEntities/ZEBTQConstraint.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "System/ZEBError.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"
#include "ZEBTQEntities/ZEBTQJoint.h"
#include "ZEBTQEntities/ZEBTQSensor.h"
#include "ZEBTQEntities/ZEBTQVariable.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>

ZEBTQ_DEFINE_CLASS(ZEBTQConstraint, ZEBTQEntity, "7F1E045F-4F56-4db2-9392-3DA8A5FC2990", ZEBTQ_ORPHAN_LINKS)

// The constraint part: the entity part, "Geometries", "Joint", "Variables", "Sensors" and
// "ConstraintParameters", written into the element of the constraint's kind. Orphaning asks the
// joint, then the geometries, then (going on from the geometries' answer) the variables, then the
// sensors. A sensor does not point back; the others do.
template <> struct ZEBTQKind<ZEBTQConstraint> {
    using C = ZEBTQConstraint;
    using Base = ZEBTQEntity;
    using Form = ZEBTQElementForm;

    static constexpr auto joint =
        ZEBTQSingleRole(&C::m_joint, {"joint", "constraints", nullptr, u"Joint"}, &C::SetJoint,
                        &ZEBTQJoint::RemoveConstraint, ZEBTQUnlink::Ask);
    static constexpr auto geometries = ZEBTQListRole(
        &C::m_geometries, {"geometries", "constraints", u"Geometries", u"Geometry"}, &C::LinkToGeometry,
        &ZEBTQGeometry::RemoveConstraint, ZEBTQUnlink::Ask, ZEBTQHold::Holds);
    static constexpr auto variables = ZEBTQListRole(
        &C::m_variables, {"variables", "constraints", u"Variables", u"Variable"}, &C::LinkToVariable,
        &ZEBTQVariable::RemoveConstraint, ZEBTQUnlink::AskOnward, ZEBTQHold::Holds);
    static constexpr auto sensors =
        ZEBTQListRole(&C::m_sensors, {"sensors", nullptr, u"Sensors", u"Sensor"}, &C::LinkToSensor,
                      &ZEBTQSensor::RemoveConstraint, ZEBTQUnlink::Ask, ZEBTQHold::Holds);

    // Every record, each adding its own "ConstraintParameter" element, but only when one of them is
    // initialised. A null entry, or a record that fails, is reported and the next one follows.
    static ZEBTQStep WriteParameters(const C& c, ZEBTQSerializer* element) {
        // The null test is needed because AddConstraintParameter accepts null entries. With three
        // records of which one is initialised, all three are written; with none initialised, not
        // even the list element is added.
        const bool any =
            std::any_of(c.m_parameters.begin(), c.m_parameters.end(),
                        [](const ZEBTQConstraintParameter* r) { return r && r->IsInitialized(); });
        if (!any)
            return ZEBTQStep::Done;
        ZEBTQSerializer* list = ZEBTQAddReferenceList(element, u"ConstraintParameters");
        // A null list ends the loop before its first turn, and the answer is still Done.
        for (std::size_t i = 0; list && i < c.m_parameters.size(); ++i)
            if (!c.m_parameters[i] || FAILED(c.m_parameters[i]->Serialize(list)))
                ZEBTQ_REPORT();
        return ZEBTQStep::Done;
    }
    // A new record for each "ConstraintParameter" child, appended even when its reading fails
    // (reported).
    static ZEBTQStep ReadParameters(C& c, const ZEBTQDeserializer* element, const ZEBTQIdentifierMap& map) {
        for (const ZEBTQDeserializer* child :
             ZEBTQReferenceRun(element, u"ConstraintParameters", u"ConstraintParameter")) {
            auto record = std::make_unique<ZEBTQConstraintParameter>();
            // Deserialize marks a record as initialised before it reads the groups, so a record
            // that fails partway still counts as initialised when the constraint is next written.
            if (FAILED(record->Deserialize(child, map)))
                ZEBTQ_REPORT();
            // The record is released only once the list holds it. If growing the list throws, the
            // unique_ptr still frees the record; releasing first would leak it.
            c.AddConstraintParameter(record.get());
            record.release();
        }
        return ZEBTQStep::Done;
    }
    static constexpr auto parameters =
        ZEBTQHookRow(u"ConstraintParameters", &WriteParameters, &ReadParameters, ZEBTQQuiet);

    // This order is that of the written elements, with the geometries ahead of the joint. The
    // roles tuple puts the joint first because it sets the order of orphaning, so the two must not
    // be aligned with each other.
    static constexpr auto rows = std::tuple{geometries, joint, variables, sensors, parameters};
    static constexpr auto roles = std::tuple{joint, geometries, variables, sensors};

    // A copy owns copies of the records, null and repeated entries kept as they stand.
    static void copy(C& copy, const C& source) {
        // Maps each source record to its copy, so that a repeated pointer leads to one shared
        // copy. A source list of A, null, A becomes A', null, A', with both A' entries the same
        // record.
        std::unordered_map<const ZEBTQConstraintParameter*, ZEBTQConstraintParameter*> copies;
        // With the room reserved, the additions below need no reallocation, so none of them can
        // fail halfway for lack of memory.
        copy.m_parameters.reserve(copy.m_parameters.size() + source.m_parameters.size());
        for (const ZEBTQConstraintParameter* record : source.m_parameters) {
            // The lookup inserts a null pointer for a record not met before, which is what marks
            // it as still to be copied. The null key keeps its null value, so null entries take
            // the else branch and are listed as null.
            ZEBTQConstraintParameter*& made = copies[record];
            if (record && !made) {
                auto fresh = std::make_unique<ZEBTQConstraintParameter>(*record);
                copy.m_parameters.push_back(fresh.get());
                made = fresh.release();
            } else {
                copy.m_parameters.push_back(made);
            }
        }
    }
};
ZEBTQ_REGISTER_ROLES(ZEBTQConstraint)

namespace {
using ConstraintKind = ZEBTQKind<ZEBTQConstraint>;
}

ZEBTQConstraint::ZEBTQConstraint() = default;
// Neither links nor records are taken over here; the records are duplicated by the description's
// copy function.
ZEBTQConstraint::ZEBTQConstraint(const ZEBTQConstraint&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQConstraint::~ZEBTQConstraint() {
    // A record given more than once is listed more than once; each is freed once. Sorting the list
    // in place brings the repeats together without allocating.
    std::sort(m_parameters.begin(), m_parameters.end(), std::less<>());
    const auto distinct = std::unique(m_parameters.begin(), m_parameters.end());
    // For a list of A, null, A this leaves one A and one null to delete, and deleting null does
    // nothing. The entries past `distinct` must not be touched, as they may repeat pointers
    // already freed.
    for (auto record = m_parameters.begin(); record != distinct; ++record)
        delete *record;
}

ZEBTQ_DEFINE_LOADER(ZEBTQConstraint, ZEBITQConstraintLoader)

HRESULT ZEBTQConstraint::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQConstraint::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

HRESULT ZEBTQConstraint::SetJoint(const QELSharedHandle<ZEBTQJoint>& joint) {
    // Null is accepted and clears the link. The joint is not told of the change here.
    m_joint = joint;
    return S_OK;
}

HRESULT ZEBTQConstraint::GetJoint(QELSharedHandle<ZEBTQJoint>& joint) const {
    return ZEBTQReadLink(m_joint, joint);
}

HRESULT ZEBTQConstraint::LinkToGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry) {
    return ConstraintKind::geometries.Add(*this, geometry);
}
HRESULT ZEBTQConstraint::GetLinkedGeometry(int index, QELSharedHandle<ZEBTQGeometry>& geometry) const {
    return ConstraintKind::geometries.Get(*this, index, geometry);
}
int ZEBTQConstraint::GetLinkedGeometryCount() const {
    return ConstraintKind::geometries.Count(*this);
}

HRESULT ZEBTQConstraint::LinkToVariable(const QELSharedHandle<ZEBTQVariable>& variable) {
    return ConstraintKind::variables.Add(*this, variable);
}
HRESULT ZEBTQConstraint::GetLinkedVariable(int index, QELSharedHandle<ZEBTQVariable>& variable) const {
    return ConstraintKind::variables.Get(*this, index, variable);
}
int ZEBTQConstraint::GetLinkedVariableCount() const {
    return ConstraintKind::variables.Count(*this);
}

HRESULT ZEBTQConstraint::LinkToSensor(const QELSharedHandle<ZEBTQSensor>& sensor) {
    return ConstraintKind::sensors.Add(*this, sensor);
}
HRESULT ZEBTQConstraint::GetLinkedSensor(int index, QELSharedHandle<ZEBTQSensor>& sensor) const {
    return ConstraintKind::sensors.Get(*this, index, sensor);
}
int ZEBTQConstraint::GetLinkedSensorCount() const {
    return ConstraintKind::sensors.Count(*this);
}

HRESULT ZEBTQConstraint::AddConstraintParameter(ZEBTQConstraintParameter* record) {
    // The constraint takes ownership and later uses delete, so the record must come from new and
    // must not be freed by the caller or given to a second constraint. Null and repeated pointers
    // are accepted, and the other methods allow for them.
    m_parameters.push_back(record);
    return S_OK;
}
HRESULT ZEBTQConstraint::GetConstraintParameter(int index, ZEBTQConstraintParameter*& record) const {
    // A bad index leaves `record` as it was: with two entries, 0 and 1 are accepted while -1 and 2
    // fail. An accepted index can still hand out null, and the record stays the constraint's.
    if (index < 0 || static_cast<std::size_t>(index) >= m_parameters.size())
        return E_FAIL;
    record = m_parameters[static_cast<std::size_t>(index)];
    return S_OK;
}
int ZEBTQConstraint::GetConstraintParameterCount() const {
    // Null and repeated entries count too, so A, null, A gives 3.
    return static_cast<int>(m_parameters.size());
}

namespace {
// Calls `ask` on the constraint's loader and answers what it answers; `none` when there is no
// loader, and `failed` (reported) when the loader cannot be fetched.
template <class R, class Ask> R AskLoader(const ZEBTQConstraint& constraint, R none, R failed, Ask ask) {
    // Starting from null lets a fetch that succeeds without a loader be told apart from one that
    // fails.
    ZEBITQConstraintLoader* loader = nullptr;
    if (FAILED(constraint.GetLoader(loader))) {
        ZEBTQ_REPORT();
        return failed;
    }
    return loader ? ask(*loader) : none;
}
} // namespace

bool ZEBTQConstraint::IsSatisfied(double& error) const {
    // False has three possible causes: the loader says so, there is no loader, or it could not be
    // fetched. In the last two `error` is not written, so it should be set before the call.
    return AskLoader(*this, false, false,
                     [&](ZEBITQConstraintLoader& loader) { return loader.IsSatisfied(error); });
}

bool ZEBTQConstraint::IsSatisfied() const {
    return AskLoader(*this, false, false, [](ZEBITQConstraintLoader& loader) {
        // This stays the answer if Run returns without the loader having given one. Unlike the
        // overload with `error`, the question is asked inside a context.
        bool satisfied = false;
        ZEBXHContext context;
        context.Run([&] { satisfied = loader.IsSatisfied(); });
        return satisfied;
    });
}

HRESULT ZEBTQConstraint::CurrentValue(int index, double& value1, double& value2) const {
    // E_FAIL serves both for no loader and for a failed fetch, but only the failed fetch is
    // reported; the values are left unwritten in either case.
    return AskLoader(*this, E_FAIL, E_FAIL, [&](ZEBITQConstraintLoader& loader) {
        return loader.CurrentValue(index, value1, value2);
    });
}

HRESULT ZEBTQConstraint::CurrentValue(double& value) const {
    return AskLoader(*this, E_FAIL, E_FAIL,
                     [&](ZEBITQConstraintLoader& loader) { return loader.CurrentValue(value); });
}

HRESULT ZEBTQConstraint::CurrentOptions(ZEBTQOptionsOrientation& options) const {
    return AskLoader(*this, E_FAIL, E_FAIL,
                     [&](ZEBITQConstraintLoader& loader) { return loader.CurrentOptions(options); });
}

HRESULT ZEBTQConstraint::RemoveGeometry(const QELSharedHandle<ZEBTQGeometry>& geometry) {
    return ConstraintKind::geometries.Remove(*this, geometry);
}
HRESULT ZEBTQConstraint::RemoveVariable(const QELSharedHandle<ZEBTQVariable>& variable) {
    return ConstraintKind::variables.Remove(*this, variable);
}
HRESULT ZEBTQConstraint::RemoveSensor(const QELSharedHandle<ZEBTQSensor>& sensor) {
    return ConstraintKind::sensors.Remove(*this, sensor);
}
HRESULT ZEBTQConstraint::RemoveJoint(const QELSharedHandle<ZEBTQJoint>& joint) {
    // The joint is a single handle, so it is dropped directly instead of through a list role.
    return ZEBTQDropLink(m_joint, joint);
}

HRESULT ZEBTQConstraint::RemoveParent() {
    // The parameter records are not among the roles, so orphaning does not involve them.
    return ZEBTQAskPartnersToDrop(*this, ConstraintKind::roles);
}

void ZEBTQConstraint::ClearContainers() {
    // The records are outside this tuple as well; they stay listed until the destructor frees
    // them.
    ZEBTQClearUnlinkedLists(*this, ConstraintKind::roles);
}

ZEBTQ_DEFINE_COPY(ZEBTQConstraint)
