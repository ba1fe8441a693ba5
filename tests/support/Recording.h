// Recording host objects for tests: loaders that log the calls they receive and answer settable
// statuses, and host objects that count their references.
#pragma once

#include "System/ZEBBaseUnknown.h"
#include "System/ZEBError.h"
#include "ZEBTQEntities/ZEBITQConstraintLoader.h"
#include "ZEBTQEntities/ZEBITQEntityLoader.h"
#include "ZEBTQEntities/ZEBTQBody.h"
#include "ZEBTQEntities/ZEBTQBody2D.h"
#include "ZEBTQEntities/ZEBTQVariable.h"

#include <cstdio>

#include <memory>
#include <string>
#include <vector>

namespace zebtq_test {

// The calls that recording loaders received, in order, shared by every loader of a test.
struct CallLog {
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
    void clear() { calls.clear(); }
};

// An entity loader that logs "Activate" and "Deactivate", answers the statuses set on it, and
// records its own destruction in `destroyed` when given one.
class RecordingEntityLoader : public virtual ZEBITQEntityLoader {
public:
    explicit RecordingEntityLoader(std::shared_ptr<CallLog> log = std::make_shared<CallLog>(),
                                   bool* destroyed = nullptr)
        : m_log(std::move(log)), m_destroyed(destroyed) {}
    ~RecordingEntityLoader() override {
        if (m_destroyed)
            *m_destroyed = true;
    }

    HRESULT Activate() override {
        m_log->add("Activate");
        return activateResult;
    }
    HRESULT Deactivate() override {
        m_log->add("Deactivate");
        return deactivateResult;
    }

    HRESULT activateResult = 0;
    HRESULT deactivateResult = 0;
    const std::shared_ptr<CallLog>& log() const { return m_log; }

protected:
    std::shared_ptr<CallLog> m_log;

private:
    bool* m_destroyed;
};

// A host object whose live instances are counted, so that tests can check that every reference
// the library took was given back.
class CountingUnknown : public ZEBBaseUnknown {
public:
    CountingUnknown() { ++liveCount(); }
    static int& liveCount() {
        static int count = 0;
        return count;
    }

protected:
    ~CountingUnknown() override { --liveCount(); }
};

// A body loader that logs each call with its arguments (transformations as their 12
// coefficients) and answers settable statuses. The body-loader interface is a virtual base, so that
// a planar loader shares it.
class RecordingBodyLoader : public RecordingEntityLoader, public virtual ZEBITQBodyLoader {
public:
    using RecordingEntityLoader::RecordingEntityLoader;
    HRESULT ApplyTransfo(const ZEBMathTransformation& delta) override {
        m_log->add("ApplyTransfo " + text(delta));
        return applyResult;
    }
    HRESULT SetVelocity(const ZEBMathVector&, const ZEBMathVector&) override {
        m_log->add("SetVelocity");
        return setVelocityResult;
    }
    HRESULT GetVelocity(ZEBMathVector& linear, ZEBMathVector& angular, ZEBMathPoint&) override {
        m_log->add("GetVelocity");
        linear = refreshedLinear;
        angular = refreshedAngular;
        return getResult;
    }
    HRESULT GetAcceleration(ZEBMathVector& linear, ZEBMathVector& angular, ZEBMathPoint&) override {
        m_log->add("GetAcceleration");
        linear = refreshedLinear;
        angular = refreshedAngular;
        return getResult;
    }
    HRESULT Fix() override {
        m_log->add("Fix");
        return S_OK;
    }
    HRESULT Unfix() override {
        m_log->add("Unfix");
        return unfixResult;
    }
    HRESULT GetVelocityAndAcceleration(ZEBMathVector& lv, ZEBMathVector& av, ZEBMathVector& la,
                                       ZEBMathVector& aa, ZEBMathPoint&, unsigned char& flag, ZEBMathLine&,
                                       PointWhereToComputeVelAndAcc, const ZEBMathPoint*,
                                       QELSharedHandle<ZEBTQBody>, const ZEBMathAxis*) override {
        m_log->add("GetVelocityAndAcceleration");
        lv = av = la = aa = refreshedLinear;
        flag = 7;
        return getResult;
    }

    static std::string text(const ZEBMathTransformation& t) {
        double coef[12];
        t.GetCoef(coef);
        std::string out;
        for (double c : coef)
            out += (out.empty() ? "" : ",") + std::to_string(static_cast<long long>(c));
        return out;
    }

    HRESULT applyResult = S_OK, setVelocityResult = S_OK, getResult = S_OK, unfixResult = S_OK;
    ZEBMathVector refreshedLinear{1, 2, 3}, refreshedAngular{4, 5, 6};
};

// A planar body loader: the body loader's calls, logged and answered as there (Unfix among them),
// and the planar ones, logged likewise (planar transformations as their 6 coefficients).
class RecordingBody2DLoader : public RecordingBodyLoader, public ZEBITQBody2DLoader {
public:
    using RecordingBodyLoader::GetAcceleration;
    using RecordingBodyLoader::GetVelocity;
    using RecordingBodyLoader::GetVelocityAndAcceleration;
    using RecordingBodyLoader::RecordingBodyLoader;
    using RecordingBodyLoader::SetVelocity;
    using RecordingBodyLoader::text;

    HRESULT ApplyTransfo2D(const ZEBMathTransformation2D& delta) override {
        m_log->add("ApplyTransfo2D " + text(delta));
        return applyResult;
    }
    HRESULT SetVelocity(const ZEBMathVector2D&, const double&) override {
        m_log->add("SetVelocity2D");
        return setVelocityResult;
    }
    HRESULT GetVelocity(ZEBMathVector2D& linear, double& angular, ZEBMathPoint2D&) override {
        m_log->add("GetVelocity2D");
        linear = refreshedLinear2D;
        angular = refreshedAngular2D;
        return getResult;
    }
    HRESULT GetAcceleration(ZEBMathVector2D& linear, double& angular, ZEBMathPoint2D&) override {
        m_log->add("GetAcceleration2D");
        linear = refreshedLinear2D;
        angular = refreshedAngular2D;
        return getResult;
    }
    HRESULT GetVelocityAndAcceleration(ZEBMathVector2D& lv, double& av, ZEBMathVector2D& la, double& aa,
                                       ZEBMathPoint2D&, unsigned char& flag, ZEBMathPoint2D&,
                                       PointWhereToComputeVelAndAcc, const ZEBMathPoint2D*,
                                       QELSharedHandle<ZEBTQBody2D>, const ZEBMathAxis2D*) override {
        m_log->add("GetVelocityAndAcceleration2D");
        lv = la = refreshedLinear2D;
        av = aa = refreshedAngular2D;
        flag = 7;
        return getResult;
    }
    HRESULT Fix2D() override { return record("Fix2D"); }
    HRESULT Unfix2D() override { return record("Unfix2D"); }
    HRESULT Fix3D() override { return record("Fix3D"); }
    HRESULT Unfix3D() override { return record("Unfix3D"); }
    HRESULT ActivateVelocityAndAccelerationComputationForKIN() override { return record("ActivateForKIN"); }

    static std::string text(const ZEBMathTransformation2D& t) {
        double coef[6];
        t.GetCoef(coef);
        std::string out;
        for (double c : coef)
            out += (out.empty() ? "" : ",") + std::to_string(static_cast<long long>(c));
        return out;
    }

    ZEBMathVector2D refreshedLinear2D{1, 2};
    double refreshedAngular2D = 3;

private:
    HRESULT record(const char* call) {
        m_log->add(call);
        return S_OK;
    }
};

// A variable loader that logs "SetValue v", "SetMinValue v", "SetMaxValue v", "Fix", "Unfix".
class RecordingVariableLoader : public RecordingEntityLoader, public ZEBITQVariableLoader {
public:
    using RecordingEntityLoader::RecordingEntityLoader;
    HRESULT SetValue(double v) override { return record("SetValue", v); }
    HRESULT SetMinValue(double v) override { return record("SetMinValue", v); }
    HRESULT SetMaxValue(double v) override { return record("SetMaxValue", v); }
    HRESULT Fix() override {
        m_log->add("Fix");
        return S_OK;
    }
    HRESULT Unfix() override {
        m_log->add("Unfix");
        return S_OK;
    }
    HRESULT setResult = S_OK;

private:
    HRESULT record(const char* name, double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %g", name, v);
        m_log->add(text);
        return setResult;
    }
};

// A constraint loader that logs "IsSatisfied e", "IsSatisfied", "CurrentValue i", "CurrentValue",
// "UpdateConstraintParameters" and "CurrentOptions", and answers what is set on it: `satisfied`
// and `error` for the satisfaction queries (the error is written only when `writesError`),
// `value1`/`value2` and `statusResult` for the value and options queries. `raise` makes
// IsSatisfied() throw a framework error (ZEBError) instead of answering.
class RecordingConstraintLoader : public RecordingEntityLoader, public ZEBITQConstraintLoader {
public:
    using RecordingEntityLoader::RecordingEntityLoader;
    bool IsSatisfied(double& e) override {
        char text[64];
        std::snprintf(text, sizeof text, "IsSatisfied %g", e);
        m_log->add(text);
        if (writesError)
            e = error;
        return satisfied;
    }
    bool IsSatisfied() override {
        m_log->add("IsSatisfied");
        if (raise)
            throw ZEBError("the solver cannot answer");
        return satisfied;
    }
    HRESULT CurrentValue(int index, double& v1, double& v2) override {
        m_log->add("CurrentValue " + std::to_string(index));
        v1 = value1;
        v2 = value2;
        return statusResult;
    }
    HRESULT CurrentValue(double& v) override {
        m_log->add("CurrentValue");
        v = value1;
        return statusResult;
    }
    HRESULT UpdateConstraintParameters() override {
        m_log->add("UpdateConstraintParameters");
        return statusResult;
    }
    HRESULT CurrentOptions(ZEBTQOptionsOrientation& options) override {
        m_log->add("CurrentOptions");
        options.orientation = 1;
        return statusResult;
    }

    bool satisfied = true;
    bool writesError = true;
    double error = 0.0;
    double value1 = 0.0;
    double value2 = 0.0;
    HRESULT statusResult = S_OK;
    bool raise = false;
};

} // namespace zebtq_test
