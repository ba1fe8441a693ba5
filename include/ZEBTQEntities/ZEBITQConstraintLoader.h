// The host's solver side of a constraint.
#pragma once

#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBITQEntityLoader.h"
#include "ZEBTQEntities/ZEBTQExport.h"
#include "ZEBTQEntities/ZEBTQOptionsOrientation.h"

// Implemented by the host: the solver side of a constraint. The library asks it whether the
// constraint is satisfied, for its current value and options, and to refresh the constraint's
// solver parameters; it never calls the first operation.
class ZEBTQ_API ZEBITQConstraintLoader : public virtual ZEBITQEntityLoader {
public:
    // Kept for the host's own use; the library does not call it.
    virtual HRESULT Reserved() { return E_NOTIMPL; }
    // Whether the constraint is satisfied, with its error.
    virtual bool IsSatisfied(double& error) = 0;
    // Whether the constraint is satisfied. May raise a ZEBError, which the constraint turns into
    // false.
    virtual bool IsSatisfied() = 0;
    virtual HRESULT CurrentValue(int index, double& value1, double& value2) = 0;
    virtual HRESULT CurrentValue(double& value) = 0;
    // Refresh the constraint's solver parameters; the library ignores the result.
    virtual HRESULT UpdateConstraintParameters() = 0;
    virtual HRESULT CurrentOptions(ZEBTQOptionsOrientation& options) = 0;
};
