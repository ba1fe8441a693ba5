// Constraints for tests: solver parameter records, and a constraint's links made on both sides.
#pragma once

#include "ZEBTQEntities/ZEBTQConstraint.h"
#include "ZEBTQEntities/ZEBTQConstraintParameter.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"
#include "ZEBTQEntities/ZEBTQJoint.h"
#include "ZEBTQEntities/ZEBTQSensor.h"
#include "ZEBTQEntities/ZEBTQVariable.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zebtq_test {

// A record holding the given values, initialised or not.
inline std::unique_ptr<ZEBTQConstraintParameter> makeRecord(int type1, int type2, unsigned int tag1,
                                                            unsigned int tag2, unsigned int tag3, double c,
                                                            bool initialized) {
    auto record = std::make_unique<ZEBTQConstraintParameter>();
    const int types[2] = {type1, type2};
    const unsigned int tags[3] = {tag1, tag2, tag3};
    const double params[3] = {c, -c, 2 * c};
    record->SetTypes(types);
    record->SetTags(tags);
    record->SetParams(params);
    record->SetInitialized(initialized);
    return record;
}

// Three records given to the constraint, of which only the second is initialised (so all three are
// written); the third has the tag 4294967295.
inline void addSampleRecords(ZEBTQConstraint& constraint) {
    constraint.AddConstraintParameter(makeRecord(1, 0, 3, 0, 0, 0.5, false).release());
    constraint.AddConstraintParameter(makeRecord(-2, 7, 1, 2, 3, 0.25, true).release());
    constraint.AddConstraintParameter(makeRecord(0, 5, 4294967295u, 0, 9, 1.5, false).release());
}

// Links the constraint with its joint, geometries and variables on both sides, and to its sensors
// (whose side only a constraint sensor has).
inline void linkConstraint(const QELSharedHandle<ZEBTQConstraint>& constraint,
                           const QELSharedHandle<ZEBTQJoint>& joint,
                           std::initializer_list<QELSharedHandle<ZEBTQGeometry>> geometries,
                           std::initializer_list<QELSharedHandle<ZEBTQVariable>> variables,
                           std::initializer_list<QELSharedHandle<ZEBTQSensor>> sensors = {}) {
    if (joint) {
        constraint->SetJoint(joint);
        joint->AddConstraint(constraint);
    }
    for (const auto& geometry : geometries) {
        constraint->LinkToGeometry(geometry);
        geometry->LinkToConstraint(constraint);
    }
    for (const auto& variable : variables) {
        constraint->LinkToVariable(variable);
        variable->LinkToConstraint(constraint);
    }
    for (const auto& sensor : sensors)
        constraint->LinkToSensor(sensor);
}

// The entries of one of an entity's lists, through its count and its indexed getter.
template <class T, class E, class Count, class Get>
std::vector<QELSharedHandle<T>> entries(const E& entity, Count count, Get get) {
    std::vector<QELSharedHandle<T>> out(static_cast<std::size_t>(std::invoke(count, entity)));
    for (std::size_t i = 0; i < out.size(); ++i)
        std::invoke(get, entity, static_cast<int>(i), out[i]);
    return out;
}

} // namespace zebtq_test
