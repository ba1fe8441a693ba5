// Concrete kinds made for tests, on the abstract bases whose concrete kinds the library does not
// have yet or whose concrete kinds carry data irrelevant to a test. Each is creatable and written as
// its name without the prefix ("TestGeometry", ...), holding only its bases' parts.
#pragma once

#include "support/Recording.h"

#include "ZEBTQEntities/ZEBTQConnector.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"
#include "ZEBTQEntities/ZEBTQJoint.h"
#include "ZEBTQEntities/ZEBTQJoint2D.h"
#include "ZEBTQEntities/ZEBTQSensor.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"
#include "ZEBTQEntities/ZEBTQShape.h"
#include "ZEBTQEntities/ZEBTQShape2D.h"

#include <functional>
#include <memory>

#define ZEBTQ_TEST_KIND(T, Base)                                                                             \
    class T : public Base {                                                                                  \
        ZEBTQ_DECLARE_CLASS(T, Base)                                                                         \
        ZEBTQ_DECLARE_CREATABLE(T)                                                                           \
    public:                                                                                                  \
        HRESULT Serialize(ZEBTQSerializer* node) const override;                                             \
        HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;          \
                                                                                                             \
    protected:                                                                                               \
        T() = default;                                                                                       \
        T(const T& other, QELDynamicObject::CopyMode mode) : Base(other, mode) {}                            \
    };

ZEBTQ_TEST_KIND(ZEBTQTestGeometry, ZEBTQGeometry)
ZEBTQ_TEST_KIND(ZEBTQTestShape, ZEBTQShape)
ZEBTQ_TEST_KIND(ZEBTQTestConstraint, ZEBTQConstraint)
ZEBTQ_TEST_KIND(ZEBTQTestJoint, ZEBTQJoint)
ZEBTQ_TEST_KIND(ZEBTQTestConnector, ZEBTQConnector)
ZEBTQ_TEST_KIND(ZEBTQTestShape2D, ZEBTQShape2D)
ZEBTQ_TEST_KIND(ZEBTQTestJoint2D, ZEBTQJoint2D)

#undef ZEBTQ_TEST_KIND

// A sensor whose Update and Reset log "<name> Update" and "<name> Reset" into `log` (when one is
// set) and answer `updateResult` and `resetResult`. `duringUpdate`, when set, runs inside each Update
// after the log entry, for a test that changes the world while it is walked. A copy records nothing.
class ZEBTQTestSensor : public ZEBTQSensor {
    ZEBTQ_DECLARE_CLASS(ZEBTQTestSensor, ZEBTQSensor)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQTestSensor)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;
    HRESULT Update() override;
    HRESULT Reset() override;

    std::shared_ptr<zebtq_test::CallLog> log;
    HRESULT updateResult = S_OK;
    HRESULT resetResult = S_OK;
    std::function<void()> duringUpdate;

protected:
    ZEBTQTestSensor() = default;
    ZEBTQTestSensor(const ZEBTQTestSensor& other, QELDynamicObject::CopyMode mode)
        : ZEBTQSensor(other, mode) {}

private:
    void record(const char* call) const;
};
