// A world-model body that tests steer. Part of the Testing component (ZEBTQEntities::Testing).
#pragma once

#include "Testing/ZEBTestingExport.h"
#include "WorldModel/QELBasicBody3D.h"

// A QELBasicBody3D (it keeps that class's information) that can be told what SetPosition answers,
// and that counts the calls.
class ZEB_TESTING_API QELTestBody3D : public QELBasicBody3D {
public:
    // A new body with the given name, at the identity placement, answering S_OK.
    static QELSharedHandle<QELTestBody3D> create(const std::u16string& name);

    // Counts the call, then answers the result set by setSetPositionResult (S_OK by default). A
    // successful result (>= 0) stores `placement`; a failure stores nothing.
    HRESULT SetPosition(const ZEBMathTransformation& placement) override;
    void setSetPositionResult(HRESULT result) { m_setPositionResult = result; }
    // The number of SetPosition calls so far, failed ones included.
    int getSetPositionCallCount() const { return m_setPositionCalls; }

protected:
    QELTestBody3D() = default;
    // A copy has the source's name, floating flag, placement and SetPosition result; no parent,
    // no children and no calls counted.
    QELTestBody3D(const QELTestBody3D& other)
        : QELBasicBody3D(other), m_setPositionResult(other.m_setPositionResult) {}

private:
    HRESULT m_setPositionResult = S_OK;
    int m_setPositionCalls = 0;
};
