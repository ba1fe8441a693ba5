// The base of every entity of the model.
#pragma once

#include "ObjectModel/QELSharedHandle.h"
#include "System/ZEBBaseUnknown.h"
#include "System/ZEBUnicodeString.h"
#include "WorldModel/QELBasicEntity.h"
#include "ZEBTQEntities/ZEBITQEntityLoader.h"
#include "ZEBTQEntities/ZEBTQClassMacros.h"
#include "ZEBTQEntities/ZEBTQEnumerations.h"
#include "ZEBTQEntities/ZEBTQExport.h"
#include "ZEBTQEntities/ZEBTQFactory.h"
#include "ZEBTQEntities/ZEBTQLinkList.h"

#include <memory>
#include <string>
#include <unordered_map>

class ZEBTQEntity;
class ZEBTQParameter;
class ZEBTQState;
class ZEBTQWorld;
class ZEBTQSerializer;
class ZEBTQDeserializer;

// The hash of an identifier. Identifiers are mostly a text and a running number ("id0", "id1", ...
// or numbered by the host): the number at the end of the text is added to the hash of the rest, so
// that identifiers numbered one after another fall into neighbouring buckets. A large model's map
// is much larger than the caches, and its entities are made, and their references read, mostly in
// the order of their numbers: neighbouring buckets are then found in the cache.
struct ZEBTQ_API ZEBTQIdentifierHash {
    std::size_t operator()(const std::u16string& identifier) const noexcept;
};

// Every entity read from a tree, by identifier; handed to every Deserialize. It is hashed: a model
// holds hundreds of thousands of identifiers and every reference read looks one up. Loading
// registers the entities in identifier order by sorting the identifiers once.
using ZEBTQIdentifierMap =
    std::unordered_map<std::u16string, QELSharedHandle<ZEBTQEntity>, ZEBTQIdentifierHash>;

// What every entity has: a persistent identifier used by every reference in the serialization
// tree, an active flag forwarded to the host's loader, the loader itself, a host model object, a
// building mode, parameters, states and aggregated elements, access to its world, the update
// notification (event 9), and the entity part of its serialized element.
//
// The identifier is made at the first request, unless it was set or read before, and never changes
// afterwards. How it is made is decided once per process by the environment:
//   "TQ_USE_NAME_FOR_ID" set: the entity name;
//   otherwise "QMT_WKS_OUT" set: "id" and a process-wide counter ("id0", "id1", ...);
//   otherwise: "id" and a new UUID text.
class ZEBTQ_API ZEBTQEntity : public QELBasicEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQEntity, QELBasicEntity)
public:
    virtual HRESULT SetBuildingMode(ZEBTQBuildingMode::Enum mode);
    virtual HRESULT GetBuildingMode(ZEBTQBuildingMode::Enum& mode);
    // Stores the loader, which the entity then owns; a loader it replaces is not deleted.
    virtual HRESULT SetLoader(ZEBITQEntityLoader* loader);
    virtual HRESULT GetLoader(ZEBITQEntityLoader*& loader) const;
    virtual HRESULT IsInWorld(bool& inWorld) const;
    // The world bound to the entity's basic world; reported and E_FAIL when there is none.
    virtual HRESULT GetWorld(QELSharedHandle<ZEBTQWorld>& world) const;
    // Sets the flag, then tells the loader and answers its status (S_OK without one). Already
    // active: S_OK, the loader is not told.
    virtual HRESULT Activate();
    virtual HRESULT Deactivate();
    virtual bool IsActive() const;
    // Holds one reference on the object; null is refused.
    virtual HRESULT SetModelObject(ZEBBaseUnknown* object);
    // Adds a reference for the caller; E_FAIL and null when there is none.
    virtual HRESULT GetModelObject(ZEBBaseUnknown*& object) const;
    // Writes the entity part (identifier, name, active flag, reference lists) into the element that
    // the kind has made. Always S_OK.
    virtual HRESULT Serialize(ZEBTQSerializer* node) const;
    // Reads the entity part back; references resolve through the map. Always S_OK.
    virtual HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map);

    HRESULT GetIdentifier(std::u16string& identifier) const;
    // Refused (reported, E_FAIL) once an identifier exists.
    HRESULT SetIdentifier(const std::u16string& identifier);
    // The entity name as a narrow (UTF-8) string; not the identifier.
    ZEBString GetID() const;

    HRESULT AddParameter(const QELSharedHandle<ZEBTQParameter>& parameter);
    int GetParameterCount() const;
    HRESULT GetParameter(int index, QELSharedHandle<ZEBTQParameter>& parameter) const;
    // Appends every parameter and, after each, its descendants in depth-first pre-order.
    HRESULT GetAllParameters(QELSharedVector<ZEBTQParameter>& parameters) const;
    // The first parameter of the whole forest whose name is `name`.
    HRESULT GetParameter(const ZEBString& name, QELSharedHandle<ZEBTQParameter>& parameter) const;

    HRESULT AddState(const QELSharedHandle<ZEBTQState>& state);
    int GetStateCount() const;
    HRESULT GetState(int index, QELSharedHandle<ZEBTQState>& state) const;
    HRESULT GetAllStates(QELSharedVector<ZEBTQState>& states) const;
    HRESULT GetState(const ZEBString& name, QELSharedHandle<ZEBTQState>& state) const;

    HRESULT AddAggregatedElement(const QELSharedHandle<ZEBTQEntity>& element);
    int GetAggregatedElementCount() const;
    HRESULT GetAggregatedElement(int index, QELSharedHandle<ZEBTQEntity>& element) const;

    // Posts event 9 to the entity's subscribers.
    void NotifyUpdate();

protected:
    ZEBTQEntity();
    // Copies the building mode, the active flag and the model object; no loader, identifier or lists.
    ZEBTQEntity(const ZEBTQEntity& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQEntity() override;

    // Kinds with links make every partner drop the entity here, and empty their own lists in
    // ClearContainers; the base does nothing.
    virtual void ClearContainers();
    virtual HRESULT RemoveParent();

private:
    friend class ZEBTQEntityPointer;
    void GenerateID(std::u16string& identifier) const;

    ZEBTQBuildingMode::Enum m_buildingMode = ZEBTQBuildingMode::Default;
    ZEBITQEntityLoader* m_loader = nullptr;
    bool m_active = true;
    bool m_pointedAt = false; // whether a ZEBTQEntityPointer has pointed at the entity
    ZEBBaseUnknown* m_modelObject = nullptr;
    mutable std::unique_ptr<std::u16string> m_identifier;
    ZEBTQLinkList<ZEBTQParameter> m_parameters;
    ZEBTQLinkList<ZEBTQState> m_states;
    ZEBTQLinkList<ZEBTQEntity> m_aggregatedElements;
};
