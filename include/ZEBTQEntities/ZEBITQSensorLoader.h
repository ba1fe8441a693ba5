// The host's side of a sensor.
#pragma once

#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBITQEntityLoader.h"
#include "ZEBTQEntities/ZEBTQExport.h"

// Implemented by the host: every sensor kind's loader interface offers it.
class ZEBTQ_API ZEBITQSensorLoader : public virtual ZEBITQEntityLoader {
public:
    // Refreshes the values that the sensor holds.
    virtual HRESULT Update() = 0;
};
