// The host's solver side of a variable.
#pragma once

#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBITQEntityLoader.h"
#include "ZEBTQEntities/ZEBTQExport.h"

// Implemented by the host: the solver side of a variable. The variable pushes its value and bounds
// to it; the world's services fix and unfix controlled variables through it.
class ZEBTQ_API ZEBITQVariableLoader : public virtual ZEBITQEntityLoader {
public:
    virtual HRESULT SetValue(double value) = 0;
    virtual HRESULT SetMinValue(double minimum) = 0;
    virtual HRESULT SetMaxValue(double maximum) = 0;
    virtual HRESULT Fix() = 0;
    virtual HRESULT Unfix() = 0;
};
