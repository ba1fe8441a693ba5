// Shared pieces of the expression tests: a world to read expressions in, and round trips whose
// fresh entities sit in that world before they read, as in a whole-model load.
#pragma once

#include "support/MemoryTree.h"
#include "support/ReportCapture.h"

#include "Equations/ZEBHXFactory.h"
#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zebtq_test {

// A basic world with its world. The world is destroyed, not just dropped, so that its globals
// (which hold each other) go.
struct WorldFixture {
    QELSharedHandle<QELBasicWorld> basic = QELBasicWorld::create(u"BasicWorld");
    QELSharedHandle<ZEBTQWorld> world = ZEBTQWorld::create(basic);

    WorldFixture() = default;
    WorldFixture(const WorldFixture&) = delete;
    WorldFixture& operator=(const WorldFixture&) = delete;
    ~WorldFixture() { ZEBTQWorld::destroy(world); }

    ZEBHXFactory* factory() const {
        ZEBHXFactory* out = nullptr;
        world->GetHXFactory(out);
        return out;
    }
    QELSharedHandle<ZEBTQVariable> time() const {
        QELSharedHandle<ZEBTQVariable> out;
        world->GetGlobalTime(out);
        return out;
    }
    // Makes the entity a logical child of the basic world, so that it finds the world.
    void adopt(const QELSharedHandle<ZEBTQEntity>& entity) const {
        basic->addLogicalChild(QELSharedHandle<QELBasicEntity>(entity));
    }
};

inline std::string textOf(const ZEBHXEquation* equation) {
    return equation ? equation->GetText().CastToCharPtr() : "<none>";
}

inline std::string equationText(const ZEBTQExpression& expression) {
    ZEBHXEquation* equation = nullptr;
    expression.GetValue(equation);
    return textOf(equation);
}

inline ZEBTQExpression::VariableMapping mappingOf(const ZEBTQExpression& expression) {
    ZEBTQExpression::VariableMapping mapping;
    expression.GetVariableMapping(mapping);
    return mapping;
}

inline std::vector<QELSharedHandle<ZEBTQVariable>> variablesOf(const ZEBTQExpression& expression) {
    std::vector<QELSharedHandle<ZEBTQVariable>> out;
    for (int i = 0; i < expression.GetLinkedVariableCount(); ++i) {
        QELSharedHandle<ZEBTQVariable> variable;
        expression.GetLinkedVariable(i, variable);
        out.push_back(variable);
    }
    return out;
}

inline std::u16string identifierOf(const QELSharedHandle<ZEBTQEntity>& entity) {
    std::u16string id;
    entity->GetIdentifier(id);
    return id;
}

// A round trip as a world load does it: every entity writes its element under "All"; the tree is
// copied; a fresh entity is made by the factory for every element, recorded by identifier and made
// a child of `into`'s basic world; then each fresh entity reads "All", in the originals' order.
struct WorldRoundTrip {
    std::unique_ptr<MemoryWriter> written;
    std::unique_ptr<MemoryReader> read;
    ZEBTQIdentifierMap map;
    std::vector<HRESULT> results;
    int reports = 0;

    QELSharedHandle<ZEBTQEntity> of(const QELSharedHandle<ZEBTQEntity>& original) const {
        const auto found = map.find(identifierOf(original));
        return found == map.end() ? QELSharedHandle<ZEBTQEntity>() : found->second;
    }
};

inline WorldRoundTrip roundTripInWorld(const std::vector<QELSharedHandle<ZEBTQEntity>>& entities,
                                       const WorldFixture& into, const std::u16string& version = u"V4.1") {
    WorldRoundTrip result;
    result.written = std::make_unique<MemoryWriter>();
    result.written->SetVersion(version);
    ZEBTQSerializer* all = nullptr;
    result.written->AddElement(u"All", all);
    for (const auto& entity : entities)
        entity->Serialize(all);
    result.read = copyTree(*result.written);

    ZEBTQDeserializer* allRead = nullptr;
    result.read->GetElement(u"All", allRead);
    if (!allRead)
        return result;
    ReportCapture reports;
    ZEBTQDeserializer::ChildList elements;
    allRead->GetElements(elements);
    for (const ZEBTQDeserializer* element : elements) {
        std::u16string name, id;
        element->GetId(name);
        element->GetAttribute(u"id", id);
        QELSharedHandle<ZEBTQEntity> fresh;
        if (SUCCEEDED(ZEBTQFactory::Create(ZEBTQSerializationServices::to_type(name), fresh))) {
            result.map[id] = fresh;
            into.adopt(fresh);
        }
    }
    for (const auto& original : entities) {
        const QELSharedHandle<ZEBTQEntity> fresh = result.of(original);
        result.results.push_back(fresh ? fresh->Deserialize(allRead, result.map) : E_FAIL);
    }
    result.reports = reports.count();
    return result;
}

} // namespace zebtq_test
