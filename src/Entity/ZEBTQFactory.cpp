/*
 * Keeps a process-wide table from names to creation functions and makes entities from it; an
 * unknown name gives a null handle, which Create reports and turns into E_FAIL.
 */
#include "ZEBTQEntities/ZEBTQFactory.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "ZEBTQEntities/ZEBTQEntity.h"

std::map<std::string, ZEBTQGenericFactoryBase::CreateFunction>& ZEBTQGenericFactoryBase::GetMap() {
    // Built on the first call, so it can be filled even while other units initialise their
    // statics.
    static std::map<std::string, CreateFunction> map;
    return map;
}

QELSharedHandle<ZEBTQEntity> ZEBTQGenericFactoryBase::CreateInstance(const std::string& name) {
    const CreateFunction create = Find(name);
    return create ? create() : QELSharedHandle<ZEBTQEntity>();
}

ZEBTQGenericFactoryBase::CreateFunction ZEBTQGenericFactoryBase::Find(const std::string& name) {
    const auto& map = GetMap();
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

HRESULT ZEBTQFactory::Create(const std::string& className, QELSharedHandle<ZEBTQEntity>& entity) {
    entity = CreateInstance(className);
    if (entity)
        return S_OK;
    ZEBTQ_REPORT();
    return E_FAIL;
}
