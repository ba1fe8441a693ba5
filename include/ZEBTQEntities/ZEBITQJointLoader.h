// The host's solver side of a joint.
#pragma once

#include "Mathematics/ZEBMathAxis.h"
#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBITQEntityLoader.h"
#include "ZEBTQEntities/ZEBTQEnumerations.h"
#include "ZEBTQEntities/ZEBTQExport.h"

#include <vector>

// Implemented by the host: the solver side of a joint. The library asks it for the joint's frames
// and for the joint's type as the solver sees it.
class ZEBTQ_API ZEBITQJointLoader : public virtual ZEBITQEntityLoader {
public:
    // Appends the joint's frames in world coordinates, frame i belonging to the joint's linked body i.
    virtual HRESULT GetFrames(std::vector<ZEBMathAxis>& frames) = 0;
    // The joint's type as the solver sees it.
    virtual HRESULT GetSolverEquivalentJointType(ZEBTQSolverEquivalentJointType::Enum& type) = 0;
};
