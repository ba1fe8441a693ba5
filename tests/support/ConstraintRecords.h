// Solver parameter records for constraint tests.
#pragma once

#include "ZEBTQEntities/ZEBTQConstraint.h"
#include "ZEBTQEntities/ZEBTQConstraintParameter.h"

#include <memory>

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

} // namespace zebtq_test
