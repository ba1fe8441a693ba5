#include "ZEBTQEntities/ZEBTQVariableHelper.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Equations/ZEBHXFactory.h"
#include "ZEBTQEntities/ZEBTQSerializationServices.h"
#include "ZEBTQEntities/ZEBTQVariable.h"

#include <memory>
#include <string>

HRESULT ZEBTQVariableHelper::CreateHXVariable(const QELSharedHandle<ZEBTQVariable>& variable,
                                              ZEBHXFactory* factory, ZEBHXVariable*& out) {
    if (!variable || !factory) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    const ZEBTQVariable* model = variable.get();
    std::u16string identifier;
    if (!model || FAILED(model->GetIdentifier(identifier))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // The name must tell the identifier apart from every other one and find the same variable again:
    // an empty identifier (which names nothing) and one holding a NUL unit (which a narrow name
    // would cut there) cannot.
    if (identifier.empty() || identifier.find(u'\0') != std::u16string::npos) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // The whole identifier in UTF-8: no character is cut or replaced.
    const char* narrow = nullptr;
    if (FAILED(ZEBTQSerializationServices::ConvertToCString(identifier, narrow))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    const std::unique_ptr<const char[]> release(narrow);
    const ZEBRNQString name(narrow);

    if (ZEBHXVariable* existing = factory->GetVariable(name)) {
        out = existing;
        return S_OK;
    }
    ZEBHXVariable* created = factory->CreateVariable();
    // The name was free a moment ago, so the naming only fails if the factory refuses it.
    if (!created || created->SetName(name) != 0) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    out = created;
    return S_OK;
}
