// A small mechanism for whole-world tests, benchmarks and the demo: a chain of bodies, each with a
// placement, mass properties and an axis system, a point and a plane; parameters with child
// parameters, values and supports; variables linked to constraints; a state.
#pragma once

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <string>
#include <vector>

namespace zebtq_test {

struct Model {
    QELSharedHandle<QELBasicWorld> basicWorld;
    QELSharedHandle<ZEBTQWorld> world;
    // Every entity the builder made, globals first, in registration order within each kind.
    std::vector<QELSharedHandle<ZEBTQEntity>> entities;

    Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    // Destroys every entity and the world, so that the links holding them both ways are undone.
    ~Model();

    // Gives every entity (globals included) an identifier that sorts in registration order, so
    // that loading a written model registers its entities in the order they were written.
    void numberIdentifiers(const std::u16string& prefix = u"e");
};

// The world's three globals: body, axis system and time (null where it holds none).
std::vector<QELSharedHandle<ZEBTQEntity>> globalsOf(const ZEBTQWorld& world);
// Every entity that `world` registers, kind by kind in registry order, each kind in registration
// order.
std::vector<QELSharedHandle<ZEBTQEntity>> registeredEntities(const ZEBTQWorld& world);

// Destroys every entity that `world` registers and its globals, then the world (a world that the
// caller did not build entity by entity, such as a clone); the handle is null afterwards.
void destroyWithEntities(QELSharedHandle<ZEBTQWorld>& world);

// Six bodies named R, A, B, C, D, E of the kind Body, linked as impacted children
// R -> (A, B), A -> (C), B -> (C, D), C -> (E): a forest in which C is reached twice.
template <class Body> std::vector<QELSharedHandle<Body>> impactedForest() {
    std::vector<QELSharedHandle<Body>> b;
    for (const char16_t* name : {u"R", u"A", u"B", u"C", u"D", u"E"})
        b.push_back(Body::create(name));
    b[0]->AddImpactedChildBody(b[1]);
    b[0]->AddImpactedChildBody(b[2]);
    b[1]->AddImpactedChildBody(b[3]);
    b[2]->AddImpactedChildBody(b[3]);
    b[2]->AddImpactedChildBody(b[4]);
    b[3]->AddImpactedChildBody(b[5]);
    return b;
}

// A world to load a written model into; every entity that it registers once loaded goes with it.
struct LoadedModel : Model {
    ~LoadedModel() {
        for (QELSharedHandle<ZEBTQEntity>& entity : registeredEntities(*world))
            entities.push_back(entity);
    }
};

// A model of `bodies` bodies chained by impacted-child links.
void buildChain(Model& model, int bodies);

// Adds a chain of `parameters` parameters, each the child of the one before, registered (and so
// written) root first or deepest first.
void addParameterChain(Model& model, int parameters, bool deepestFirst);

// Adds `bodies` planar bodies on one sketch, chained by planar impacted-child links, each with a
// planar placement, a plane placement (which is not written), planar kinematics and mass properties,
// a planar point and a planar circle linked both ways; the first body has a planar displacement
// sensor. Every other body is fixed in the plane.
void buildPlanarChain(Model& model, int bodies);

// Gives every body of the model (the global body apart) stream-backed entities, linked both ways:
// a 3D body a modeller curve of two segments, a modeller surface and a representation shape; a
// planar body a planar modeller curve of one segment and a modeller-body shape.
void addStreamBacked(Model& model);

} // namespace zebtq_test
