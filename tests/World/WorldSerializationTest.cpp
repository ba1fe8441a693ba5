/*
 * Saves a world into an in-memory writer tree, copies that tree into a reader, loads it into a
 * second world and compares the two by dump, counts and links. Round trips rely on a second save
 * of the loaded world producing the same dump as the first, which covers whatever the individual
 * checks leave out. The edge cases skip the writer and build reader trees by hand, so that they
 * can hold missing ids, duplicates and references of the wrong kind. Failure tests take a dump,
 * the global handles or the live object count before the load and expect the same afterwards. Each
 * test makes its own worlds, and entities that a load unregisters have to be listed for
 * destruction by the test itself.
 */
#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// Keeps document order and repeated names, so comparing the result checks order and completeness
// at once. The node is dereferenced without a check, so a findChild result passed straight in has
// to exist.
std::vector<std::u16string> childNames(const MemoryWriter* node) {
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < node->childCount(); ++i)
        out.push_back(node->child(i)->name());
    return out;
}

// The version goes on the root before Serialize, because what is written depends on it. A failed
// save is recorded with EXPECT_EQ, as ASSERT_EQ cannot be used in a function that returns a value;
// the caller still gets the root, perhaps without children.
std::unique_ptr<MemoryWriter> write(const ZEBTQWorld& world, const std::u16string& version = u"V4.1") {
    auto root = std::make_unique<MemoryWriter>();
    root->SetVersion(version);
    EXPECT_EQ(world.Serialize(root.get()), S_OK);
    return root;
}

// A second model, empty but for its globals, to load into.
struct Target : Model {
    // The copy is held in a member, so the tree stays alive after the call until the next load or
    // the end of the target.
    HRESULT load(const MemoryWriter& written) {
        reader = copyTree(written);
        return world->Deserialize(reader.get());
    }
    // Entities that loading made belong to the target, and go with it (Model's destructor destroys
    // what `entities` lists).
    ~Target() {
        // This body runs before Model's destructor, so the list is complete by the time the base
        // class goes through it. A kind left out here would have its loaded entities left off the
        // list.
        destroyKind<ZEBTQBody>();
        destroyKind<ZEBTQGeometry>();
        destroyKind<ZEBTQVariable>();
        destroyKind<ZEBTQValue>();
        destroyKind<ZEBTQAttribute>();
        destroyKind<ZEBTQSupport>();
        destroyKind<ZEBTQJoint>();
        destroyKind<ZEBTQConstraint>();
        destroyKind<ZEBTQShape>();
        destroyKind<ZEBTQSensor>();
    }
    // Only collects handles; nothing is destroyed or unregistered here, so the count stays stable
    // while the loop runs. A test may already have pushed one of these entities, as with `mine`
    // further down, so the list can hold the same entity twice.
    template <class T> void destroyKind() {
        for (int i = 0; i < world->Count<T>(); ++i) {
            QELSharedHandle<T> entity;
            world->Get<T>(i, entity);
            entities.push_back(entity);
        }
    }
    std::unique_ptr<MemoryReader> reader;
};

TEST(WorldWrite, AWorldAsConstructed) {
    Model model;
    auto root = write(*model.world);
    // Has to be an ASSERT, since child(0) is used right after it.
    ASSERT_EQ(root->childCount(), 1u);
    const MemoryWriter* world = root->child(0);
    EXPECT_EQ(world->name(), u"World");
    EXPECT_EQ(world->attributeName(0), u"linear_tolerance");
    EXPECT_EQ(world->attributeDouble(0), 0.001);
    EXPECT_EQ(world->attributeName(1), u"angular_tolerance");
    EXPECT_EQ(world->attributeDouble(1), 1e-9);
    // The last three collections appear because the constructed world already holds a body, a
    // geometry and a variable as its globals. Kinds without entities, such as joints, get no
    // element.
    EXPECT_EQ(childNames(world), (std::vector<std::u16string>{u"Origin", u"Size", u"Gravity", u"Globals",
                                                              u"Bodies", u"Geometries", u"Variables"}));
    EXPECT_EQ(childNames(world->findChild(u"Size")),
              (std::vector<std::u16string>{u"SizeX", u"SizeY", u"SizeZ"}));
    // Index 2 is SizeZ, by the order checked just above.
    EXPECT_EQ(world->findChild(u"Size")->child(2)->valueDouble(), 1e6);
    const MemoryWriter* globals = world->findChild(u"Globals");
    EXPECT_EQ(childNames(globals),
              (std::vector<std::u16string>{u"GlobalBody", u"GlobalAxisSystem", u"GlobalTime"}));
    EXPECT_EQ(globals->child(0)->attributeName(0), u"id");
    // Attribute 0 is the id and attribute 1 the name. The element has no children because it only
    // refers to the body, which is written in full under "Bodies".
    EXPECT_EQ(globals->child(0)->attributeString(1), u"GlobalBody");
    EXPECT_EQ(globals->child(0)->childCount(), 0u);
    // A second save writes the same identifiers.
    EXPECT_EQ(dump(*write(*model.world)), dump(*root));
}

TEST(WorldWrite, KindsInDocumentOrderAndTheRootsVersionEverywhere) {
    Model model;
    auto joint = ZEBTQTestJoint::create(u"J");
    auto body = ZEBTQBody::create(u"B");
    model.entities.push_back(joint);
    model.entities.push_back(body);
    // The joint is registered before the body, yet "Bodies" must come before "Joints" in the
    // output: the order of kinds is fixed by the format and not by registration.
    model.world->Add<ZEBTQJoint>(joint);
    model.world->Add<ZEBTQBody>(body);
    auto root = write(*model.world, u"V3.0");
    const MemoryWriter* world = root->child(0);
    EXPECT_EQ(childNames(world),
              (std::vector<std::u16string>{u"Origin", u"Size", u"Gravity", u"Globals", u"Bodies", u"Joints",
                                           u"Geometries", u"Variables"}));
    const MemoryWriter* bodies = world->findChild(u"Bodies");
    // Two bodies: the global one, registered when the world was constructed, and "B".
    ASSERT_EQ(bodies->childCount(), 2u);
    EXPECT_EQ(bodies->child(0)->attributeString(1), u"GlobalBody") << "registration order";
    // The version was set on the root alone and has to reach this element three levels down,
    // through "World" and "Bodies".
    EXPECT_EQ(bodies->child(1)->version(), u"V3.0");
    // findAttribute gives a negative index for an attribute that is not there.
    EXPECT_LT(bodies->child(1)->findAttribute(u"isActive"), 0) << "no isActive below V3.1";
}

TEST(WorldWrite, NullNodeAndAFailingEntity) {
    Model model;
    ReportCapture reports;
    EXPECT_EQ(model.world->Serialize(nullptr), E_FAIL);
    // A null node fails quietly. The count is read before the next case, so it says nothing about
    // reports from a writer that cannot make children.
    EXPECT_EQ(reports.count(), 0);
    // A writer that cannot make "World".
    struct Barren : MemoryWriter {
        ZEBTQSerializer* CreateChild() override { return nullptr; }
    } barren;
    EXPECT_EQ(model.world->Serialize(&barren), E_FAIL);
}

TEST(WorldRoundTrip, AWholeModelLoadsAndWritesTheSameTree) {
    Model model;
    buildChain(model, 5);
    // Has to come before the save: the check on the global body below expects the identifier
    // e00000000.
    model.numberIdentifiers();
    model.world->SetLinearTolerance(1e-4);
    model.world->SetGravity(ZEBMathVector(0, 0, -9.81));
    model.world->SetOrigin(ZEBMathPoint(1, 2, 3));
    model.world->SetSize(10, 20, 30);
    auto first = write(*model.world);

    Target target;
    ReportCapture reports;
    ASSERT_EQ(target.load(*first), S_OK);
    EXPECT_EQ(reports.count(), 0);
    const ZEBTQWorld& loaded = *target.world;
    // What was written is what the writer's rounding to 1e-12 made of the values.
    EXPECT_EQ(loaded.GetLinearTolerance(), ZEBTQSerializer::RoundToPrecision(1e-4));
    ZEBMathVector gravity;
    loaded.GetGravity(gravity);
    // Exact comparison works because the expected value goes through the same rounding as the
    // written one.
    EXPECT_EQ(gravity, ZEBMathVector(0, 0, ZEBTQSerializer::RoundToPrecision(-9.81)));
    EXPECT_EQ(loaded.Count<ZEBTQBody>(), model.world->Count<ZEBTQBody>());
    EXPECT_EQ(loaded.Count<ZEBTQGeometry>(), model.world->Count<ZEBTQGeometry>());
    EXPECT_EQ(loaded.Count<ZEBTQAttribute>(), model.world->Count<ZEBTQAttribute>());
    EXPECT_EQ(loaded.Count<ZEBTQValue>(), model.world->Count<ZEBTQValue>());
    // Same identifiers, links and values, entity by entity.
    for (int i = 0; i < loaded.Count<ZEBTQBody>(); ++i) {
        // Pairing by index needs identifiers that sort in registration order, because a load
        // registers entities in identifier order. The identifiers are compared first, so a
        // mispaired body shows up as such.
        QELSharedHandle<ZEBTQBody> a, b;
        model.world->Get<ZEBTQBody>(i, a);
        loaded.Get<ZEBTQBody>(i, b);
        std::u16string ida, idb;
        a->GetIdentifier(ida);
        b->GetIdentifier(idb);
        EXPECT_EQ(ida, idb);
        EXPECT_EQ(a->GetGeometryCount(), b->GetGeometryCount());
        EXPECT_EQ(a->GetImpactedChildBodyCount(), b->GetImpactedChildBodyCount());
        ZEBMathTransformation pa, pb;
        a->GetPosition(pa);
        b->GetPosition(pb);
        EXPECT_EQ(pa, pb);
    }
    QELSharedHandle<ZEBTQBody> globalBody;
    target.world->GetGlobalBody(globalBody);
    std::u16string globalId;
    globalBody->GetIdentifier(globalId);
    EXPECT_EQ(globalId, u"e00000000") << "the loaded global body";
    // Loaded values find their world.
    QELSharedHandle<ZEBTQValue> value;
    loaded.Get<ZEBTQValue>(0, value);
    QELSharedHandle<ZEBTQWorld> found;
    EXPECT_EQ(value->GetWorld(found), S_OK);
    // The value must lead to the world it was loaded into, not to the one it was written from.
    EXPECT_EQ(found, target.world);

    // Compares the whole tree, so it also catches differences in kinds and links that were not
    // compared one by one above.
    EXPECT_EQ(dump(*write(loaded)), dump(*first));
}

// Identifiers that differ only in the zeros before their number ("x0007", "x007", "x07", ...) all
// hash alike: every reference still finds its own entity, and the loaded model writes the same tree.
// The zeros shrink from entity to entity, so that identifier order is the order of creation.
TEST(WorldRoundTrip, IdentifiersThatHashAlikeStayApart) {
    Model model;
    buildChain(model, 4);
    // Taken before the two long identifiers are added, so they stay out of the renaming below.
    const std::size_t count = model.entities.size();
    // With three entities the identifiers would be x0007, x007 and x07. At the first difference a
    // '0' meets the '7', so the one with more zeros sorts first.
    for (std::size_t k = 0; k < count; ++k)
        model.entities[k]->SetIdentifier(u"x" + std::u16string(count - k, u'0') + u"7");
    // Beside them, numbers too long to be taken whole, which differ only in their first digits.
    auto extra = ZEBTQParameter::create(u"Long");
    // The number has 20 digits and is above 18446744073709551615, the largest unsigned 64-bit
    // value. Its '7' sorts after the zeros of the others, and the '8' of the next one after that,
    // so identifier order still matches creation order.
    extra->SetIdentifier(u"x71234567890123456789");
    model.world->Add<ZEBTQAttribute>(extra);
    model.entities.push_back(extra);
    auto other = ZEBTQParameter::create(u"Longer");
    other->SetIdentifier(u"x81234567890123456789");
    model.world->Add<ZEBTQAttribute>(other);
    model.entities.push_back(other);
    auto first = write(*model.world);

    Target target;
    ReportCapture reports;
    ASSERT_EQ(target.load(*first), S_OK);
    EXPECT_EQ(reports.count(), 0);
    EXPECT_EQ(target.world->Count<ZEBTQBody>(), model.world->Count<ZEBTQBody>());
    EXPECT_EQ(target.world->Count<ZEBTQAttribute>(), model.world->Count<ZEBTQAttribute>());
    EXPECT_EQ(dump(*write(*target.world)), dump(*first));
}

// Planar bodies beside bodies under "Bodies", with their planar geometries, sketch and sensor:
// loaded into another world and written again, the tree is the same.
TEST(WorldRoundTrip, PlanarBodiesLoadAndWriteTheSameTree) {
    Model model;
    buildChain(model, 2);
    buildPlanarChain(model, 3);
    model.numberIdentifiers();
    auto first = write(*model.world);

    Target target;
    ReportCapture reports;
    ASSERT_EQ(target.load(*first), S_OK);
    EXPECT_EQ(reports.count(), 0);
    // Stops the test on a mismatch, because the loop uses one index for both worlds.
    ASSERT_EQ(target.world->Count<ZEBTQBody>(), model.world->Count<ZEBTQBody>());
    // Counts the bodies that get past the `continue`; without it the loop could skip each body and
    // still pass.
    int planar = 0;
    for (int i = 0; i < target.world->Count<ZEBTQBody>(); ++i) {
        QELSharedHandle<ZEBTQBody> a, b;
        model.world->Get<ZEBTQBody>(i, a);
        target.world->Get<ZEBTQBody>(i, b);
        // The kinds must agree before both handles are converted below, or one of the conversions
        // would be given a body that is not planar.
        ASSERT_EQ(a->isInstanceOf(ZEBTQBody2D::ClassInfo()), b->isInstanceOf(ZEBTQBody2D::ClassInfo()));
        if (!b->isInstanceOf(ZEBTQBody2D::ClassInfo()))
            continue;
        ++planar;
        const QELSharedHandle<ZEBTQBody2D> pa(a), pb(b);
        ZEBMathTransformation2D ta, tb;
        pa->GetPosition(ta);
        pb->GetPosition(tb);
        EXPECT_EQ(ta, tb);
        EXPECT_EQ(pa->GetGeometryCount(), 2);
        EXPECT_EQ(pb->GetGeometryCount(), 2);
        EXPECT_EQ(pa->GetImpactedChildBodyCount(), pb->GetImpactedChildBodyCount());
        EXPECT_EQ(pa->IsFixed2D(), pb->IsFixed2D());
        QELSharedHandle<ZEBTQSketch> sketch;
        EXPECT_EQ(pb->GetSketch(sketch), S_OK);
        QELSharedHandle<ZEBTQGeometry2D> geometry;
        // Follows the link back: the geometry has to name the loaded body that lists it, which the
        // dump shows only as identifiers.
        pb->GetGeometry(0, geometry);
        QELSharedHandle<ZEBTQBody2D> carrier;
        EXPECT_EQ(geometry->GetBody(carrier), S_OK);
        EXPECT_EQ(carrier, pb);
    }
    // The three from buildPlanarChain; the global body and the plain chain do not count as planar.
    EXPECT_EQ(planar, 3);
    EXPECT_EQ(dump(*write(*target.world)), dump(*first));
}

// The planar partners beside the planar chain: a planar line on the sketch with a constraint, a
// planar shape and a planar joint, each linked both ways with a planar body.
TEST(WorldRoundTrip, PlanarPartnersLoadAndWriteTheSameTree) {
    Model model;
    buildPlanarChain(model, 2);
    QELSharedHandle<ZEBTQBody2D> body;
    QELSharedHandle<ZEBTQSketch> sketch;
    // Takes the first planar body and the first sketch in the list. The handle tests keep later
    // matches from replacing them.
    for (const auto& e : model.entities) {
        if (!body && e->isInstanceOf(ZEBTQBody2D::ClassInfo()))
            body = QELSharedHandle<ZEBTQBody2D>(e);
        if (!sketch && e->isInstanceOf(ZEBTQSketch::ClassInfo()))
            sketch = QELSharedHandle<ZEBTQSketch>(e);
    }
    ASSERT_TRUE(body && sketch);
    auto line = ZEBTQLine2D::create(u"Guide");
    line->SetLine(ZEBMathLine2D(ZEBMathPoint2D(1, 2), ZEBMathVector2D(0, -1)));
    // Each side of a link is set by its own call: the line names its body and the body lists the
    // line. The constraint, shape and joint below are linked from both ends in the same way.
    line->SetBody(body);
    line->SetSketch(sketch);
    body->AddGeometry(line);
    auto constraint = ZEBTQTestConstraint::create(u"OnGuide");
    line->LinkToConstraint(constraint);
    constraint->LinkToGeometry(line);
    auto shape = ZEBTQTestShape2D::create(u"Outline");
    shape->LinkToBody(body);
    body->LinkToShape(shape);
    auto joint = ZEBTQTestJoint2D::create(u"Slide");
    joint->LinkToBody(body, ZEBTQBodyOrientation::In);
    body->LinkToJoint(joint);
    // Entities are registered under their base kind, which is also the kind they are counted and
    // fetched by after loading.
    model.world->Add<ZEBTQGeometry>(line);
    model.world->Add<ZEBTQConstraint>(constraint);
    model.world->Add<ZEBTQShape>(shape);
    model.world->Add<ZEBTQJoint>(joint);
    model.entities.insert(model.entities.end(), {line, constraint, shape, joint});
    // Runs after the new partners have joined the list, so that they are numbered along with the
    // chain.
    model.numberIdentifiers();
    auto first = write(*model.world);

    Target target;
    ReportCapture reports;
    ASSERT_EQ(target.load(*first), S_OK);
    EXPECT_EQ(reports.count(), 0);
    QELSharedHandle<ZEBTQLine2D> loadedLine;
    // Searches by type instead of using a fixed index, since the position after a load follows the
    // identifiers.
    for (int i = 0; i < target.world->Count<ZEBTQGeometry>(); ++i) {
        QELSharedHandle<ZEBTQGeometry> g;
        target.world->Get<ZEBTQGeometry>(i, g);
        if (g->isInstanceOf(ZEBTQLine2D::ClassInfo()))
            loadedLine = QELSharedHandle<ZEBTQLine2D>(g);
    }
    ASSERT_TRUE(loadedLine);
    QELSharedHandle<ZEBTQBody2D> carrier;
    QELSharedHandle<ZEBTQSketch> on;
    EXPECT_EQ(loadedLine->GetBody(carrier), S_OK);
    // Two geometries that buildPlanarChain gives each planar body, plus the line added here.
    EXPECT_EQ(carrier->GetGeometryCount(), 3);
    EXPECT_EQ(carrier->GetLinkedShapeCount(), 1);
    EXPECT_EQ(carrier->GetLinkedJointCount(), 1);
    EXPECT_EQ(loadedLine->GetSketch(on), S_OK);
    EXPECT_EQ(loadedLine->GetLinkedConstraintCount(), 1);
    QELSharedHandle<ZEBTQShape> loadedShape;
    ASSERT_EQ(target.world->Get<ZEBTQShape>(0, loadedShape), S_OK);
    EXPECT_EQ(loadedShape->GetLinkedBodyCount(), 1);
    EXPECT_EQ(dump(*write(*target.world)), dump(*first));
}

TEST(WorldLoad, IntoAWorldAsConstructed) {
    Model source;
    Target target;
    QELSharedHandle<ZEBTQBody> before;
    target.world->GetGlobalBody(before);
    // The load replaces the global body and takes it out of the registry, where Target's
    // destructor would no longer find it. Listing it here hands it over for destruction.
    target.entities.push_back(before);
    ASSERT_EQ(target.load(*write(*source.world)), S_OK);
    // One and not two: the loaded global body takes the place of the constructed one.
    EXPECT_EQ(target.world->GetBodyCount(), 1);
    EXPECT_EQ(target.world->Count<ZEBTQGeometry>(), 1);
    EXPECT_EQ(target.world->Count<ZEBTQVariable>(), 1);
    QELSharedHandle<ZEBTQBody> now, registered;
    target.world->GetGlobalBody(now);
    target.world->Get<ZEBTQBody>(0, registered);
    EXPECT_NE(now, before);
    EXPECT_EQ(now, registered);
}

// Reader trees built by hand for the loading edge cases.
struct Document {
    // Must be declared before `world`, whose initializer uses it. The raw pointers handed out
    // below point into this tree and are good only while it lives.
    std::unique_ptr<MemoryReader> root = std::make_unique<MemoryReader>();
    MemoryReader* world = root->addChild(u"World");
    // Each call adds another element, so a case that needs several entities of one kind keeps the
    // returned pointer.
    MemoryReader* plural(const char16_t* name) { return world->addChild(name); }
    static MemoryReader* entity(MemoryReader* plural, const char16_t* element, const char16_t* id,
                                const char16_t* name) {
        // A null id leaves the attribute out altogether, which is how the missing id case is made.
        MemoryReader* e = plural->addChild(element);
        if (id)
            e->addAttribute(u"id", id);
        e->addAttribute(u"name", name);
        e->addAttribute(u"isActive", u"yes");
        e->addAttribute(u"is_fixed", u"no");
        return e;
    }
};

// Gives the names in registration order, the global body included.
std::vector<std::u16string> bodyNames(const ZEBTQWorld& world) {
    std::vector<std::u16string> out;
    for (int i = 0; i < world.GetBodyCount(); ++i) {
        QELSharedHandle<ZEBTQBody> b;
        world.Get<ZEBTQBody>(i, b);
        out.push_back(b->getEntityName(0));
    }
    return out;
}

TEST(WorldLoad, EdgeCases) {
    struct Case {
        const char* what;
        std::function<void(Document&)> build;
        std::vector<std::u16string> bodies; // after loading, the global body aside
        // Tells only whether something was reported, not how many times. Each case here expects a
        // report, since its bodies lack elements such as Position.
        bool reported;
    };
    const Case cases[] = {
        {"registered in identifier order",
         [](Document& d) {
             // Identifiers compare as text, not as numbers: in id10 and id2 the third character
             // decides, and '1' comes before '2'. The order is therefore id10, id2, id3.
             MemoryReader* b = d.plural(u"Bodies");
             Document::entity(b, u"Body", u"id2", u"Second");
             Document::entity(b, u"Body", u"id10", u"Tenth");
             Document::entity(b, u"Body", u"id3", u"Third");
         },
         {u"Tenth", u"Second", u"Third"},
         true /* no Position and friends */},
        {"identifier order by code units: long shared heads, prefixes, code units above ASCII",
         [](Document& d) {
             MemoryReader* b = d.plural(u"Bodies");
             Document::entity(b, u"Body", u"abcdefgh2", u"Two");
             Document::entity(b, u"Body", u"ab\u00e9", u"Accent");
             Document::entity(b, u"Body", u"abcdefgh10", u"Ten");
             Document::entity(b, u"Body", u"abce", u"Later");
             Document::entity(b, u"Body", u"abcdefgh", u"Eight");
             Document::entity(b, u"Body", u"abcd", u"Short");
         },
         {u"Short", u"Eight", u"Ten", u"Two", u"Later", u"Accent"},
         true},
        {"an unknown element name",
         [](Document& d) {
             MemoryReader* b = d.plural(u"Bodies");
             // Has a valid id and name, so the element name alone is the reason it is dropped. The
             // body after it must still load.
             Document::entity(b, u"Bogus", u"x", u"X");
             Document::entity(b, u"Body", u"a", u"A");
         },
         {u"A"},
         true},
        {"a missing id: the others still read their own elements",
         [](Document& d) {
             MemoryReader* b = d.plural(u"Bodies");
             // Comes first on purpose: dropping it must not shift the pairing of entities and
             // elements, or "A" would read the attributes of its neighbour.
             Document::entity(b, u"Body", nullptr, u"NoId");
             Document::entity(b, u"Body", u"a", u"A");
             Document::entity(b, u"Body", u"b", u"B");
         },
         {u"A", u"B"},
         true},
        {"a duplicate identifier: the last one made takes it",
         [](Document& d) {
             MemoryReader* b = d.plural(u"Bodies");
             // "First" does not merely lose its identifier; it is missing from the registered
             // bodies too.
             Document::entity(b, u"Body", u"a", u"First");
             Document::entity(b, u"Body", u"a", u"Second");
         },
         {u"Second"},
         true},
        {"a reference to an unknown identifier is passed over",
         [](Document& d) {
             MemoryReader* b = Document::entity(d.plural(u"Bodies"), u"Body", u"a", u"A");
             // The id matches no entity, so the link is left out and the load still returns S_OK.
             // An id that does exist but names another kind throws instead, as the tests below
             // show.
             b->addChild(u"Geometries")->addChild(u"Geometry")->addAttribute(u"id", u"nowhere");
         },
         {u"A"},
         true},
    };
    for (const Case& c : cases) {
        Target target;
        Document d;
        c.build(d);
        ReportCapture reports;
        ASSERT_EQ(target.world->Deserialize(d.root.get()), S_OK) << c.what;
        std::vector<std::u16string> names = bodyNames(*target.world);
        // These documents have no "Globals", so the target's own global body stays registered and
        // has to be taken out before the comparison.
        names.erase(std::remove(names.begin(), names.end(), u"GlobalBody"), names.end());
        EXPECT_EQ(names, c.bodies) << c.what;
        EXPECT_EQ(reports.count() > 0, c.reported) << c.what;
    }
}

TEST(WorldLoad, AReferenceOfTheWrongKindThrows) {
    Target target;
    Document d;
    Document::entity(d.plural(u"Variables"), u"Variable", u"v", u"V");
    // "v" exists but is a variable, so the lookup succeeds and the conversion to a body is what
    // fails.
    d.world->addChild(u"Globals")->addChild(u"GlobalBody")->addAttribute(u"id", u"v");
    EXPECT_THROW(target.world->Deserialize(d.root.get()), QELEInvalidCast);
}

TEST(WorldLoad, AWrongKindWhileReadingLeavesNothingBehind) {
    // A geometry's body reference names a variable: the conversion throws in the second pass. The
    // entities made so far are destroyed again and the world's globals stay registered.
    Target target;
    Document d;
    Document::entity(d.plural(u"Variables"), u"Variable", u"v", u"V");
    MemoryReader* point = d.plural(u"Geometries")->addChild(u"Point");
    point->addAttribute(u"id", u"p");
    point->addAttribute(u"name", u"P");
    point->addChild(u"Body")->addAttribute(u"id", u"v");
    // Taken after the target and the document are built, so that a difference can come only from
    // the load.
    const auto before = QELDynamicObject::liveObjectCount();
    EXPECT_THROW(target.world->Deserialize(d.root.get()), QELEInvalidCast);
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
    EXPECT_EQ(target.world->GetBodyCount(), 1);
    EXPECT_EQ(target.world->Count<ZEBTQGeometry>(), 1);
    EXPECT_EQ(target.world->Count<ZEBTQVariable>(), 1);
    // No entity of the failed load may stay attached as a logical child.
    EXPECT_EQ(target.basicWorld->getLogicalChildCount(), 0);
}

TEST(WorldLoad, AFailedLoadLeavesTheWorldAsItWas) {
    // Each document carries its own settings and globals, then fails on a reference of the wrong
    // kind: while the entities read their elements, or on one of the globals.
    struct Case {
        const char* what;
        // Gets the "Globals" element as an argument because the loop has already added it; asking
        // for it again would make a second one.
        std::function<void(Document&, MemoryReader* globals)> fail;
    };
    const Case cases[] = {
        {"a geometry's body is a variable",
         [](Document& d, MemoryReader*) {
             MemoryReader* point = d.plural(u"Geometries")->addChild(u"Point");
             point->addAttribute(u"id", u"p");
             point->addAttribute(u"name", u"P");
             point->addChild(u"Body")->addAttribute(u"id", u"v");
         }},
        {"the global body is a variable",
         [](Document&, MemoryReader* globals) {
             globals->addChild(u"GlobalBody")->addAttribute(u"id", u"v");
         }},
        {"the global axis system is a body, after a good global body",
         [](Document&, MemoryReader* globals) {
             // The first reference is good, so the load fails when a new global body has already
             // been resolved. The old one must still be in place afterwards.
             globals->addChild(u"GlobalBody")->addAttribute(u"id", u"b");
             globals->addChild(u"GlobalAxisSystem")->addAttribute(u"id", u"b");
         }},
        {"the global time is a body, after good globals",
         [](Document&, MemoryReader* globals) {
             globals->addChild(u"GlobalBody")->addAttribute(u"id", u"b");
             globals->addChild(u"GlobalTime")->addAttribute(u"id", u"b");
         }},
    };
    for (const Case& c : cases) {
        Target target;
        // A body registered after the global body, so that the registration order shows.
        auto mine = ZEBTQBody::create(u"Mine");
        target.entities.push_back(mine);
        target.world->Add<ZEBTQBody>(mine);
        target.world->SetLinearTolerance(1e-4);
        target.world->SetGravity(ZEBMathVector(0, 0, -9.81));
        target.world->SetOrigin(ZEBMathPoint(1, 2, 3));
        target.world->SetSize(5, 6, 7);
        // Taken after the settings and "Mine" are in place. It holds the tolerances, origin, size
        // and gravity, so a setting left over from the failed load changes the text.
        const std::string before = dump(*write(*target.world));
        // A dump compares text only. These handles let the end of the loop check that the globals
        // are the very same objects.
        QELSharedHandle<ZEBTQBody> body;
        QELSharedHandle<ZEBTQAxisSystem> axisSystem;
        QELSharedHandle<ZEBTQVariable> time;
        target.world->GetGlobalBody(body);
        target.world->GetGlobalAxisSystem(axisSystem);
        target.world->GetGlobalTime(time);

        Document d;
        // Each value from here to Gz differs from what the target holds, such as 0.5 against 1e-4
        // and a SizeX of 9 against 5, so one that slipped through would show in the dump.
        d.world->addAttribute(u"linear_tolerance", 0.5);
        d.world->addAttribute(u"angular_tolerance", 0.25);
        MemoryReader* origin = d.world->addChild(u"Origin");
        origin->addChild(u"Ox")->setValue(9.0);
        MemoryReader* size = d.world->addChild(u"Size");
        size->addChild(u"SizeX")->setValue(9.0);
        MemoryReader* gravity = d.world->addChild(u"Gravity");
        gravity->addChild(u"Gz")->setValue(9.0);
        MemoryReader* globals = d.world->addChild(u"Globals");
        // The cases refer to "b" and "v", so both must exist. A reference to an unknown identifier
        // would be passed over and nothing would throw.
        Document::entity(d.plural(u"Bodies"), u"Body", u"b", u"B");
        Document::entity(d.plural(u"Variables"), u"Variable", u"v", u"V");
        c.fail(d, globals);

        const auto live = QELDynamicObject::liveObjectCount();
        ReportCapture reports;
        EXPECT_THROW(target.world->Deserialize(d.root.get()), QELEInvalidCast) << c.what;
        EXPECT_EQ(QELDynamicObject::liveObjectCount(), live) << c.what;
        EXPECT_EQ(target.basicWorld->getLogicalChildCount(), 0) << c.what;
        EXPECT_EQ(dump(*write(*target.world)), before) << c.what;
        // The order counts as well: the global body first, then "Mine", as they were registered.
        EXPECT_EQ(bodyNames(*target.world), (std::vector<std::u16string>{u"GlobalBody", u"Mine"})) << c.what;
        QELSharedHandle<ZEBTQBody> bodyAfter;
        QELSharedHandle<ZEBTQAxisSystem> axisSystemAfter;
        QELSharedHandle<ZEBTQVariable> timeAfter;
        target.world->GetGlobalBody(bodyAfter);
        target.world->GetGlobalAxisSystem(axisSystemAfter);
        target.world->GetGlobalTime(timeAfter);
        EXPECT_EQ(bodyAfter, body) << c.what;
        EXPECT_EQ(axisSystemAfter, axisSystem) << c.what;
        EXPECT_EQ(timeAfter, time) << c.what;
    }
}

TEST(WorldLoad, ReplacedGlobalsKeepTheirOtherLinks) {
    // The old global body has a geometry and the old global axis system a constraint; a load that
    // replaces the globals parts the two old globals from each other and nothing else.
    Target target;
    QELSharedHandle<ZEBTQBody> oldBody;
    QELSharedHandle<ZEBTQAxisSystem> oldAxisSystem;
    target.world->GetGlobalBody(oldBody);
    target.world->GetGlobalAxisSystem(oldAxisSystem);
    auto point = ZEBTQPoint::create(u"P");
    auto constraint = ZEBTQTestConstraint::create(u"C");
    target.entities.push_back(point);
    target.entities.push_back(constraint);
    // The load below unregisters both old globals, so the test has to list them for destruction
    // itself.
    target.entities.push_back(oldBody);
    target.entities.push_back(oldAxisSystem);
    oldBody->AddGeometry(point);
    point->SetBody(oldBody);
    constraint->LinkToGeometry(oldAxisSystem);
    oldAxisSystem->LinkToConstraint(constraint);

    Model source;
    ASSERT_EQ(target.load(*write(*source.world)), S_OK);
    QELSharedHandle<ZEBTQBody> newBody;
    target.world->GetGlobalBody(newBody);
    // Without a real replacement the checks that follow would prove nothing, so the test stops
    // here.
    ASSERT_FALSE(newBody == oldBody);

    ASSERT_EQ(oldBody->GetGeometryCount(), 1);
    QELSharedHandle<ZEBTQGeometry> geometry;
    oldBody->GetGeometry(0, geometry);
    EXPECT_EQ(geometry, QELSharedHandle<ZEBTQGeometry>(point));
    QELSharedHandle<ZEBTQBody> pointBody;
    EXPECT_EQ(point->GetBody(pointBody), S_OK);
    EXPECT_EQ(pointBody, oldBody);
    ASSERT_EQ(constraint->GetLinkedGeometryCount(), 1);
    constraint->GetLinkedGeometry(0, geometry);
    EXPECT_EQ(geometry, QELSharedHandle<ZEBTQGeometry>(oldAxisSystem));
    EXPECT_EQ(oldAxisSystem->GetLinkedConstraintCount(), 1);
    QELSharedHandle<ZEBTQBody> axisBody;
    // E_FAIL is the answer of an axis system that has no body.
    EXPECT_EQ(oldAxisSystem->GetBody(axisBody), E_FAIL) << "the old globals are parted";
    // The old global body is still alive and keeps its geometry, but it is no longer registered.
    EXPECT_EQ(target.world->GetBodyCount(), 1) << "only the loaded global body";
}

TEST(WorldLoad, WithoutWorldNothingChanges) {
    Target target;
    // A root without a "World" child fails in the same way as a null root.
    MemoryReader empty;
    EXPECT_EQ(target.world->Deserialize(&empty), E_FAIL);
    EXPECT_EQ(target.world->Deserialize(nullptr), E_FAIL);
    EXPECT_EQ(target.world->GetBodyCount(), 1) << "the globals stay registered";
    EXPECT_EQ(target.world->Count<ZEBTQVariable>(), 1);
}

TEST(WorldLoad, GlobalsThatTheDocumentDoesNotReplaceStayRegistered) {
    Target target;
    QELSharedHandle<ZEBTQVariable> time;
    target.world->GetGlobalTime(time);
    Document d; // no "Globals" at all
    Document::entity(d.plural(u"Bodies"), u"Body", u"a", u"A");
    // The body has no Position and the like, so reports are expected. They are captured here but
    // not checked.
    ReportCapture reports;
    ASSERT_EQ(target.world->Deserialize(d.root.get()), S_OK);
    QELSharedHandle<ZEBTQVariable> still;
    target.world->GetGlobalTime(still);
    EXPECT_EQ(still, time);
    EXPECT_EQ(target.world->Count<ZEBTQVariable>(), 1);
    // Without "Globals" nothing is replaced, so the count is two, where a document that carries
    // its own globals leaves only the loaded ones.
    EXPECT_EQ(target.world->GetBodyCount(), 2) << "the previous global body and the loaded one";
}

TEST(WorldLoad, ReadingATreeTwiceGivesTheSameEntities) {
    Model source;
    buildChain(source, 2);
    auto written = write(*source.world);
    Target target;
    // Copied once and kept by the test, because Target::load would make a new copy for each
    // target. Reading must leave the tree unchanged for the second load.
    auto reader = copyTree(*written);
    ASSERT_EQ(target.world->Deserialize(reader.get()), S_OK);
    Target again;
    ASSERT_EQ(again.world->Deserialize(reader.get()), S_OK);
    EXPECT_EQ(dump(*write(*again.world)), dump(*write(*target.world)));
}

TEST(WorldLoad, OlderVersionTags) {
    Model source;
    buildChain(source, 2);
    source.numberIdentifiers();
    // The list holds plain string literals, each of which is converted to a std::u16string as the
    // loop reaches it.
    for (const std::u16string version : {u"V3.0", u"V2.0"}) {
        auto written = write(*source.world, version);
        Target target;
        // Does the steps of load() by hand, since load() deserializes at once and leaves no moment
        // to set the version on the reader.
        target.reader = copyTree(*written);
        target.reader->SetVersion(version);
        ASSERT_EQ(target.world->Deserialize(target.reader.get()), S_OK);
        // The second save needs the same version as the first. Attributes depend on it, isActive
        // for one being left out below V3.1, so saving at the default would give a different tree.
        EXPECT_EQ(dump(*write(*target.world, version)), dump(*written)) << ZEBToUTF8(version);
    }
}

} // namespace
