// The host's side of a planar displacement sensor.
#pragma once

#include "ZEBTQEntities/ZEBTQExport.h"
#include "ZEBTQEntities/ZEBTQSensor.h"

// Implemented by the host; Update of an active planar displacement sensor asks it to refresh.
class ZEBTQ_API ZEBITQDisplacementSensor2DLoader : public virtual ZEBITQSensorLoader {};
