#include "ZEBTQEntities/ZEBTQWorld.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQReferences.h"
#include "Equations/ZEBHXFactory.h"
#include "Serialization/ZEBTQTreeReading.h"
#include "World/ZEBTQWorldRegistries.h"
#include "ZEBTQEntities/ZEBTQAxisSystem.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQFactory.h"
#include "ZEBTQEntities/ZEBTQSerializationServices.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

const QELUUID ZEBTQWorld::ClassID_{"55300D4C-9209-42f6-B898-33199D1A691B"};
const QELClassInfo ZEBTQWorld::ClassInfo_{"ZEBTQWorld", typeid(ZEBTQWorld), sizeof(ZEBTQWorld),
                                          &ZEBTQWorld::_CreateObject, &QELExtensionObject::ClassInfo_};

const QELUUID& ZEBTQWorld::ClassID() {
    return ClassID_;
}
const QELClassInfo& ZEBTQWorld::ClassInfo() {
    return ClassInfo_;
}
const char* ZEBTQWorld::ClassName() {
    return ClassInfo_.getClassName();
}
const char* ZEBTQWorld::getClassName() const {
    return ClassName();
}
const QELClassInfo& ZEBTQWorld::getClassInfo() const {
    return ClassInfo_;
}
bool ZEBTQWorld::isInstanceOf(const QELClassInfo& info) const {
    return ClassInfo_.isInstanceOf(info);
}
bool ZEBTQWorld::isDerivedFrom(const QELClassInfo& info) const {
    return ClassInfo_.isDerivedFrom(info);
}
const QELUUID& ZEBTQWorld::getClassID() const {
    return ClassID_;
}

// Construction and destruction ------------------------------------------------------------------

ZEBTQWorld::ZEBTQWorld() : m_registries(std::make_unique<Registries>()) {
    m_globalBody = ZEBTQBody::create(u"GlobalBody");
    m_globalAxisSystem = ZEBTQAxisSystem::create(u"GlobalAxisSystem");
    if (m_globalBody && m_globalAxisSystem) {
        m_globalBody->AddGeometry(m_globalAxisSystem);
        m_globalAxisSystem->SetBody(m_globalBody);
        m_globalBody->Fix();
        m_registries->get<ZEBTQBody>().Add(m_globalBody);
        m_registries->get<ZEBTQGeometry>().Add(m_globalAxisSystem);
    } else {
        ZEBTQ_REPORT();
    }
    m_globalTime = ZEBTQVariable::create(u"GlobalTime");
    if (m_globalTime) {
        m_globalTime->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Time);
        m_registries->get<ZEBTQVariable>().Add(m_globalTime);
    } else {
        ZEBTQ_REPORT();
    }
    m_factory = std::make_shared<ZEBHXFactory>();
}

ZEBTQWorld::ZEBTQWorld(const ZEBTQWorld& other, QELDynamicObject::CopyMode)
    : QELExtensionObject(), m_linearTolerance(other.m_linearTolerance),
      m_angularTolerance(other.m_angularTolerance), m_origin(other.m_origin), m_gravity(other.m_gravity),
      m_registries(std::make_unique<Registries>(*other.m_registries)), m_globalBody(other.m_globalBody),
      m_globalAxisSystem(other.m_globalAxisSystem), m_globalTime(other.m_globalTime),
      m_factory(other.m_factory) {
    for (int i = 0; i < 3; ++i)
        m_size[i] = other.m_size[i];
}

ZEBTQWorld::~ZEBTQWorld() {
    m_loader = nullptr;
    m_factory.reset();
    if (m_table)
        std::exchange(m_table, nullptr)->Release();
    m_globalTime.detach();
    m_globalAxisSystem.detach();
    m_globalBody.detach();
    // The registries go in the reverse of their order.
}

QELDynamicObject* ZEBTQWorld::_CreateObject() {
    return new ZEBTQWorld();
}
QELDynamicObject* ZEBTQWorld::_replicateObject() const {
    return new ZEBTQWorld();
}
QELDynamicObject* ZEBTQWorld::_duplicateObject(QELDynamicObject::CopyMode mode) const {
    return new ZEBTQWorld(*this, mode);
}

QELSharedHandle<ZEBTQWorld> ZEBTQWorld::CreateObject(QELSharedHandle<QELBasicWorld> basicWorld) {
    QELSharedHandle<ZEBTQWorld> world(new ZEBTQWorld());
    world->bindExtension(QELSharedHandle<QELExtendibleObject>(basicWorld));
    return world;
}

QELSharedHandle<ZEBTQWorld> ZEBTQWorld::create(QELSharedHandle<QELBasicWorld> basicWorld) {
    return CreateObject(std::move(basicWorld));
}

QELSharedHandle<ZEBTQWorld> ZEBTQWorld::CloneObject(QELSharedHandle<ZEBTQWorld> world,
                                                    QELDynamicObject::CopyMode mode,
                                                    QELSharedHandle<QELBasicWorld> basicWorld) {
    if (!world)
        return {};
    const QELSharedHandle<ZEBTQWorld> source(world, 1);
    QELDynamicObject* copy = source->duplicateObject(mode, QELSharedHandle<QELNotificationAgent>(basicWorld));
    QELSharedHandle<ZEBTQWorld> result(dynamic_cast<ZEBTQWorld*>(copy));
    if (!result) {
        delete copy;
        return {};
    }
    result->bindExtension(QELSharedHandle<QELExtendibleObject>(basicWorld));
    return result;
}

QELSharedHandle<ZEBTQWorld> ZEBTQWorld::clone(QELSharedHandle<ZEBTQWorld> world,
                                              QELDynamicObject::CopyMode mode,
                                              QELSharedHandle<QELBasicWorld> basicWorld) {
    return CloneObject(std::move(world), mode, std::move(basicWorld));
}

void ZEBTQWorld::DestroyObject(QELSharedHandle<ZEBTQWorld> world) {
    if (world)
        QELSharedHandle<ZEBTQWorld>(world, 2)->orphanObject();
}

void ZEBTQWorld::destroy(QELSharedHandle<ZEBTQWorld>& world) {
    if (!world)
        return;
    QELSharedHandle<ZEBTQWorld>(world, 2)->orphanObject();
    world.detach();
}

void ZEBTQWorld::orphanObject() {
    if (isOrphaned())
        return;
    orphanMembers();
    QELExtensionObject::orphanObject();
    // Unbound now, the world lets go of the basic world that cloning made for it.
    m_clonedBasicWorld.detach();
}

void ZEBTQWorld::orphanMembers() {
    RemoveGlobals();
}

void ZEBTQWorld::bindMembers() {}

HRESULT ZEBTQWorld::RemoveGlobals() {
    if (m_globalBody && m_globalAxisSystem)
        ZEBTQAxisSystem::destroy(m_globalAxisSystem);
    return S_OK;
}

// Settings, loader, table, globals ----------------------------------------------------------------

void ZEBTQWorld::SetOrigin(const ZEBMathPoint& origin) {
    m_origin = origin;
}
void ZEBTQWorld::GetOrigin(ZEBMathPoint& origin) const {
    origin = m_origin;
}
void ZEBTQWorld::SetSize(double x, double y, double z) {
    m_size[0] = x;
    m_size[1] = y;
    m_size[2] = z;
}
void ZEBTQWorld::GetSize(double& x, double& y, double& z) const {
    x = m_size[0];
    y = m_size[1];
    z = m_size[2];
}
void ZEBTQWorld::SetGravity(const ZEBMathVector& gravity) {
    m_gravity = gravity;
}
void ZEBTQWorld::GetGravity(ZEBMathVector& gravity) const {
    gravity = m_gravity;
}

HRESULT ZEBTQWorld::GetHXFactory(ZEBHXFactory*& factory) const {
    factory = m_factory.get();
    if (!factory) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ZEBTQWorld::SetLoader(ZEBBaseUnknown* loader, int number) {
    if (!loader && number != 0)
        return S_FALSE;
    m_loader = loader;
    m_loaderNumber = loader ? number : 0;
    return S_OK;
}

HRESULT ZEBTQWorld::GetLoader(ZEBBaseUnknown*& loader, int& number) {
    if (!m_loader)
        return S_FALSE;
    loader = m_loader;
    number = m_loaderNumber;
    return S_OK;
}

HRESULT ZEBTQWorld::SetTable(ZEBBaseUnknown* table) {
    if (!table)
        return S_FALSE;
    // The new reference first, so that setting the table held again keeps it alive.
    table->AddRef();
    if (m_table)
        m_table->Release();
    m_table = table;
    return S_OK;
}

HRESULT ZEBTQWorld::GetTable(ZEBBaseUnknown*& table) {
    if (!m_table)
        return S_FALSE;
    m_table->AddRef();
    table = m_table;
    return S_OK;
}

HRESULT ZEBTQWorld::GetGlobalBody(QELSharedHandle<ZEBTQBody>& body) const {
    body = m_globalBody;
    return S_OK;
}
HRESULT ZEBTQWorld::GetGlobalAxisSystem(QELSharedHandle<ZEBTQAxisSystem>& axisSystem) const {
    axisSystem = m_globalAxisSystem;
    return S_OK;
}
HRESULT ZEBTQWorld::GetGlobalTime(QELSharedHandle<ZEBTQVariable>& time) const {
    time = m_globalTime;
    return S_OK;
}
HRESULT ZEBTQWorld::SetGlobalBody(const QELSharedHandle<ZEBTQBody>& body) {
    m_globalBody = body;
    return S_OK;
}
HRESULT ZEBTQWorld::SetGlobalAxisSystem(const QELSharedHandle<ZEBTQAxisSystem>& axisSystem) {
    m_globalAxisSystem = axisSystem;
    return S_OK;
}
HRESULT ZEBTQWorld::SetGlobalTime(const QELSharedHandle<ZEBTQVariable>& time) {
    m_globalTime = time;
    return S_OK;
}

// Registry access ---------------------------------------------------------------------------------

void ZEBTQWorld::AdoptValue(const QELSharedHandle<ZEBTQValue>& value) {
    const QELSharedHandle<QELBasicWorld> basicWorld(getExtendible());
    if (!basicWorld) {
        ZEBTQ_REPORT();
        return;
    }
    const QELSharedHandle<QELBasicWorld> held(basicWorld, 2);
    if (!held) {
        ZEBTQ_REPORT();
        return;
    }
    if (!value)
        return;
    const QELSharedHandle<QELBasicEntity> child(value);
    if (!held->hasLogicalChild(child))
        held->addLogicalChild(child);
}

template <class T> HRESULT ZEBTQWorld::Add(const QELSharedHandle<T>& entity) {
    if constexpr (std::is_same_v<T, ZEBTQValue>)
        AdoptValue(entity);
    return m_registries->get<T>().Add(QELSharedHandle<T>(entity, 0));
}

template <class T>
HRESULT ZEBTQWorld::Add(ZEBBaseUnknown_var key1, ZEBBaseUnknown_var key2, const QELSharedHandle<T>& entity) {
    if constexpr (std::is_same_v<T, ZEBTQValue>)
        AdoptValue(entity);
    return m_registries->get<T>().Add(key1, key2, QELSharedHandle<T>(entity, 0));
}

template <class T> int ZEBTQWorld::Count() const {
    return m_registries->get<T>().Count();
}

int ZEBTQWorld::GetBodyCount() const {
    return Count<ZEBTQBody>();
}

template <class T> HRESULT ZEBTQWorld::EmptyRegistry() {
    return m_registries->get<T>().EmptyRegistry();
}

template <class T> HRESULT ZEBTQWorld::Get(int index, QELSharedHandle<T>& entity) const {
    return m_registries->get<T>().Get(index, entity);
}

template <class T>
HRESULT ZEBTQWorld::Get(ZEBBaseUnknown_var key1, ZEBBaseUnknown_var key2, QELSharedHandle<T>& entity) const {
    return m_registries->get<T>().Get(key1, key2, entity);
}

template <class T>
HRESULT ZEBTQWorld::Get(ZEBBaseUnknown_var key1, ZEBBaseUnknown_var key2,
                        QELSharedVector<T>& entities) const {
    return m_registries->get<T>().Get(key1, key2, entities);
}

template <class T>
HRESULT ZEBTQWorld::GetKeys(const QELSharedHandle<T>& entity, ZEBBaseUnknown_var& key1,
                            ZEBBaseUnknown_var& key2) const {
    return m_registries->get<T>().GetKeys(QELSharedHandle<T>(entity, 0), key1, key2);
}

template <class T> HRESULT ZEBTQWorld::Remove(const QELSharedHandle<T>& entity) {
    return m_registries->get<T>().Remove(QELSharedHandle<T>(entity, 0));
}

HRESULT ZEBTQWorld::GetKeys(const QELSharedHandle<QELBasicEntity>& entity, ZEBBaseUnknown_var& key1,
                            ZEBBaseUnknown_var& key2) const {
    // A null handle matches nothing, as in each kind's registry.
    if (!entity) {
        key1.reset();
        key2.reset();
        return S_FALSE;
    }
    HRESULT result = E_FAIL;
    // The first kind, in registry order, that the entity's class derives from.
    ZEBTQWorldKinds::anyOf([&]<class T>(ZEBTQKindTag<T>) {
        if (!entity->isDerivedFrom(T::ClassInfo_))
            return false;
        result = GetKeys<T>(QELSharedHandle<T>(entity), key1, key2);
        return true;
    });
    return result;
}

// Writing the whole model -----------------------------------------------------------------------

namespace {

// A group of three doubles under `parent`; a group that cannot be added is left out (the writer
// node reports it).
void writeTriple(ZEBTQSerializer* parent, const char16_t* group, const char16_t* const names[3],
                 const double values[3]) {
    ZEBTQSerializer* element = nullptr;
    if (FAILED(parent->AddElement(group, element)) || !element)
        return;
    for (int i = 0; i < 3; ++i) {
        ZEBTQSerializer* child = nullptr;
        element->AddElement(names[i], child, values[i]);
    }
}

// Reads the doubles of a group that is present into `values`; a missing one keeps its value (the
// reader node reports it). False when the group is absent.
bool readTriple(const ZEBTQDeserializer* parent, const char16_t* group, const char16_t* const names[3],
                double values[3]) {
    if (!parent->HasElement(group))
        return false;
    ZEBTQDeserializer* element = nullptr;
    parent->GetElement(group, element);
    if (!element)
        return false;
    for (int i = 0; i < 3; ++i) {
        ZEBTQDeserializer* child = nullptr;
        element->GetElement(names[i], child, values[i]);
    }
    return true;
}

const char16_t* const OriginNames[3] = {u"Ox", u"Oy", u"Oz"};
const char16_t* const SizeNames[3] = {u"SizeX", u"SizeY", u"SizeZ"};
const char16_t* const GravityNames[3] = {u"Gx", u"Gy", u"Gz"};

template <class T>
void writeKind(ZEBTQSerializer* world, const char16_t* plural, const ZEBTQRegistry<T>& registry) {
    if (registry.Count() <= 0)
        return;
    ZEBTQSerializer* element = nullptr;
    if (FAILED(world->AddElement(plural, element)) || !element) {
        ZEBTQ_REPORT();
        return;
    }
    for (int i = 0; i < registry.Count(); ++i) {
        QELSharedHandle<T> entity;
        if (FAILED(registry.Get(i, entity)) || !entity) {
            ZEBTQ_REPORT();
            continue;
        }
        if (FAILED(entity->Serialize(element)))
            ZEBTQ_REPORT();
    }
}

void writeGlobal(ZEBTQSerializer* globals, const char16_t* name, const ZEBTQEntity* global) {
    ZEBTQSerializer* element = nullptr;
    if (FAILED(globals->AddElement(name, element)) || !element) {
        ZEBTQ_REPORT();
        return;
    }
    if (!global) {
        ZEBTQ_REPORT();
        return;
    }
    std::u16string identifier;
    if (SUCCEEDED(global->GetIdentifier(identifier)) && FAILED(element->AddAttribute(u"id", identifier)))
        ZEBTQ_REPORT();
    if (FAILED(
            element->AddAttribute(u"name", global->getEntityName(0, QELBasicEntity::ExternalNameSeparator))))
        ZEBTQ_REPORT();
}

} // namespace

HRESULT ZEBTQWorld::Serialize(ZEBTQSerializer* node) const {
    ZEBTQSerializer* world = nullptr;
    if (!node || FAILED(node->AddElement(u"World", world)) || !world)
        return E_FAIL;
    world->AddAttribute(u"linear_tolerance", m_linearTolerance);
    world->AddAttribute(u"angular_tolerance", m_angularTolerance);
    double origin[3];
    m_origin.GetCoord(origin[0], origin[1], origin[2]);
    writeTriple(world, u"Origin", OriginNames, origin);
    writeTriple(world, u"Size", SizeNames, m_size);
    const double gravity[3] = {m_gravity.GetX(), m_gravity.GetY(), m_gravity.GetZ()};
    writeTriple(world, u"Gravity", GravityNames, gravity);

    ZEBTQSerializer* globals = nullptr;
    if (SUCCEEDED(world->AddElement(u"Globals", globals)) && globals) {
        writeGlobal(globals, u"GlobalBody", m_globalBody.get());
        writeGlobal(globals, u"GlobalAxisSystem", m_globalAxisSystem.get());
        writeGlobal(globals, u"GlobalTime", m_globalTime.get());
    }

    ZEBTQVisitInOrder<ZEBTQDocumentOrder>([&]<class T>(ZEBTQKindTag<T>, const ZEBTQPluralElement& plural) {
        writeKind(world, plural.name, m_registries->get<T>());
    });
    return S_OK;
}

// Loading the whole model ------------------------------------------------------------------------

namespace {

// Visits every child of every plural element, in document order.
template <class Visit> void forEachChild(const ZEBTQDeserializer* world, Visit visit) {
    std::u16string name;
    for (const ZEBTQPluralElement& plural : ZEBTQDocumentOrder) {
        const ZEBTQDeserializer* element = ZEBTQTreeReading::Next(*world, plural.name);
        if (!element)
            continue;
        // Nothing is added to the tree while it is read, so the children stay where they are.
        for (const ZEBTQDeserializer* child : ZEBTQTreeReading::All(*element)) {
            child->GetId(name);
            visit(element, child, name);
        }
    }
}

// An identifier map entry, sorted by identifier. The first twelve code units are packed into three
// words that compare as the text does, so that most comparisons read no string.
struct IdentifierInOrder {
    std::uint64_t head[3] = {0, 0, 0};
    const ZEBTQIdentifierMap::value_type* entry;

    explicit IdentifierInOrder(const ZEBTQIdentifierMap::value_type& identified) : entry(&identified) {
        const std::u16string& text = identified.first;
        for (std::size_t i = 0; i < 12 && i < text.size(); ++i)
            head[i / 4] |= static_cast<std::uint64_t>(text[i]) << (16 * (3 - i % 4));
    }
    // Shorter texts pad with zeros, so equal heads may still differ: then the texts decide.
    bool operator<(const IdentifierInOrder& other) const {
        for (std::size_t k = 0; k < 3; ++k)
            if (head[k] != other.head[k])
                return head[k] < other.head[k];
        return entry->first < other.entry->first;
    }
};

// The factory's creation function of each element name met, the last one first: the children of a
// plural element mostly share one name.
class MakerByName {
public:
    // The function for the class that the element name stands for, or null when none is registered;
    // `lookUp` finds it by class name.
    template <class LookUp>
    ZEBTQGenericFactoryBase::CreateFunction find(const std::u16string& name, LookUp lookUp) {
        if (m_last < m_known.size() && m_known[m_last].first == name)
            return m_known[m_last].second;
        for (std::size_t k = 0; k < m_known.size(); ++k) {
            if (m_known[k].first == name) {
                m_last = k;
                return m_known[k].second;
            }
        }
        m_known.emplace_back(name, lookUp(ZEBTQSerializationServices::to_type(name)));
        m_last = m_known.size() - 1;
        return m_known.back().second;
    }

private:
    std::vector<std::pair<std::u16string, ZEBTQGenericFactoryBase::CreateFunction>> m_known;
    std::size_t m_last = 0;
};

} // namespace

HRESULT ZEBTQWorld::Deserialize(const ZEBTQDeserializer* node) {
    if (!node)
        return E_FAIL;
    // A tree read before starts again from its first children.
    node->ResetCursors();
    // Nothing changes for a document without "World".
    ZEBTQDeserializer* world = nullptr;
    node->GetElement(u"World", world);
    if (!world)
        return E_FAIL;

    if (!m_globalTime)
        ZEBTQ_REPORT();

    // The settings are read aside and kept only once the load has succeeded.
    double linearTolerance = m_linearTolerance;
    double angularTolerance = m_angularTolerance;
    world->GetAttribute(u"linear_tolerance", linearTolerance);
    world->GetAttribute(u"angular_tolerance", angularTolerance);
    double origin[3] = {0.0, 0.0, 0.0};
    const bool hasOrigin = readTriple(world, u"Origin", OriginNames, origin);
    double size[3] = {m_size[0], m_size[1], m_size[2]};
    readTriple(world, u"Size", SizeNames, size);
    double gravity[3] = {m_gravity.GetX(), m_gravity.GetY(), m_gravity.GetZ()};
    const bool hasGravity = readTriple(world, u"Gravity", GravityNames, gravity);

    ZEBTQIdentifierMap map;
    const QELSharedHandle<QELBasicWorld> basicWorld(getExtendible());
    // Everything this load made. When a reference of the wrong kind throws out of the reading, these
    // are destroyed again (undoing the links made so far) before the exception goes on: nothing of a
    // failed document stays behind, linked and unreachable, and the world keeps its settings, globals
    // and registries as they were.
    std::vector<QELSharedHandle<ZEBTQEntity>> created;
    QELSharedHandle<ZEBTQBody> loadedBody;
    QELSharedHandle<ZEBTQAxisSystem> loadedAxisSystem;
    QELSharedHandle<ZEBTQVariable> loadedTime;
    try {

        // Pass 1: every entity made from its element name and recorded by identifier, in document
        // order (a repeated identifier keeps the last entity). The map is sized for every child
        // first, so that it never rehashes. `made` holds, child by child, the entity made and
        // identified (null: none).
        std::size_t children = 0;
        for (const ZEBTQPluralElement& plural : ZEBTQDocumentOrder) {
            const auto elements = ZEBTQTreeReading::Named(*world, plural.name);
            if (!elements.empty())
                children += ZEBTQTreeReading::All(*elements.front()).size();
        }
        map.reserve(children);
        std::vector<ZEBTQEntity*> made;
        made.reserve(children);
        created.reserve(children);
        MakerByName makers;
        bool repeated = false;
        forEachChild(world, [&](const ZEBTQDeserializer*, const ZEBTQDeserializer* child,
                                const std::u16string& name) {
            made.push_back(nullptr);
            QELSharedHandle<ZEBTQEntity> entity;
            const ZEBTQGenericFactoryBase::CreateFunction make =
                makers.find(name, [](const std::string& className) { return ZEBTQFactory::Find(className); });
            if (make)
                entity = make();
            if (!entity) {
                ZEBTQ_REPORT(); // no class of that name, as the factory reports it
                return;
            }
            created.push_back(entity);
            std::u16string_view identifier;
            if (!ZEBTQTreeReading::Text(*child, u"id", identifier)) {
                ZEBTQ_REPORT();
                return;
            }
            made.back() = entity.get();
            const auto [at, added] = map.try_emplace(std::u16string(identifier));
            at->second = entity;
            repeated = repeated || !added;
            if (!basicWorld) {
                ZEBTQ_REPORT();
                return;
            }
            // A child already there stays as it is.
            basicWorld->addLogicalChild(QELSharedHandle<QELBasicEntity>(entity));
        });

        // Pass 2: each entity reads its own element from its plural element and resolves its
        // references. Unless an identifier is repeated, the entity that the map gives a child is the
        // one made for it, so only the children without one are looked up.
        std::u16string identifier;
        std::size_t visited = 0;
        forEachChild(world, [&](const ZEBTQDeserializer* element, const ZEBTQDeserializer* child,
                                const std::u16string& name) {
            ZEBTQEntity* entity = repeated ? nullptr : made[visited];
            ++visited;
            if (!entity) {
                std::u16string_view text;
                const bool hasIdentifier = ZEBTQTreeReading::Text(*child, u"id", text);
                identifier.assign(text);
                const auto found = hasIdentifier ? map.find(identifier) : map.end();
                entity = found == map.end() ? nullptr : found->second.get();
            }
            if (!entity) {
                ZEBTQ_REPORT();
                // Take the skipped element off its name's cursor, so that each later entity of that
                // name still reads its own element.
                ZEBTQDeserializer* skipped = nullptr;
                element->GetElement(name, skipped);
                return;
            }
            if (FAILED(entity->Deserialize(element, map)))
                ZEBTQ_REPORT();
        });
        std::vector<ZEBTQEntity*>().swap(made);

        // The globals that the document names, resolved before anything is registered: a global of
        // the wrong kind throws here, like any other reference.
        ZEBTQDeserializer* globals = nullptr;
        world->GetElement(u"Globals", globals);
        auto global = [&](const char16_t* name) -> QELSharedHandle<ZEBTQEntity> {
            if (!globals || !globals->HasElement(name))
                return {};
            ZEBTQDeserializer* reference = nullptr;
            globals->GetElement(name, reference);
            return ZEBTQResolveReference(reference, map);
        };
        if (const auto body = global(u"GlobalBody"))
            loadedBody = QELSharedHandle<ZEBTQBody>(body);
        if (const auto axisSystem = global(u"GlobalAxisSystem"))
            loadedAxisSystem = QELSharedHandle<ZEBTQAxisSystem>(axisSystem);
        if (const auto time = global(u"GlobalTime"))
            loadedTime = QELSharedHandle<ZEBTQVariable>(time);
    } catch (...) {
        for (auto& entity : created)
            ZEBTQEntity::destroy(entity);
        throw;
    }

    // Nothing can fail from here on: the settings are kept.
    m_linearTolerance = linearTolerance;
    m_angularTolerance = angularTolerance;
    if (hasOrigin)
        m_origin.SetCoord(origin[0], origin[1], origin[2]);
    m_size[0] = size[0];
    m_size[1] = size[1];
    m_size[2] = size[2];
    if (hasGravity)
        m_gravity.SetCoord(gravity[0], gravity[1], gravity[2]);

    // Registration, in identifier order, as the first kind in registration order that the class
    // information matches. Values go through Add<ZEBTQValue>, which keeps them children of the basic
    // world.
    std::vector<QELSharedHandle<ZEBTQEntity>> toRegister;
    {
        std::vector<IdentifierInOrder> inOrder;
        inOrder.reserve(map.size());
        for (const auto& entry : map)
            inOrder.push_back(IdentifierInOrder(entry));
        std::sort(inOrder.begin(), inOrder.end());
        toRegister.reserve(inOrder.size());
        for (const IdentifierInOrder& inPlace : inOrder)
            if (inPlace.entry->second)
                toRegister.push_back(inPlace.entry->second);
    }
    // The map is done with: its memory goes to the registries.
    ZEBTQIdentifierMap().swap(map);
    for (const QELSharedHandle<ZEBTQEntity>& entity : toRegister) {
        ZEBTQVisitInOrder<ZEBTQRegistrationOrder>([&]<class T>(ZEBTQKindTag<T>, std::size_t) {
            if (!entity->isDerivedFrom(T::ClassInfo_))
                return false;
            if constexpr (std::is_same_v<T, ZEBTQValue>)
                Add<ZEBTQValue>(QELSharedHandle<ZEBTQValue>(entity));
            else
                m_registries->get<T>().Add(QELSharedHandle<T>(entity));
            return true;
        });
    }

    // A global that the document replaces leaves its registry; the others keep their places. A
    // replaced global axis system and the global body it came with hold each other, so that link
    // alone is undone: whatever else of the earlier model is linked to either keeps its links.
    const QELSharedHandle<ZEBTQBody> previousBody = m_globalBody;
    const QELSharedHandle<ZEBTQAxisSystem> previousAxisSystem = m_globalAxisSystem;
    const QELSharedHandle<ZEBTQVariable> previousTime = m_globalTime;
    if (loadedBody && !(loadedBody == previousBody)) {
        m_globalBody = loadedBody;
        if (previousBody)
            m_registries->get<ZEBTQBody>().Remove(previousBody);
    }
    if (loadedAxisSystem && !(loadedAxisSystem == previousAxisSystem)) {
        m_globalAxisSystem = loadedAxisSystem;
        if (previousAxisSystem) {
            m_registries->get<ZEBTQGeometry>().Remove(previousAxisSystem);
            if (previousBody) {
                const QELSharedHandle<ZEBTQGeometry> geometry(previousAxisSystem);
                QELSharedHandle<ZEBTQBody> itsBody;
                previousAxisSystem->GetBody(itsBody);
                if (itsBody == previousBody)
                    previousAxisSystem->RemoveBody(previousBody);
                previousBody->RemoveGeometry(geometry);
            }
        }
    }
    if (loadedTime && !(loadedTime == previousTime)) {
        m_globalTime = loadedTime;
        if (previousTime)
            m_registries->get<ZEBTQVariable>().Remove(previousTime);
    }
    return S_OK;
}

// The registry access of the fourteen kinds.
#define ZEBTQ_WORLD_ACCESS(T)                                                                                \
    template HRESULT ZEBTQWorld::Add<T>(const QELSharedHandle<T>&);                                          \
    template HRESULT ZEBTQWorld::Add<T>(ZEBBaseUnknown_var, ZEBBaseUnknown_var, const QELSharedHandle<T>&);  \
    template int ZEBTQWorld::Count<T>() const;                                                               \
    template HRESULT ZEBTQWorld::EmptyRegistry<T>();                                                         \
    template HRESULT ZEBTQWorld::Get<T>(int, QELSharedHandle<T>&) const;                                     \
    template HRESULT ZEBTQWorld::Get<T>(ZEBBaseUnknown_var, ZEBBaseUnknown_var, QELSharedHandle<T>&) const;  \
    template HRESULT ZEBTQWorld::Get<T>(ZEBBaseUnknown_var, ZEBBaseUnknown_var, QELSharedVector<T>&) const;  \
    template HRESULT ZEBTQWorld::GetKeys<T>(const QELSharedHandle<T>&, ZEBBaseUnknown_var&,                  \
                                            ZEBBaseUnknown_var&) const;                                      \
    template HRESULT ZEBTQWorld::Remove<T>(const QELSharedHandle<T>&);

ZEBTQ_FOR_EACH_WORLD_KIND(ZEBTQ_WORLD_ACCESS)
