// The host's side of a planar joint.
#pragma once

#include "ZEBTQEntities/ZEBTQExport.h"
#include "ZEBTQEntities/ZEBTQJoint.h"

// Implemented by the host: the solver side of a planar joint. The joint loader is its second
// virtual base, after the entity loader.
class ZEBTQ_API ZEBITQJoint2DLoader : public virtual ZEBITQEntityLoader, public virtual ZEBITQJointLoader {};
