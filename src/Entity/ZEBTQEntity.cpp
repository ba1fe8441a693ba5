/*
 * Describes how an entity is written, read and copied, and keeps its active flag, identifier,
 * loader, model object and three lists. The list roles in ZEBTQKind serve both the tree rows and
 * the Add, Count and Get methods, so both sides share one definition. Lookup by name gathers the
 * roots with their descendants into one vector and takes the first whose GetID matches. An
 * identifier is made on first demand and then fixed, so one that comes from outside has to be set
 * before anything asks for it.
 */
#include "ZEBTQEntities/ZEBTQEntity.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQDescription.h"
#include "Common/ZEBTQLinkRoles.h"
#include "System/ZEBSystem.h"
#include "ZEBTQEntities/ZEBTQAttribute.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQParameter.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"
#include "ZEBTQEntities/ZEBTQState.h"
#include "ZEBTQEntities/ZEBTQWorld.h"

#include <cstring>
#include <vector>

ZEBTQ_DEFINE_CLASS(ZEBTQEntity, QELBasicEntity, "980325BD-374E-4168-93FB-710D2C2E14A2", ZEBTQ_ORPHAN_HANDOVER)

// The entity part: written into the element that the kind has made. The three lists only point at
// their entries, which are never told, so an entity that lists itself keeps that entry without a count.
template <> struct ZEBTQKind<ZEBTQEntity> {
    using Base = void;
    using Form = ZEBTQElementForm;
    static constexpr bool nullNodeIsOk = true;

    static constexpr auto parameters =
        ZEBTQListRole(&ZEBTQEntity::m_parameters, {"parameters", nullptr, u"Parameters", u"Parameter"},
                      &ZEBTQEntity::AddParameter, nullptr, ZEBTQUnlink::No, ZEBTQHold::HoldsOthers);
    static constexpr auto states =
        ZEBTQListRole(&ZEBTQEntity::m_states, {"states", nullptr, u"States", u"State"},
                      &ZEBTQEntity::AddState, nullptr, ZEBTQUnlink::No, ZEBTQHold::HoldsOthers);
    static constexpr auto aggregatedElements =
        ZEBTQListRole(&ZEBTQEntity::m_aggregatedElements,
                      {"aggregatedElements", nullptr, u"AggregatedElements", u"Element"},
                      &ZEBTQEntity::AddAggregatedElement, nullptr, ZEBTQUnlink::No, ZEBTQHold::HoldsOthers);

    static constexpr auto rows =
        std::tuple{// An identifier never changes once it exists (SetIdentifier reports the attempt).
                   ZEBTQAttributeRow<std::u16string>(
                       u"id",
                       ZEBTQAccess([](const ZEBTQEntity& e,
                                      std::u16string& identifier) { return e.GetIdentifier(identifier); },
                                   [](ZEBTQEntity& e, const std::u16string& id) { e.SetIdentifier(id); }),
                       ZEBTQReport),
                   ZEBTQAttributeRow<std::u16string>(
                       u"name",
                       ZEBTQAccess(
                           [](const ZEBTQEntity& e) {
                               return e.getEntityName(0, QELBasicEntity::ExternalNameSeparator);
                           },
                           [](ZEBTQEntity& e, const std::u16string& name) { e.setEntityName(name); }),
                       ZEBTQReport),
                   // Only "yes" and "no" are understood.
                   ZEBTQAttributeRow<std::u16string>(
                       u"isActive",
                       ZEBTQAccess([](const ZEBTQEntity& e) { return e.IsActive() ? u"yes" : u"no"; },
                                   [](ZEBTQEntity& e, const std::u16string& text) {
                                       // Any other text leaves the flag as it was. Going through
                                       // Activate and Deactivate lets a loader already set follow
                                       // the change.
                                       if (text == u"yes")
                                           e.Activate();
                                       else if (text == u"no")
                                           e.Deactivate();
                                   }),
                       ZEBTQReport)
                       .from(u"V3.1"),
                   parameters, states, aggregatedElements};
    static constexpr auto roles = std::tuple{parameters, states, aggregatedElements};

    // What the element carries, whichever constructor the kind's copy constructor called: the name
    // and the active flag (no identifier, no loader, no link).
    static void copy(ZEBTQEntity& copy, const ZEBTQEntity& source) {
        copy.setEntityName(source.getEntityName(0, QELBasicEntity::ExternalNameSeparator));
        // Assigned directly, because Activate would also call a loader if the copy had one.
        copy.m_active = source.m_active;
    }
};
ZEBTQ_REGISTER_ROLES(ZEBTQEntity)

namespace {
using EntityKind = ZEBTQKind<ZEBTQEntity>;
}

ZEBTQEntity::ZEBTQEntity() = default;

// The base is default-constructed, so the name does not come across here. The loader is left out
// because the destructor deletes it, and two entities holding one loader would delete it twice.
// The model object is shared, each entity holding its own reference.
ZEBTQEntity::ZEBTQEntity(const ZEBTQEntity& other, QELDynamicObject::CopyMode)
    : QELBasicEntity(), m_buildingMode(other.m_buildingMode), m_active(other.m_active),
      m_modelObject(other.m_modelObject) {
    if (m_modelObject)
        m_modelObject->AddRef();
}

ZEBTQEntity::~ZEBTQEntity() {
    if (m_pointedAt)
        ZEBTQForgetPointersTo(this);
    // The entity owns its loader, so a caller of SetLoader must not delete it. Deleting null does
    // nothing.
    delete m_loader;
    if (m_modelObject)
        m_modelObject->Release();
}

HRESULT ZEBTQEntity::SetBuildingMode(ZEBTQBuildingMode::Enum mode) {
    m_buildingMode = mode;
    return S_OK;
}

HRESULT ZEBTQEntity::GetBuildingMode(ZEBTQBuildingMode::Enum& mode) {
    mode = m_buildingMode;
    return S_OK;
}

HRESULT ZEBTQEntity::SetLoader(ZEBITQEntityLoader* loader) {
    m_loader = loader;
    return S_OK;
}

// Hands out a pointer that the entity still owns. With no loader set it gives null and S_OK, so
// test the pointer.
HRESULT ZEBTQEntity::GetLoader(ZEBITQEntityLoader*& loader) const {
    loader = m_loader;
    return S_OK;
}

// True as soon as a basic world exists, whether or not it carries the ZEBTQWorld extension, so
// GetWorld can still fail after this gave true.
HRESULT ZEBTQEntity::IsInWorld(bool& inWorld) const {
    inWorld = !getWorld().isNull();
    return S_OK;
}

HRESULT ZEBTQEntity::GetWorld(QELSharedHandle<ZEBTQWorld>& world) const {
    world = nullptr;
    const QELSharedHandle<QELExtendibleObject> basicWorld(getWorld());
    if (!basicWorld || !basicWorld->hasExtension(ZEBTQWorld::ClassID_)) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    const QELSharedHandle<QELExtensionObject> extension = basicWorld->getExtension(ZEBTQWorld::ClassID_);
    world = extension;
    if (!world) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ZEBTQEntity::Activate() {
    if (m_active)
        return S_OK;
    // The flag changes before the loader is called and stays changed if the loader fails. A second
    // call then returns S_OK without reaching the loader again; Deactivate follows the same order.
    m_active = true;
    return m_loader ? m_loader->Activate() : S_OK;
}

HRESULT ZEBTQEntity::Deactivate() {
    if (!m_active)
        return S_OK;
    m_active = false;
    return m_loader ? m_loader->Deactivate() : S_OK;
}

bool ZEBTQEntity::IsActive() const {
    return m_active;
}

HRESULT ZEBTQEntity::SetModelObject(ZEBBaseUnknown* object) {
    if (!object) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // Taken before the old reference is released, for the case where the same object is set again:
    // a count of 1 goes to 2 and back, where the other order would reach 0.
    object->AddRef();
    if (m_modelObject)
        m_modelObject->Release();
    m_modelObject = object;
    return S_OK;
}

// On success the caller receives a reference of its own and has to release it. Having no model
// object gives E_FAIL without a report.
HRESULT ZEBTQEntity::GetModelObject(ZEBBaseUnknown*& object) const {
    object = m_modelObject;
    if (!object)
        return E_FAIL;
    object->AddRef();
    return S_OK;
}

// Identifiers ------------------------------------------------------------------------------------

namespace {

bool environmentSet(const char* name) {
    const char* value = nullptr;
    // Only whether the variable can be fetched counts; its value is not looked at, so setting it
    // to "0" still turns the option on.
    return SUCCEEDED(ZEBGetEnv(name, &value));
}

// A process-wide counter for "QMT_WKS_OUT" identifiers. Like the rest of the model it is meant
// to be used from one thread at a time.
unsigned int identifierCounter = 0;

} // namespace

void ZEBTQEntity::GenerateID(std::u16string& identifier) const {
    identifier.clear();
    // Looked up once per process, so later changes to the environment have no effect. When on, it
    // takes precedence over the counter.
    static const bool useName = environmentSet("TQ_USE_NAME_FOR_ID");
    if (useName) {
        identifier = getEntityName(0, QELBasicEntity::ExternalNameSeparator);
        // An empty name is reported but still accepted: GetIdentifier stores the empty text and
        // does not try again, even if the entity is named later.
        if (identifier.empty())
            ZEBTQ_REPORT();
        return;
    }
    static const bool useCounter = environmentSet("QMT_WKS_OUT");
    ZEBUnicodeString text;
    if (useCounter) {
        // The value is used before it is incremented, so the identifiers run "id0", "id1", "id2".
        text.BuildFromNum(identifierCounter, "%u");
        ++identifierCounter;
    } else {
        ZEBUuid().UUID_to_chaine(text, 0);
    }
    ZEBUnicodeString full("id");
    full.Append(text);
    // One element more than the text for the terminating zero, where the assign below stops: "id0"
    // takes four.
    std::vector<char16_t> buffer(full.GetLengthInChar() + 1);
    full.ConvertToWChar(buffer.data(), buffer.size());
    identifier.assign(buffer.data());
}

HRESULT ZEBTQEntity::GetIdentifier(std::u16string& identifier) const {
    identifier.clear();
    // A null pointer, not an empty string, means that no identifier exists yet. Asking for one
    // therefore settles it, even from a const method, and writing the entity asks through the "id"
    // row.
    if (!m_identifier) {
        m_identifier = std::make_unique<std::u16string>();
        GenerateID(*m_identifier);
    }
    identifier = *m_identifier;
    return S_OK;
}

HRESULT ZEBTQEntity::SetIdentifier(const std::u16string& identifier) {
    if (m_identifier) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    m_identifier = std::make_unique<std::u16string>(identifier);
    return S_OK;
}

// Gives the name, not what GetIdentifier returns, so it follows a rename.
ZEBString ZEBTQEntity::GetID() const {
    return ZEBUnicodeString(getEntityName(0, QELBasicEntity::ExternalNameSeparator)).CastToString();
}

// Parameters, states and aggregated elements -------------------------------------------------------

namespace {

// Appends each root of a forest followed by its descendants (as attributes gather them). Each
// root's descendants are gathered before anything is appended, so that the output makes room for
// all of them at once.
template <class T, class Role>
HRESULT gatherForest(const ZEBTQEntity& owner, const Role& roots, QELSharedVector<T>& out) {
    // Nothing is added to out, and S_FALSE lets a lookup treat an empty forest as a name not found
    // rather than a reported failure.
    if (roots.Count(owner) == 0)
        return S_FALSE;
    // Stays E_FAIL if no root's descendants could be gathered. Otherwise the last root gathered
    // decides: root A with child B, then root C with none, fill out with A, B, C and give S_FALSE.
    // FAILED is false for S_OK and S_FALSE alike, so lookups go on with either.
    HRESULT result = E_FAIL;
    roots.ForEach(owner, [&](const QELSharedHandle<T>& root) {
        const QELSharedHandle<ZEBTQAttribute> attribute(root);
        QELSharedVector<ZEBTQAttribute> descendants;
        const HRESULT gathered = attribute ? attribute->GetAllChildren(descendants) : E_FAIL;
        ZEBTQReserveMore(out, 1 + (FAILED(gathered) ? 0 : descendants.size()));
        out.push_back(root);
        if (FAILED(gathered)) {
            ZEBTQ_REPORT();
            return;
        }
        for (const QELSharedHandle<ZEBTQAttribute>& descendant : descendants)
            out.push_back(QELSharedHandle<T>(descendant));
        result = descendants.empty() ? S_FALSE : S_OK;
    });
    return result;
}

template <class T>
HRESULT findByName(const QELSharedVector<T>& forest, HRESULT gathered, const ZEBString& name,
                   QELSharedHandle<T>& found) {
    if (FAILED(gathered)) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    for (const QELSharedHandle<T>& element : forest) {
        if (!element) {
            ZEBTQ_REPORT();
            continue;
        }
        // Names may repeat: the first match wins, in the order root, its descendants, next root.
        // When nothing matches, found is left as it was and E_FAIL is returned without a report.
        if (element->GetID() == name) {
            found = element;
            return S_OK;
        }
    }
    return E_FAIL;
}

} // namespace

HRESULT ZEBTQEntity::AddParameter(const QELSharedHandle<ZEBTQParameter>& parameter) {
    return EntityKind::parameters.Add(*this, parameter);
}
int ZEBTQEntity::GetParameterCount() const {
    return EntityKind::parameters.Count(*this);
}
// The index runs over the list's own entries only; their descendants are reached through
// GetAllParameters or by name.
HRESULT ZEBTQEntity::GetParameter(int index, QELSharedHandle<ZEBTQParameter>& parameter) const {
    return EntityKind::parameters.Get(*this, index, parameter);
}
HRESULT ZEBTQEntity::GetAllParameters(QELSharedVector<ZEBTQParameter>& parameters) const {
    return gatherForest(*this, EntityKind::parameters, parameters);
}
HRESULT ZEBTQEntity::GetParameter(const ZEBString& name, QELSharedHandle<ZEBTQParameter>& parameter) const {
    QELSharedVector<ZEBTQParameter> forest;
    const HRESULT gathered = GetAllParameters(forest);
    return findByName(forest, gathered, name, parameter);
}

HRESULT ZEBTQEntity::AddState(const QELSharedHandle<ZEBTQState>& state) {
    return EntityKind::states.Add(*this, state);
}
int ZEBTQEntity::GetStateCount() const {
    return EntityKind::states.Count(*this);
}
HRESULT ZEBTQEntity::GetState(int index, QELSharedHandle<ZEBTQState>& state) const {
    return EntityKind::states.Get(*this, index, state);
}
HRESULT ZEBTQEntity::GetAllStates(QELSharedVector<ZEBTQState>& states) const {
    return gatherForest(*this, EntityKind::states, states);
}
HRESULT ZEBTQEntity::GetState(const ZEBString& name, QELSharedHandle<ZEBTQState>& state) const {
    QELSharedVector<ZEBTQState> forest;
    const HRESULT gathered = GetAllStates(forest);
    return findByName(forest, gathered, name, state);
}

HRESULT ZEBTQEntity::AddAggregatedElement(const QELSharedHandle<ZEBTQEntity>& element) {
    return EntityKind::aggregatedElements.Add(*this, element);
}
int ZEBTQEntity::GetAggregatedElementCount() const {
    return EntityKind::aggregatedElements.Count(*this);
}
HRESULT ZEBTQEntity::GetAggregatedElement(int index, QELSharedHandle<ZEBTQEntity>& element) const {
    return EntityKind::aggregatedElements.Get(*this, index, element);
}

void ZEBTQEntity::NotifyUpdate() {
    postEvent(9);
}

void ZEBTQEntity::ClearContainers() {}
HRESULT ZEBTQEntity::RemoveParent() {
    return S_OK;
}

// Writing and reading the entity part ------------------------------------------------------------

HRESULT ZEBTQEntity::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQEntity::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    // Meant for an entity without an identifier: the "id" row ends in SetIdentifier, which refuses
    // and reports a second one.
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQEntity)

std::size_t ZEBTQIdentifierHash::operator()(const std::u16string& identifier) const noexcept {
    // The number: the decimal digits at the end, at most 18 of them so that it fits.
    std::size_t start = identifier.size();
    // "id12" gives start 2 and number 12, so the result is the hash of "id" plus 12, and
    // neighbouring numbers get neighbouring values. Of twenty trailing digits the first two stay
    // in the hashed prefix. "id7" and "id07" share a hash, which is allowed because equality tells
    // them apart.
    while (start > 0 && identifier.size() - start < 18 && identifier[start - 1] >= u'0' &&
           identifier[start - 1] <= u'9')
        --start;
    std::uint64_t number = 0;
    for (std::size_t k = start; k < identifier.size(); ++k)
        number = 10 * number + static_cast<std::uint64_t>(identifier[k] - u'0');
    const std::size_t rest =
        std::hash<std::u16string_view>()(std::u16string_view(identifier).substr(0, start));
    return rest + static_cast<std::size_t>(number);
}
