// The host's solver side of a joint.
#pragma once

#include "ZEBTQEntities/ZEBITQEntityLoader.h"
#include "ZEBTQEntities/ZEBTQExport.h"

// Implemented by the host: the solver side of a joint.
class ZEBTQ_API ZEBITQJointLoader : public virtual ZEBITQEntityLoader {};
