// The demo's slider-crank mechanism: a world and everything the host made for it. The builder is a
// library of its own, so that the tests can keep the tree that it writes as a fixture.
#pragma once

#include <ZEBTQEntities/ZEBTQEntities.h>

#include <vector>

namespace zebtq_demo {

// Linked entities hold each other, so the host destroys them (and the world) when it is done.
struct Mechanism {
    QELSharedHandle<QELBasicWorld> basicWorld = QELBasicWorld::create(u"BasicWorld");
    QELSharedHandle<ZEBTQWorld> world = ZEBTQWorld::create(basicWorld);
    std::vector<QELSharedHandle<ZEBTQEntity>> made;

    Mechanism() = default;
    Mechanism(const Mechanism&) = delete;
    Mechanism& operator=(const Mechanism&) = delete;
    ~Mechanism();

    template <class Kind, class T> QELSharedHandle<T> add(QELSharedHandle<T> entity) {
        world->Add<Kind>(QELSharedHandle<Kind>(entity));
        made.push_back(entity);
        return entity;
    }
    // Loaded entities belong to this mechanism too.
    template <class Kind> void adoptRegistered() {
        for (int i = 0; i < world->Count<Kind>(); ++i) {
            QELSharedHandle<Kind> entity;
            world->Get<Kind>(i, entity);
            made.push_back(entity);
        }
    }
    // Every kind that a loaded slider-crank holds.
    void adoptLoaded();
};

// Three bodies (crank, rod, slider) with a frame and a pin each, a ground plane, one curve or surface
// of each other analytic kind (circle to torus), a planar piston on a sketch with a planar point and
// circle, a design parameter with a crank-length parameter and its constant, a controlled crank
// angle, a modeller cam curve on the crank and a modeller surface on the slider, a graphic
// representation of the rod and a modeller body of the piston. Every entity, the globals first, gets an
// identifier that sorts in the order the entities were made ("e000", ...).
void build(Mechanism& m);

} // namespace zebtq_demo
