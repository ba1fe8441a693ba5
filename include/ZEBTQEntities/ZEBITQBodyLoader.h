// The host's solver side of a body.
#pragma once

#include "Mathematics/ZEBMathAxis.h"
#include "Mathematics/ZEBMathLine.h"
#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathTransformation.h"
#include "Mathematics/ZEBMathVector.h"
#include "ObjectModel/QELSharedHandle.h"
#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBITQEntityLoader.h"
#include "ZEBTQEntities/ZEBTQExport.h"

#include <cstdint>

class ZEBTQBody;

// Implemented by the host: the solver side of a body. The library calls only these operations.
class ZEBTQ_API ZEBITQBodyLoader : public virtual ZEBITQEntityLoader {
public:
    // Where the solver computes velocities and accelerations; the values are the host's.
    enum PointWhereToComputeVelAndAcc : std::int32_t { Unspecified = 0 };

    // The body moved by `delta` (new placement = delta x old placement).
    virtual HRESULT ApplyTransfo(const ZEBMathTransformation& delta) = 0;
    virtual HRESULT SetVelocity(const ZEBMathVector& linear, const ZEBMathVector& angular) = 0;
    // Refresh the given vectors in place.
    virtual HRESULT GetVelocity(ZEBMathVector& linear, ZEBMathVector& angular, ZEBMathPoint& point) = 0;
    virtual HRESULT GetAcceleration(ZEBMathVector& linear, ZEBMathVector& angular, ZEBMathPoint& point) = 0;
    virtual HRESULT Fix() = 0;
    virtual HRESULT Unfix() = 0;
    virtual HRESULT
    GetVelocityAndAcceleration(ZEBMathVector& linearVelocity, ZEBMathVector& angularVelocity,
                               ZEBMathVector& linearAcceleration, ZEBMathVector& angularAcceleration,
                               ZEBMathPoint& point, unsigned char& flag, ZEBMathLine& line,
                               PointWhereToComputeVelAndAcc where, const ZEBMathPoint* pointIn,
                               QELSharedHandle<ZEBTQBody> referenceBody, const ZEBMathAxis* axis) = 0;
};
