// The value services behind the setters that take plain numbers or equation factories (motors,
// springs): reading a constant's number, and wrapping a number or an equation into a new value that
// joins the world of the entity that asks for it (the owner).
//
// These are the library's own services, not part of its installed interface: the header stays in
// the source tree and the global functions are not exported. The library's tests reach them through
// ZEBTQEntitiesServices, below, which is.
#pragma once

#include "ObjectModel/QELSharedHandle.h"
#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBTQEnumerations.h"
#include "ZEBTQEntities/ZEBTQExport.h"

class ZEBHXFactory;
class ZEBTQEntity;
class ZEBTQValue;

// number = the stored number of a constant, S_OK. number = 0.0 and E_FAIL (reported) for a null
// handle or any other kind of value.
HRESULT GetConstantValue(const QELSharedHandle<ZEBTQValue>& value, double& number);

// out = a new constant named "Constant" holding `number`, of that quantity. When the owner is in a
// world the constant is registered there (Add<ZEBTQValue>, which makes it a child of the basic
// world); otherwise it belongs to no world. Every call makes a new constant.
// Failures are reported and give E_FAIL: a quantity of 0 or a null owner with out null; no world
// found for an owner in one, or a failed registration, with out holding the new constant.
HRESULT CreateConstant(double number, const QELSharedHandle<ZEBTQEntity>& owner,
                       ZEBTQPhysicalQuantity::Enum quantity, QELSharedHandle<ZEBTQValue>& out);

// out = a new expression named "Expression" of that quantity, pointing to the one equation of
// `equations` (the factory keeps it: it must outlive the expression). When the owner is in a world
// the expression is registered there (a failed registration is only reported) and linked to the
// world's "GlobalTime" (its variable 0, mapping 0 -> 0); otherwise it has no variable.
// Failures are reported and give E_FAIL: a null factory or one holding other than exactly one
// equation, a quantity of 0 or a null owner, with out null; no world found for an owner in one, or
// no global time to link, with out holding the new expression.
HRESULT CreateExpression(ZEBHXFactory* equations, const QELSharedHandle<ZEBTQEntity>& owner,
                         ZEBTQPhysicalQuantity::Enum quantity, QELSharedHandle<ZEBTQValue>& out);

// The same services under the library's prefix, exported for the library's tests: each member calls
// the global function of its name.
struct ZEBTQ_API ZEBTQEntitiesServices {
    static HRESULT GetConstantValue(const QELSharedHandle<ZEBTQValue>& value, double& number);
    static HRESULT CreateConstant(double number, const QELSharedHandle<ZEBTQEntity>& owner,
                                  ZEBTQPhysicalQuantity::Enum quantity, QELSharedHandle<ZEBTQValue>& out);
    static HRESULT CreateExpression(ZEBHXFactory* equations, const QELSharedHandle<ZEBTQEntity>& owner,
                                    ZEBTQPhysicalQuantity::Enum quantity, QELSharedHandle<ZEBTQValue>& out);
};
