// Creation of entities by class name.
#pragma once

#include "ObjectModel/QELSharedHandle.h"
#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBTQExport.h"

#include <map>
#include <string>

class ZEBTQEntity;

// The process-wide map from narrow class name ("ZEBTQBody") to creation function. Every creatable
// class registers itself when the library is loaded.
class ZEBTQ_API ZEBTQGenericFactoryBase {
public:
    using CreateFunction = QELSharedHandle<ZEBTQEntity> (*)();

protected:
    ZEBTQGenericFactoryBase() = default;
    static std::map<std::string, CreateFunction>& GetMap();
    // The entity made by the function registered under `name`, or null.
    static QELSharedHandle<ZEBTQEntity> CreateInstance(const std::string& name);
    // The function registered under `name`, or null.
    static CreateFunction Find(const std::string& name);
};

// The registration of class T: constructing one stores T's creation function under `name`.
template <class T> class ZEBTQGenericFactory : public ZEBTQGenericFactoryBase {
public:
    explicit ZEBTQGenericFactory(const std::string& name) {
        GetMap()[name] = &ZEBTQGenericFactory::CreateEntity;
    }
    // A new T with an empty name.
    static QELSharedHandle<ZEBTQEntity> CreateEntity() {
        return QELSharedHandle<ZEBTQEntity>(T::create(u""));
    }
};

class ZEBTQ_API ZEBTQFactory : public ZEBTQGenericFactoryBase {
public:
    // A new entity of the named class, with an empty name. An unknown name: reported, E_FAIL, null.
    static HRESULT Create(const std::string& className, QELSharedHandle<ZEBTQEntity>& entity);

private:
    friend class ZEBTQWorld; // finds the function of each element name once per load
};
