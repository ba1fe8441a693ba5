// The host's side of a displacement sensor.
#pragma once

#include "ZEBTQEntities/ZEBITQSensorLoader.h"
#include "ZEBTQEntities/ZEBTQExport.h"

// Implemented by the host.
class ZEBTQ_API ZEBITQDisplacementSensorLoader : public virtual ZEBITQSensorLoader {};
