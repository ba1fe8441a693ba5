#include "ZEBTQEntities/ZEBTQEntity.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinks.h"
#include "Common/ZEBTQReferences.h"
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

ZEBTQEntity::ZEBTQEntity() = default;

ZEBTQEntity::ZEBTQEntity(const ZEBTQEntity& other, QELDynamicObject::CopyMode)
    : QELBasicEntity(), m_buildingMode(other.m_buildingMode), m_active(other.m_active),
      m_modelObject(other.m_modelObject) {
    if (m_modelObject)
        m_modelObject->AddRef();
}

ZEBTQEntity::~ZEBTQEntity() {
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

HRESULT ZEBTQEntity::GetLoader(ZEBITQEntityLoader*& loader) const {
    loader = m_loader;
    return S_OK;
}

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
    object->AddRef();
    if (m_modelObject)
        m_modelObject->Release();
    m_modelObject = object;
    return S_OK;
}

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
    return SUCCEEDED(ZEBGetEnv(name, &value));
}

// A process-wide counter for "QMT_WKS_OUT" identifiers. Like the rest of the model it is meant
// to be used from one thread at a time.
unsigned int identifierCounter = 0;

} // namespace

void ZEBTQEntity::GenerateID(std::u16string& identifier) const {
    identifier.clear();
    static const bool useName = environmentSet("TQ_USE_NAME_FOR_ID");
    if (useName) {
        identifier = getEntityName(0, QELBasicEntity::ExternalNameSeparator);
        if (identifier.empty())
            ZEBTQ_REPORT();
        return;
    }
    static const bool useCounter = environmentSet("QMT_WKS_OUT");
    ZEBUnicodeString text;
    if (useCounter) {
        text.BuildFromNum(identifierCounter, "%u");
        ++identifierCounter;
    } else {
        ZEBUuid().UUID_to_chaine(text, 0);
    }
    ZEBUnicodeString full("id");
    full.Append(text);
    std::vector<char16_t> buffer(full.GetLengthInChar() + 1);
    full.ConvertToWChar(buffer.data(), buffer.size());
    identifier.assign(buffer.data());
}

HRESULT ZEBTQEntity::GetIdentifier(std::u16string& identifier) const {
    identifier.clear();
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

ZEBString ZEBTQEntity::GetID() const {
    return ZEBUnicodeString(getEntityName(0, QELBasicEntity::ExternalNameSeparator)).CastToString();
}

// Parameters, states and aggregated elements -------------------------------------------------------

namespace {

// Appends each root of a forest followed by its descendants (as attributes gather them). Each
// root's descendants are gathered before anything is appended, so that the output makes room for
// all of them at once.
template <class T> HRESULT gatherForest(const ZEBTQLinkList<T>& roots, QELSharedVector<T>& out) {
    if (roots.empty())
        return S_FALSE;
    HRESULT result = E_FAIL;
    for (const QELSharedHandle<T>& root : roots) {
        const QELSharedHandle<ZEBTQAttribute> attribute(root);
        QELSharedVector<ZEBTQAttribute> descendants;
        const HRESULT gathered = attribute ? attribute->GetAllChildren(descendants) : E_FAIL;
        ZEBTQReserveMore(out, 1 + (FAILED(gathered) ? 0 : descendants.size()));
        out.push_back(root);
        if (FAILED(gathered)) {
            ZEBTQ_REPORT();
            continue;
        }
        for (const QELSharedHandle<ZEBTQAttribute>& descendant : descendants)
            out.push_back(QELSharedHandle<T>(descendant));
        result = descendants.empty() ? S_FALSE : S_OK;
    }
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
        if (element->GetID() == name) {
            found = element;
            return S_OK;
        }
    }
    return E_FAIL;
}

} // namespace

HRESULT ZEBTQEntity::AddParameter(const QELSharedHandle<ZEBTQParameter>& parameter) {
    return ZEBTQAddLink(m_parameters, parameter);
}
int ZEBTQEntity::GetParameterCount() const {
    return m_parameters.size();
}
HRESULT ZEBTQEntity::GetParameter(int index, QELSharedHandle<ZEBTQParameter>& parameter) const {
    return ZEBTQGetLink(m_parameters, index, parameter);
}
HRESULT ZEBTQEntity::GetAllParameters(QELSharedVector<ZEBTQParameter>& parameters) const {
    return gatherForest(m_parameters, parameters);
}
HRESULT ZEBTQEntity::GetParameter(const ZEBString& name, QELSharedHandle<ZEBTQParameter>& parameter) const {
    QELSharedVector<ZEBTQParameter> forest;
    const HRESULT gathered = GetAllParameters(forest);
    return findByName(forest, gathered, name, parameter);
}

HRESULT ZEBTQEntity::AddState(const QELSharedHandle<ZEBTQState>& state) {
    return ZEBTQAddLink(m_states, state);
}
int ZEBTQEntity::GetStateCount() const {
    return m_states.size();
}
HRESULT ZEBTQEntity::GetState(int index, QELSharedHandle<ZEBTQState>& state) const {
    return ZEBTQGetLink(m_states, index, state);
}
HRESULT ZEBTQEntity::GetAllStates(QELSharedVector<ZEBTQState>& states) const {
    return gatherForest(m_states, states);
}
HRESULT ZEBTQEntity::GetState(const ZEBString& name, QELSharedHandle<ZEBTQState>& state) const {
    QELSharedVector<ZEBTQState> forest;
    const HRESULT gathered = GetAllStates(forest);
    return findByName(forest, gathered, name, state);
}

HRESULT ZEBTQEntity::AddAggregatedElement(const QELSharedHandle<ZEBTQEntity>& element) {
    return ZEBTQAddLink(m_aggregatedElements, element);
}
int ZEBTQEntity::GetAggregatedElementCount() const {
    return m_aggregatedElements.size();
}
HRESULT ZEBTQEntity::GetAggregatedElement(int index, QELSharedHandle<ZEBTQEntity>& element) const {
    return ZEBTQGetLink(m_aggregatedElements, index, element);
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
    if (!node)
        return S_OK;
    std::u16string identifier;
    GetIdentifier(identifier);
    if (FAILED(node->AddAttribute(u"id", identifier)))
        ZEBTQ_REPORT();
    if (FAILED(node->AddAttribute(u"name", getEntityName(0, QELBasicEntity::ExternalNameSeparator))))
        ZEBTQ_REPORT();
    std::u16string version;
    node->GetVersion(version);
    if (version >= u"V3.1" && FAILED(node->AddAttribute(u"isActive", IsActive() ? u"yes" : u"no")))
        ZEBTQ_REPORT();
    ZEBTQWriteReferenceList(node, u"Parameters", u"Parameter", m_parameters);
    ZEBTQWriteReferenceList(node, u"States", u"State", m_states);
    ZEBTQWriteReferenceList(node, u"AggregatedElements", u"Element", m_aggregatedElements);
    return S_OK;
}

HRESULT ZEBTQEntity::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    if (!node)
        return S_OK;
    std::u16string text;
    if (FAILED(node->GetAttribute(u"id", text))) {
        ZEBTQ_REPORT();
    } else if (m_identifier) {
        // An identifier never changes once it exists.
        ZEBTQ_REPORT();
    } else {
        m_identifier = std::make_unique<std::u16string>(text);
    }
    if (FAILED(node->GetAttribute(u"name", text)))
        ZEBTQ_REPORT();
    else
        setEntityName(text);
    std::u16string version;
    node->GetVersion(version);
    if (version >= u"V3.1") {
        if (FAILED(node->GetAttribute(u"isActive", text)))
            ZEBTQ_REPORT();
        else if (text == u"yes")
            Activate();
        else if (text == u"no")
            Deactivate();
    }
    ZEBTQReadLinkList<ZEBTQParameter>(
        node, u"Parameters", u"Parameter", map,
        [this](const QELSharedHandle<ZEBTQParameter>& target) { return AddParameter(target); });
    ZEBTQReadLinkList<ZEBTQState>(
        node, u"States", u"State", map,
        [this](const QELSharedHandle<ZEBTQState>& target) { return AddState(target); });
    ZEBTQReadLinkList<ZEBTQEntity>(
        node, u"AggregatedElements", u"Element", map,
        [this](const QELSharedHandle<ZEBTQEntity>& target) { return AddAggregatedElement(target); });
    return S_OK;
}
