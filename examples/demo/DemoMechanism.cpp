/*
 * Builds the demo's slider-crank model in code and takes it down again. The entities go through
 * Mechanism::add, which registers each one with the world under its kind and records it in made.
 * The builder then links them to one another and numbers them in the order of that list. The
 * destructor walks the same list to destroy what was recorded, and adoptLoaded fills it for a
 * world that was read from a file. The order of creation therefore matters twice: bodies are
 * fetched back by index, and identifiers follow it.
 */
#include "DemoMechanism.h"

#include <GeometricObjects/ZEBCurve.h>
#include <GeometricObjects/ZEBSurface.h>
#include <SceneGraph/ZEB3DRep.h>

#include <cstdio>

namespace zebtq_demo {

namespace {
// A quarter turn about z followed by a translation.
ZEBMathTransformation quarterTurn(double x, double y) {
    return ZEBMathTransformation(ZEBMath3x3Matrix(0, -1, 0, 1, 0, 0, 0, 0, 1), ZEBMathVector(x, y, 0));
}
} // namespace

// The entities go first, while their world still exists, and the world goes last. The basic world
// is a member, so its handle is let go after this body has run and outlasts the world created on
// it.
Mechanism::~Mechanism() {
    for (auto& entity : made)
        ZEBTQEntity::destroy(entity);
    ZEBTQWorld::destroy(world);
}

// Call this once, after the world has been deserialized: each line copies what is registered at
// that moment and does not look for duplicates, so a second call would list every handle twice and
// the destructor would meet it twice. Body index 0 is the global body, so unlike after build, made
// then holds that one too.
void Mechanism::adoptLoaded() {
    adoptRegistered<ZEBTQBody>();
    adoptRegistered<ZEBTQGeometry>();
    adoptRegistered<ZEBTQVariable>();
    adoptRegistered<ZEBTQValue>();
    adoptRegistered<ZEBTQAttribute>();
    adoptRegistered<ZEBTQShape>();
}

// Expects a new Mechanism: the lookups by index further down count from a world that holds no host
// bodies yet. The lengths, masses and angles are sums of powers of two (0.0625, 1.25, 3.125),
// which a double holds exactly.
void build(Mechanism& m) {
    const char16_t* names[] = {u"Crank", u"Rod", u"Slider"};
    const double masses[] = {0.5, 1.25, 2.0};
    auto design = m.add<ZEBTQAttribute>(ZEBTQParameter::create(u"Design"));
    // The bodies lie a quarter unit apart: i = 0, 1, 2 gives x = 0, 0.25, 0.5. Each pin sits at
    // 0.25 * (i + 1), which is the origin of the next body's frame: the crank's pin and the rod's
    // frame are both at 0.25.
    for (int i = 0; i < 3; ++i) {
        auto body = m.add<ZEBTQBody>(ZEBTQBody::create(names[i]));
        body->SetPosition(quarterTurn(0.25 * i, 0.5), 0);
        body->SetMass(masses[i]);
        body->SetCenterOfGravity(ZEBMathPoint(0.125, 0, 0));
        body->SetInertiaMatrix(ZEBMath3x3Matrix(0.5, 0, 0, 0, 0.75, 0, 0, 0, 1));

        auto frame = m.add<ZEBTQGeometry>(ZEBTQAxisSystem::create(std::u16string(names[i]) + u"Frame"));
        frame->SetAxisSystem(ZEBMathAxis(ZEBMathPoint(0.25 * i, 0, 0), ZEBMathVector(1, 0, 0),
                                         ZEBMathVector(0, 1, 0), ZEBMathVector(0, 0, 1)));
        auto pin = m.add<ZEBTQGeometry>(ZEBTQPoint::create(std::u16string(names[i]) + u"Pin"));
        pin->SetPoint(ZEBMathPoint(0.25 * (i + 1), 0, 0));
        // Frame and pin have different handle types, so both are converted to the common geometry
        // handle to share one list. The link is made from both ends by hand: the body lists the
        // geometry and the geometry names its body.
        for (const QELSharedHandle<ZEBTQGeometry>& g :
             {QELSharedHandle<ZEBTQGeometry>(frame), QELSharedHandle<ZEBTQGeometry>(pin)}) {
            body->AddGeometry(g);
            g->SetBody(body);
        }
    }
    auto ground = m.add<ZEBTQGeometry>(ZEBTQPlane::create(u"Ground"));
    ground->SetPlane(ZEBMathPlane(ZEBMathPoint(0, 0, 0), ZEBMathVector(0, 0, 1)));

    // The constant hangs below two parameters: Design has CrankLengthParameter as its child, and
    // that one holds the value. The 0.25 matches the distance from the crank's frame to its pin,
    // but is typed separately, so change both together.
    auto length = m.add<ZEBTQValue>(ZEBTQConstant::create(u"CrankLength"));
    length->SetValue(0.25);
    length->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
    auto crankLength = m.add<ZEBTQAttribute>(ZEBTQParameter::create(u"CrankLengthParameter"));
    crankLength->AddValue(length);
    design->AddChild(crankLength);

    auto angle = m.add<ZEBTQVariable>(ZEBTQVariable::create(u"CrankAngle"));
    angle->SetValue(0.0);
    angle->SetMinValue(-3.125);
    angle->SetMaxValue(3.125);
    angle->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Angle);
    angle->SetType(ZEBTQVariableType::Controlled);

    // One geometry of each curve and surface kind, so that the written model holds every element of
    // the analytic family. Directions of unit length read back as they were written.
    auto crankPath = m.add<ZEBTQGeometry>(ZEBTQCircle::create(u"CrankPath"));
    crankPath->SetCircle(
        ZEBMathCircle(ZEBMathPoint(0, 0.5, 0), ZEBMathVector(1, 0, 0), ZEBMathVector(0, 1, 0), 0.25, 0, 0));
    // The same circle as CrankPath, given by curvature instead of radius: 1 / 0.25 = 4.
    auto pinPath = m.add<ZEBTQGeometry>(ZEBTQCirline::create(u"PinPath"));
    pinPath->SetCenter(ZEBMathPoint(0, 0.5, 0));
    pinPath->SetMajorDirection(ZEBMathDirection(1, 0, 0));
    pinPath->SetNormal(ZEBMathDirection(0, 0, 1));
    pinPath->SetCurvature(4);
    auto rodPath = m.add<ZEBTQGeometry>(ZEBTQEllipse::create(u"RodPath"));
    rodPath->SetCenter(ZEBMathPoint(0.25, 0.5, 0));
    rodPath->SetMajorDirection(ZEBMathDirection(1, 0, 0));
    rodPath->SetNormal(ZEBMathDirection(0, 0, 1));
    rodPath->SetMajorRadius(0.5);
    rodPath->SetMinorRadius(0.125);
    auto guide = m.add<ZEBTQGeometry>(ZEBTQHyperbola::create(u"Guide"));
    guide->SetCenter(ZEBMathPoint(0.5, 0, 0));
    guide->SetMajorDirection(ZEBMathDirection(0, 1, 0));
    guide->SetNormal(ZEBMathDirection(0, 0, 1));
    // For a hyperbola the major radius may be the smaller one, unlike for the ellipse above.
    guide->SetMajorRadius(0.25);
    guide->SetMinorRadius(0.5);
    auto cam = m.add<ZEBTQGeometry>(ZEBTQParabola::create(u"Cam"));
    cam->SetCenter(ZEBMathPoint(0.75, 0, 0));
    cam->SetMajorDirection(ZEBMathDirection(-1, 0, 0));
    cam->SetNormal(ZEBMathDirection(0, 0, 1));
    cam->SetCurvature(2);
    auto bore = m.add<ZEBTQGeometry>(ZEBTQCylinder::create(u"Bore"));
    bore->SetOrigin(ZEBMathPoint(0.5, 0.5, 0));
    bore->SetAxis(ZEBMathDirection(1, 0, 0));
    bore->SetRadius(0.0625);
    auto chamfer = m.add<ZEBTQGeometry>(ZEBTQCone::create(u"Chamfer"));
    chamfer->SetOrigin(ZEBMathPoint(0.625, 0.5, 0));
    chamfer->SetAxis(ZEBMathDirection(1, 0, 0));
    chamfer->SetAngle(0.75);
    // Shares the chamfer's origin but points the opposite way, and takes the bore's radius.
    auto seat = m.add<ZEBTQGeometry>(ZEBTQCylicone::create(u"Seat"));
    seat->SetOrigin(ZEBMathPoint(0.625, 0.5, 0));
    seat->SetAxis(ZEBMathDirection(-1, 0, 0));
    seat->SetAngle(0.5);
    seat->SetRadius(0.0625);
    auto knob = m.add<ZEBTQGeometry>(ZEBTQSphere::create(u"Knob"));
    knob->SetCenter(ZEBMathPoint(0, 0.75, 0.125));
    knob->SetRadius(0.03125);
    auto bearing = m.add<ZEBTQGeometry>(ZEBTQTorus::create(u"Bearing"));
    bearing->SetCenter(ZEBMathPoint(0, 0.5, 0));
    bearing->SetNormal(ZEBMathDirection(0, 0, 1));
    bearing->SetMajorRadius(0.0625);
    bearing->SetMinorRadius(0.015625);

    // A planar piston in the plane of a sketch, carrying a wrist pin, its skirt and the bore's axis, all
    // in that plane, and sensing its stroke with a planar displacement sensor.
    auto sketch = m.add<ZEBTQGeometry>(ZEBTQSketch::create(u"PistonPlane"));
    sketch->SetPlane(ZEBMathPlane(ZEBMathPoint(0, 0, 0.5), ZEBMathVector(0, 0, 1)));
    auto piston = m.add<ZEBTQBody>(ZEBTQBody2D::create(u"Piston"));
    piston->SetPosition(ZEBMathTransformation2D(ZEBMath2x2Matrix(0, -1, 1, 0), ZEBMathVector2D(0.75, 0)));
    piston->SetMass(0.375);
    piston->SetCenterOfGravity(ZEBMathPoint2D(0, 0.0625));
    piston->SetInertiaMatrix(ZEBMath2x2Matrix(0.25, 0, 0, 0.5));
    piston->SetSketch(sketch);
    auto stroke = m.add<ZEBTQSensor>(ZEBTQDisplacementSensor2D::create(u"PistonStroke"));
    piston->SetDisplacementSensor(stroke);
    stroke->SetBody(piston);
    auto wristPin = m.add<ZEBTQGeometry>(ZEBTQPoint2D::create(u"WristPin"));
    wristPin->SetPoint(ZEBMathPoint2D(0, 0.125));
    auto skirt = m.add<ZEBTQGeometry>(ZEBTQCircle2D::create(u"Skirt"));
    skirt->SetCenter(ZEBMathPoint2D(0, 0));
    skirt->SetRadius(0.1875);
    auto boreAxis = m.add<ZEBTQGeometry>(ZEBTQLine2D::create(u"BoreAxis"));
    boreAxis->SetLine(ZEBMathLine2D(ZEBMathPoint2D(0, 0), ZEBMathVector2D(1, 0)));
    for (const QELSharedHandle<ZEBTQGeometry2D>& g :
         {QELSharedHandle<ZEBTQGeometry2D>(wristPin), QELSharedHandle<ZEBTQGeometry2D>(skirt),
          QELSharedHandle<ZEBTQGeometry2D>(boreAxis)}) {
        // Planar geometry needs a third link besides the pair between body and geometry: the
        // sketch whose plane its two coordinates are measured in, here the piston's own.
        piston->AddGeometry(g);
        g->SetBody(piston);
        g->SetSketch(sketch);
    }

    // Modeller geometry and stream-backed shapes: a cam profile of two modeller curve segments on
    // the crank, the slider's running face as a modeller surface, the rod's look as a graphic
    // representation and the piston's solid as a modeller body. The entities hold their own
    // references, so the host lets go of the ones it made.
    QELSharedHandle<ZEBTQBody> crank, rod, slider;
    // Index 0 is the global body, so the loop's three bodies are at 1 to 3 and the piston follows
    // at 4. A body added before that loop would shift these numbers and attach the shapes below to
    // the wrong bodies.
    m.world->Get<ZEBTQBody>(1, crank);
    m.world->Get<ZEBTQBody>(2, rod);
    m.world->Get<ZEBTQBody>(3, slider);
    auto profile = m.add<ZEBTQGeometry>(ZEBTQCurve::create(u"CamProfile"));
    // The two polylines meet at (0.25, 0.0625, 0), the last point of the first and the first point
    // of the second. The second is added with negative orientation and with limits that start at
    // 0.25 instead of 0, so the model also holds a trimmed, reversed segment.
    auto* rise = new ZEBPolylineCurve({{0, 0, 0}, {0.125, 0.0625, 0}, {0.25, 0.0625, 0}});
    auto* fall = new ZEBPolylineCurve({{0.25, 0.0625, 0}, {0.375, 0, 0}});
    profile->AddCurve(rise, ZEBTQCurveOrientation::Positive,
                      new ZEBCrvLimits(rise->CreateParam(0), rise->CreateParam(2), ZEBVerificationOrder));
    profile->AddCurve(fall, ZEBTQCurveOrientation::Negative,
                      new ZEBCrvLimits(fall->CreateParam(0.25), fall->CreateParam(1), ZEBVerificationOrder));
    profile->DeleteCurveLimitsAtEnd(true);
    // Released only here because the raw pointers are still used above, both to add the curves and
    // to create the parameters of their limits.
    rise->Release();
    fall->Release();
    auto face = m.add<ZEBTQGeometry>(ZEBTQSurface::create(u"RunningFace"));
    auto* plane = new ZEBPlaneSurface({0, -0.0625, 0}, {1, 0, 0}, {0, 0, 1});
    face->SetSurface(plane);
    plane->Release();
    for (const auto& [g, body] : {std::pair{QELSharedHandle<ZEBTQGeometry>(profile), crank},
                                  std::pair{QELSharedHandle<ZEBTQGeometry>(face), slider}}) {
        body->AddGeometry(g);
        g->SetBody(body);
    }
    auto look = m.add<ZEBTQShape>(ZEBTQ3DRep::create(u"RodLook"));
    ZEB3DBagRep* rep = ZEB3DBagRep::CreateRep();
    rep->AddChild(new ZEB3DRep("shank", {0, 0, 0, 1, 0, 0, 1, 0.0625f, 0}));
    rep->AddChild(new ZEB3DRep("bigEnd", {0, 0, 0, 0.0625f, 0.0625f, 0}));
    look->Set3DRep(rep);
    look->LinkToBody(rod);
    rod->LinkToShape(look);
    auto solid = m.add<ZEBTQShape>(ZEBTQShapeBody::create(u"PistonSolid"));
    // A tetrahedron: four corners, then four triangles that name their corners by position in that
    // list, counted from 0. The last, {1, 2, 3}, is the slanted face opposite the origin.
    auto* body = new ZEBBody({{0, 0, 0}, {0.25, 0, 0}, {0, 0.25, 0}, {0, 0, 0.25}},
                             {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}});
    solid->SetBody(body);
    body->Release();
    solid->LinkToBody(piston);
    piston->LinkToShape(solid);

    // Loading registers each kind in identifier order: identifiers that sort in the order the
    // entities were made let the loaded model be written back exactly as it was.
    QELSharedHandle<ZEBTQBody> globalBody;
    QELSharedHandle<ZEBTQAxisSystem> globalAxes;
    QELSharedHandle<ZEBTQVariable> globalTime;
    m.world->GetGlobalBody(globalBody);
    m.world->GetGlobalAxisSystem(globalAxes);
    m.world->GetGlobalTime(globalTime);
    // The world supplies the three globals itself, so they are not in made and are put in front
    // here: they become e000 to e002, and Design, the first entity added, becomes e003. Anything
    // added to the mechanism after this point would get no identifier from this loop.
    std::vector<QELSharedHandle<ZEBTQEntity>> all{globalBody, globalAxes, globalTime};
    all.insert(all.end(), m.made.begin(), m.made.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        char id[32];
        // Three digits keep text order equal to numeric order up to e999; e1000 would sort before
        // e999, so a larger model needs a wider field.
        std::snprintf(id, sizeof id, "e%03zu", i);
        all[i]->SetIdentifier(ZEBFromUTF8(id));
    }
}

} // namespace zebtq_demo
