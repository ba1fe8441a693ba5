#include "EntitiesServices/ZEBTQEntitiesServices.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Equations/ZEBHXFactory.h"
#include "ZEBTQEntities/ZEBTQConstant.h"
#include "ZEBTQEntities/ZEBTQEntity.h"
#include "ZEBTQEntities/ZEBTQExpression.h"
#include "ZEBTQEntities/ZEBTQVariable.h"
#include "ZEBTQEntities/ZEBTQWorld.h"

namespace {

// What both creators do once the value is made: ask whether the owner is in a world, hand the value
// out, and find that world. S_OK with `world` set when the owner is in one; S_FALSE when it is in
// none (the value then belongs to no world). Reported, E_FAIL: a null owner or a failed question,
// `out` still null; no world found for an owner in one, `out` holding the value.
HRESULT handOut(const QELSharedHandle<ZEBTQEntity>& owner, const QELSharedHandle<ZEBTQValue>& value,
                QELSharedHandle<ZEBTQValue>& out, QELSharedHandle<ZEBTQWorld>& world) {
    bool inWorld = false;
    if (!owner || FAILED(owner->IsInWorld(inWorld))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    out = value;
    if (!inWorld)
        return S_FALSE;
    if (FAILED(owner->GetWorld(world)) || !world) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

} // namespace

HRESULT GetConstantValue(const QELSharedHandle<ZEBTQValue>& value, double& number) {
    number = 0.0;
    if (!value || !value->isInstanceOf(ZEBTQConstant::ClassInfo_)) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    const QELSharedHandle<ZEBTQConstant> constant(value);
    if (!constant || FAILED(constant->GetValue(number))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CreateConstant(double number, const QELSharedHandle<ZEBTQEntity>& owner,
                       ZEBTQPhysicalQuantity::Enum quantity, QELSharedHandle<ZEBTQValue>& out) {
    out = nullptr;
    const QELSharedHandle<ZEBTQConstant> constant = ZEBTQConstant::create(u"Constant");
    if (!constant || FAILED(constant->SetPhysicalQuantity(quantity)) || FAILED(constant->SetValue(number))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    QELSharedHandle<ZEBTQWorld> world;
    const HRESULT placed = handOut(owner, constant, out, world);
    if (placed != S_OK)
        return placed == S_FALSE ? S_OK : E_FAIL;
    // S_FALSE (registered already) is no failure.
    if (FAILED(world->Add<ZEBTQValue>(out))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CreateExpression(ZEBHXFactory* equations, const QELSharedHandle<ZEBTQEntity>& owner,
                         ZEBTQPhysicalQuantity::Enum quantity, QELSharedHandle<ZEBTQValue>& out) {
    out = nullptr;
    if (!equations || equations->GetNbOfEquations() != 1) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // The equation stays the factory's: the expression only points to it.
    ZEBHXEquation* equation = equations->GetEquationById(0);
    const QELSharedHandle<ZEBTQExpression> expression = ZEBTQExpression::create(u"Expression");
    if (!expression || FAILED(expression->SetPhysicalQuantity(quantity)) ||
        FAILED(expression->SetValue(equation))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    QELSharedHandle<ZEBTQWorld> world;
    const HRESULT placed = handOut(owner, expression, out, world);
    if (placed != S_OK)
        return placed == S_FALSE ? S_OK : E_FAIL;
    // A failed registration does not stop the expression from being linked to the time.
    if (FAILED(world->Add<ZEBTQValue>(out)))
        ZEBTQ_REPORT();
    QELSharedHandle<ZEBTQVariable> time;
    if (FAILED(world->GetGlobalTime(time)) || FAILED(expression->LinkToVariable(time))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ZEBTQEntitiesServices::GetConstantValue(const QELSharedHandle<ZEBTQValue>& value, double& number) {
    return ::GetConstantValue(value, number);
}

HRESULT ZEBTQEntitiesServices::CreateConstant(double number, const QELSharedHandle<ZEBTQEntity>& owner,
                                              ZEBTQPhysicalQuantity::Enum quantity,
                                              QELSharedHandle<ZEBTQValue>& out) {
    return ::CreateConstant(number, owner, quantity, out);
}

HRESULT ZEBTQEntitiesServices::CreateExpression(ZEBHXFactory* equations,
                                                const QELSharedHandle<ZEBTQEntity>& owner,
                                                ZEBTQPhysicalQuantity::Enum quantity,
                                                QELSharedHandle<ZEBTQValue>& out) {
    return ::CreateExpression(equations, owner, quantity, out);
}
