// The chain of the whole-model benchmarks: n bodies, each with an axis system, a parameter and a
// variable, each body the impacted child of the one before.
#pragma once

#include <ZEBTQEntities/ZEBTQEntities.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zebtq_bench {

struct Chain {
    QELSharedHandle<QELBasicWorld> basicWorld = QELBasicWorld::create(u"BasicWorld");
    QELSharedHandle<ZEBTQWorld> world = ZEBTQWorld::create(basicWorld);
    std::vector<QELSharedHandle<ZEBTQEntity>> entities;

    Chain() = default;
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    ~Chain() {
        for (auto& entity : entities)
            ZEBTQEntity::destroy(entity);
        ZEBTQWorld::destroy(world);
    }
    // Takes the registered entities of a kind (those of a loaded world) for destruction.
    template <class T> void adopt() {
        for (int i = 0; i < world->Count<T>(); ++i) {
            QELSharedHandle<T> entity;
            world->Get<T>(i, entity);
            entities.push_back(entity);
        }
    }
};

inline void build(Chain& chain, int n) {
    QELSharedHandle<ZEBTQBody> previous;
    for (int i = 0; i < n; ++i) {
        auto body = ZEBTQBody::create(u"Link");
        body->SetPosition(
            ZEBMathTransformation(ZEBMath3x3Matrix(0, -1, 0, 1, 0, 0, 0, 0, 1), ZEBMathVector(i, 0, 0)), 0);
        body->SetMass(1.5);
        auto axes = ZEBTQAxisSystem::create(u"Frame");
        body->AddGeometry(axes);
        axes->SetBody(body);
        auto parameter = ZEBTQParameter::create(u"Length");
        body->AddParameter(parameter);
        auto variable = ZEBTQVariable::create(u"Angle");
        variable->SetValue(0.5);
        if (previous)
            previous->AddImpactedChildBody(body);
        previous = body;
        chain.world->Add<ZEBTQBody>(body);
        chain.world->Add<ZEBTQGeometry>(axes);
        chain.world->Add<ZEBTQAttribute>(parameter);
        chain.world->Add<ZEBTQVariable>(variable);
        chain.entities.insert(chain.entities.end(), {body, axes, parameter, variable});
    }
}

// Identifiers that sort in the order the entities were made (the world's globals first), so that a
// loaded chain, whose registries list entities in identifier order, writes the same file again.
inline void numberIdentifiers(Chain& chain) {
    std::vector<QELSharedHandle<ZEBTQEntity>> all;
    QELSharedHandle<ZEBTQBody> body;
    QELSharedHandle<ZEBTQAxisSystem> axes;
    QELSharedHandle<ZEBTQVariable> time;
    chain.world->GetGlobalBody(body);
    chain.world->GetGlobalAxisSystem(axes);
    chain.world->GetGlobalTime(time);
    all = {body, axes, time};
    all.insert(all.end(), chain.entities.begin(), chain.entities.end());
    int k = 0;
    for (const auto& entity : all) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "e%08d", k++);
        entity->SetIdentifier(std::u16string(digits, digits + std::char_traits<char>::length(digits)));
    }
}

} // namespace zebtq_bench
