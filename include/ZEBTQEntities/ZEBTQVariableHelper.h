// The equation-library variable that stands for a model variable.
#pragma once

#include "ObjectModel/QELSharedHandle.h"
#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBTQExport.h"

class ZEBHXFactory;
class ZEBHXVariable;
class ZEBTQVariable;

// For the host; the library itself does not use it.
class ZEBTQ_API ZEBTQVariableHelper {
public:
    // out = the variable of `factory` named after the model variable's persistent identifier (in
    // UTF-8, the whole identifier), made and named on the first call: the same model variable and
    // factory give the same equation variable every time. The factory owns it. S_OK.
    // Failures are reported, give E_FAIL and leave out as it was: a null variable or factory, and an
    // identifier that cannot name exactly one variable: an empty one, one holding a NUL unit, or one
    // that has no UTF-8 form (a lone surrogate), which would have to be cut or altered and could
    // then name the variable of another identifier.
    static HRESULT CreateHXVariable(const QELSharedHandle<ZEBTQVariable>& variable, ZEBHXFactory* factory,
                                    ZEBHXVariable*& out);
};
