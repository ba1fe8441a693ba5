/*
 * Fills worlds with linked sample entities and takes such worlds down again. Each builder creates
 * an entity, adds it to the world under a kind and appends a handle to the model's entity list,
 * which the destructor later walks. The stream-backed entities are hung on bodies already in that
 * list, so addStreamBacked has to come after the chain builders, and numberIdentifiers reaches
 * only what is listed when it runs. A world that was not built this way has its entities read back
 * from its own registry before anything is destroyed.
 */
#include "support/ModelBuilder.h"

#include "support/ModellerSamples.h"
#include "support/TestKinds.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace zebtq_test {

// The initializers build on one another, so the members must stay declared in this order: the
// world needs the basic world, and the list starts with the globals read from that world.
Model::Model()
    : basicWorld(QELBasicWorld::create(u"BasicWorld")), world(ZEBTQWorld::create(basicWorld)),
      entities(globalsOf(*world)) {}

// The entities go before the world they are registered in. For a LoadedModel the derived
// destructor has already run and appended the registered entities, so this loop covers the loaded
// ones too.
Model::~Model() {
    for (auto& entity : entities)
        ZEBTQEntity::destroy(entity);
    ZEBTQWorld::destroy(world);
}

// The result has three entries in a fixed order; a global that the world lacks leaves a null
// handle in its place and does not shorten the list.
std::vector<QELSharedHandle<ZEBTQEntity>> globalsOf(const ZEBTQWorld& world) {
    QELSharedHandle<ZEBTQBody> body;
    QELSharedHandle<ZEBTQAxisSystem> axes;
    QELSharedHandle<ZEBTQVariable> time;
    world.GetGlobalBody(body);
    world.GetGlobalAxisSystem(axes);
    world.GetGlobalTime(time);
    return {body, axes, time};
}

std::vector<QELSharedHandle<ZEBTQEntity>> registeredEntities(const ZEBTQWorld& world) {
    std::vector<QELSharedHandle<ZEBTQEntity>> entities;
    // The empty tag argument only carries a type, which lets one generic lambda read registries of
    // different kinds and store the handles as plain entity handles. The order of the calls below
    // is the order of kinds in the result.
    auto take = [&]<class T>(std::type_identity<T>) {
        for (int i = 0; i < world.Count<T>(); ++i) {
            QELSharedHandle<T> entity;
            world.Get<T>(i, entity);
            entities.push_back(entity);
        }
    };
    take(std::type_identity<ZEBTQActuator>{});
    take(std::type_identity<ZEBTQBody>{});
    take(std::type_identity<ZEBTQConnector>{});
    take(std::type_identity<ZEBTQConstraint>{});
    take(std::type_identity<ZEBTQGeometry>{});
    take(std::type_identity<ZEBTQInteraction>{});
    take(std::type_identity<ZEBTQJoint>{});
    take(std::type_identity<ZEBTQMaterial>{});
    take(std::type_identity<ZEBTQSensor>{});
    take(std::type_identity<ZEBTQValue>{});
    take(std::type_identity<ZEBTQVariable>{});
    take(std::type_identity<ZEBTQShape>{});
    take(std::type_identity<ZEBTQAttribute>{});
    take(std::type_identity<ZEBTQSupport>{});
    return entities;
}

void destroyWithEntities(QELSharedHandle<ZEBTQWorld>& world) {
    if (!world)
        return;
    // The list is complete before the first destroy, because the lookup goes by index and must not
    // run over a registry that is changing.
    std::vector<QELSharedHandle<ZEBTQEntity>> entities = registeredEntities(*world);
    for (const auto& global : globalsOf(*world))
        entities.push_back(global);
    for (auto& entity : entities)
        ZEBTQEntity::destroy(entity);
    ZEBTQWorld::destroy(world);
}

void Model::numberIdentifiers(const std::u16string& prefix) {
    int n = 0;
    for (const auto& entity : entities) {
        char digits[16];
        // The zero padding makes text order agree with number order: e00000009 sorts before
        // e00000010, while unpadded e10 would sort before e9. Numbering restarts at 0 on each
        // call, and the globals, being first in the list, take 0 to 2.
        std::snprintf(digits, sizeof digits, "%08d", n++);
        entity->SetIdentifier(prefix + ZEBFromUTF8(digits));
    }
}

namespace {
std::u16string numbered(const char16_t* stem, int i) {
    // Sixteen characters hold the longest 32-bit int, eleven with its sign, and the terminating
    // null. The number is not padded, so the stem Link and 3 give Link3.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", i);
    return stem + ZEBFromUTF8(digits);
}
} // namespace

// Adds five entities of its own (root parameter, state, support, flag, note) and six per body
// (body, axis system, point, constant, parameter, variable), so three bodies add 23. With no
// bodies the five are still made.
void buildChain(Model& model, int bodies) {
    ZEBTQWorld& world = *model.world;
    // The adder fixes the kind to register under, which can differ from the entity's own type, as
    // with a parameter added as ZEBTQAttribute. Registering and listing are done together so that
    // the destructor finds what was added.
    auto add = [&](const auto& entity, auto adder) {
        adder(entity);
        model.entities.push_back(entity);
    };
    auto root = ZEBTQParameter::create(u"Design");
    add(root, [&](const auto& e) { world.Add<ZEBTQAttribute>(e); });
    auto state = ZEBTQState::create(u"Status");
    add(state, [&](const auto& e) { world.Add<ZEBTQAttribute>(e); });
    QELSharedHandle<ZEBTQBody> previous;
    for (int i = 0; i < bodies; ++i) {
        auto body = ZEBTQBody::create(numbered(u"Link", i));
        // A quarter turn about the z axis and an offset that moves with the index: i = 2 gives
        // (0.5, 2.5, -2).
        body->SetPosition(ZEBMathTransformation(ZEBMath3x3Matrix(0, -1, 0, 1, 0, 0, 0, 0, 1),
                                                ZEBMathVector(0.25 * i, 2.5, -i)),
                          0);
        body->SetMass(1.25 + i);
        body->SetCenterOfGravity(ZEBMathPoint(0.5, 0, 0));
        body->SetInertiaMatrix(ZEBMath3x3Matrix(2, 0, 0, 0, 3, 0, 0, 0, 4));
        add(body, [&](const auto& e) { world.Add<ZEBTQBody>(e); });
        // The first body has no predecessor. A parent is registered before its child here, as the
        // link is made after both are in the world.
        if (previous)
            previous->AddImpactedChildBody(body);
        previous = body;

        auto axes = ZEBTQAxisSystem::create(numbered(u"Frame", i));
        axes->SetAxisSystem(ZEBMathAxis(ZEBMathPoint(i, 0, 0), ZEBMathVector(0, 1, 0),
                                        ZEBMathVector(-1, 0, 0), ZEBMathVector(0, 0, 1)));
        auto point = ZEBTQPoint::create(numbered(u"Pin", i));
        point->SetPoint(ZEBMathPoint(i, 0.25, 0));
        // Both handles are converted to the common geometry type so that one loop can link them.
        // The link is made in both directions, since the body and the geometry each hold their own
        // side.
        for (const QELSharedHandle<ZEBTQGeometry>& geometry :
             {QELSharedHandle<ZEBTQGeometry>(axes), QELSharedHandle<ZEBTQGeometry>(point)}) {
            body->AddGeometry(geometry);
            geometry->SetBody(body);
            add(geometry, [&](const auto& e) { world.Add<ZEBTQGeometry>(e); });
        }

        auto length = ZEBTQConstant::create(numbered(u"Length", i));
        length->SetValue(0.75 * (i + 1));
        length->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
        add(QELSharedHandle<ZEBTQValue>(length), [&](const auto& e) { world.Add<ZEBTQValue>(e); });
        auto parameter = ZEBTQParameter::create(numbered(u"Param", i));
        parameter->AddValue(length);
        // The parameters are siblings under the one root, not a chain, and each is also reachable
        // from its body.
        root->AddChild(parameter);
        body->AddParameter(parameter);
        add(parameter, [&](const auto& e) { world.Add<ZEBTQAttribute>(e); });

        auto angle = ZEBTQVariable::create(numbered(u"Angle", i));
        angle->SetValue(0.5 * i);
        angle->SetMinValue(-3.14);
        angle->SetMaxValue(3.14);
        angle->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Angle);
        add(angle, [&](const auto& e) { world.Add<ZEBTQVariable>(e); });
    }
    auto support = ZEBTQSupport::create(u"Support");
    // The target is the last body of the chain, or the state when there are no bodies. Both
    // branches are converted to an entity handle because the conditional needs one common type.
    support->SetTarget(previous ? QELSharedHandle<ZEBTQEntity>(previous)
                                : QELSharedHandle<ZEBTQEntity>(state));
    root->AddSupport(support);
    add(support, [&](const auto& e) { world.Add<ZEBTQSupport>(e); });
    auto flag = ZEBTQBoolean::create(u"Enabled");
    flag->SetValue(1);
    // Formats below "V4.0" need a quantity on every value to read it back.
    flag->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Force);
    add(QELSharedHandle<ZEBTQValue>(flag), [&](const auto& e) { world.Add<ZEBTQValue>(e); });
    auto note = ZEBTQString::create(u"Note");
    note->SetValue(ZEBUnicodeString(u"Crank <& rocker> \u00E9"));
    note->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
    add(QELSharedHandle<ZEBTQValue>(note), [&](const auto& e) { world.Add<ZEBTQValue>(e); });
    // Only the flag is attached to the state; the note is registered with the world but nothing
    // built here refers to it.
    state->AddValue(flag);
}

void addParameterChain(Model& model, int parameters, bool deepestFirst) {
    std::vector<QELSharedHandle<ZEBTQParameter>> chain;
    for (int i = 0; i < parameters; ++i) {
        chain.push_back(ZEBTQParameter::create(u"P"));
        // The new parameter is already at the back of the vector, so its parent is the element at
        // i - 1.
        if (i > 0)
            chain[static_cast<std::size_t>(i - 1)]->AddChild(chain.back());
    }
    // The child links exist by now, so the reversal changes only the order of registration: three
    // parameters go in as 0, 1, 2 or as 2, 1, 0 with the same parentage.
    if (deepestFirst)
        std::reverse(chain.begin(), chain.end());
    for (const auto& parameter : chain) {
        model.world->Add<ZEBTQAttribute>(parameter);
        model.entities.push_back(parameter);
    }
}

// Adds one sketch, three entities per body (body, point, circle) and one sensor for the first
// body, so three bodies add 11. With no bodies only the sketch is added.
void buildPlanarChain(Model& model, int bodies) {
    ZEBTQWorld& world = *model.world;
    auto add = [&](const auto& entity, auto adder) {
        adder(entity);
        model.entities.push_back(entity);
    };
    auto sketch = ZEBTQSketch::create(u"Sketch");
    sketch->SetPlane(ZEBMathPlane(ZEBMathPoint(0, 0, 1), ZEBMathVector(0, 0, 1)));
    add(sketch, [&](const auto& e) { world.Add<ZEBTQGeometry>(e); });
    QELSharedHandle<ZEBTQBody2D> previous;
    for (int i = 0; i < bodies; ++i) {
        auto body = ZEBTQBody2D::create(numbered(u"Slider", i));
        body->SetPosition(
            ZEBMathTransformation2D(ZEBMath2x2Matrix(0, -1, 1, 0), ZEBMathVector2D(0.5 * i, -1)));
        body->Set3DPosition(ZEBMathTransformation(ZEBMath3x3Matrix(), ZEBMathVector(0, 0, i)));
        body->SetVelocity(ZEBMathVector2D(0, 0.25 * i), -1);
        body->SetAcceleration(ZEBMathVector2D(i, 0), 0.5);
        body->SetMass(0.75 + i);
        body->SetCenterOfGravity(ZEBMathPoint2D(0.5, 0.25));
        body->SetInertiaMatrix(ZEBMath2x2Matrix(2, 0, 0, 3));
        // Odd indexes are fixed, so Slider0 stays free and Slider1 is the first fixed body.
        if (i % 2 == 1)
            body->Fix2D();
        body->SetSketch(sketch);
        add(body, [&](const auto& e) { world.Add<ZEBTQBody>(e); });
        // No predecessor means the first pass, so the sensor is made once however long the chain
        // is.
        if (previous)
            previous->AddImpactedChildBody(body);
        else {
            auto sensor = ZEBTQDisplacementSensor2D::create(u"Travel");
            body->SetDisplacementSensor(sensor);
            sensor->SetBody(body);
            add(sensor, [&](const auto& e) { world.Add<ZEBTQSensor>(e); });
        }
        previous = body;

        auto point = ZEBTQPoint2D::create(numbered(u"Pivot", i));
        point->SetPoint(ZEBMathPoint2D(i, 0.5));
        auto circle = ZEBTQCircle2D::create(numbered(u"Rim", i));
        circle->SetCenter(ZEBMathPoint2D(i, -0.5));
        circle->SetRadius(0.25 + i);
        for (const QELSharedHandle<ZEBTQGeometry2D>& geometry :
             {QELSharedHandle<ZEBTQGeometry2D>(point), QELSharedHandle<ZEBTQGeometry2D>(circle)}) {
            body->AddGeometry(geometry);
            geometry->SetBody(body);
            geometry->SetSketch(sketch);
            add(geometry, [&](const auto& e) { world.Add<ZEBTQGeometry>(e); });
        }
    }
}

void addStreamBacked(Model& model) {
    ZEBTQWorld& world = *model.world;
    QELSharedHandle<ZEBTQBody> global;
    world.GetGlobalBody(global);
    // The loop appends to the model's list, which could invalidate its iterators and would feed
    // the new entities back into the loop, so it walks a copy.
    const std::vector<QELSharedHandle<ZEBTQEntity>> before = model.entities;
    int n = 0;
    for (const auto& entity : before) {
        if (entity->isInstanceOf(ZEBTQBody::ClassInfo()) && entity != global) {
            QELSharedHandle<ZEBTQBody> body(entity);
            // The value before the increment places the geometry and the one after it forms the
            // names: the first body gets position 0 and Cam1. Planar bodies draw on the same
            // counter.
            const double at = n++;
            auto curve = ZEBTQCurve::create(numbered(u"Cam", n));
            // The second segment starts at the x where the first ends: for position 0 the first
            // has x = 0, 1, 2 and the second 2, 3.
            ZEBPolylineCurve* first = newCurve(at, 3);
            ZEBPolylineCurve* second = newCurve(at + 2, 2);
            curve->AddCurve(first, ZEBTQCurveOrientation::Positive, newLimits(*first, 0.25, 1.5));
            curve->AddCurve(second, ZEBTQCurveOrientation::Negative, newLimits(*second, 0, 0.75));
            curve->DeleteCurveLimitsAtEnd(true);
            // Each new curve comes with one reference that belongs to this function. It is given
            // back only after AddCurve, since releasing the sole reference earlier would destroy
            // the curve before it was used.
            first->Release();
            second->Release();
            auto surface = ZEBTQSurface::create(numbered(u"Face", n));
            ZEBPlaneSurface* plane = newPlane(at);
            surface->SetSurface(plane);
            plane->Release();
            for (const QELSharedHandle<ZEBTQGeometry>& geometry :
                 {QELSharedHandle<ZEBTQGeometry>(curve), QELSharedHandle<ZEBTQGeometry>(surface)}) {
                geometry->SetBody(body);
                body->AddGeometry(geometry);
                world.Add<ZEBTQGeometry>(geometry);
                model.entities.push_back(geometry);
            }
            auto shape = ZEBTQ3DRep::create(numbered(u"Look", n));
            shape->Set3DRep(newRepresentation("look"));
            shape->LinkToBody(body);
            body->LinkToShape(shape);
            world.Add<ZEBTQShape>(shape);
            model.entities.push_back(shape);
        } else if (entity->isInstanceOf(ZEBTQBody2D::ClassInfo())) {
            QELSharedHandle<ZEBTQBody2D> body(entity);
            const double at = n++;
            auto curve = ZEBTQCurve2D::create(numbered(u"Profile", n));
            ZEBPolylineCurve* path = newCurve(at, 2);
            curve->AddCurve(path, ZEBTQCurveOrientation::Negative, newLimits(*path, 0, 1));
            path->Release();
            curve->SetBody(body);
            body->AddGeometry(curve);
            world.Add<ZEBTQGeometry>(curve);
            model.entities.push_back(curve);
            auto shape = ZEBTQShapeBody::create(numbered(u"Solid", n));
            ZEBBody* solid = newBody(0.5 + at);
            // The tetrahedron's size follows the counter, 0.5 for the first body and 1.5 for the
            // next. As with the curves, the reference is given back once the shape has received
            // the solid.
            shape->SetBody(solid);
            solid->Release();
            shape->LinkToBody(body);
            body->LinkToShape(shape);
            world.Add<ZEBTQShape>(shape);
            model.entities.push_back(shape);
        }
    }
}

} // namespace zebtq_test
