// The planar geometry base (its own planar body, sketch and constraint list beside the inherited
// links), the sketch, and the reading of the planar geometries' keys.
#include "Geometry/AnalyticKinds.h"

#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQBody2D.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"

#include <gtest/gtest.h>

#include <utility>

using namespace zebtq_test;

namespace {

// Names come back in child order, so comparing the result with a list checks the order of the
// elements as well as their presence.
std::vector<std::u16string> childNames(const MemoryWriter& node) {
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        names.push_back(node.child(i)->name());
    return names;
}

// The smallest loader that can be instantiated for the planar interface. Both overrides only
// report success, because the test using it compares pointers and loads nothing.
class Geometry2DLoader : public ZEBITQGeometry2DLoader {
public:
    HRESULT Activate() override { return S_OK; }
    HRESULT Deactivate() override { return S_OK; }
};

TEST(Geometry2D, ConstraintsGoToThePlanarListAndTheInheritedOneStaysEmpty) {
    ReportCapture reports;
    auto g = ZEBTQPoint2D::create(u"G");
    auto c1 = ZEBTQTestConstraint::create(u"C1");
    auto c2 = ZEBTQTestConstraint::create(u"C2");
    // A second handle on the same object, typed as the base. Linking c1 through it and again
    // through g must meet in one list, which is why the second call answers S_FALSE instead of
    // adding a duplicate.
    const QELSharedHandle<ZEBTQGeometry> asGeometry = g;
    EXPECT_EQ(asGeometry->LinkToConstraint(c1), S_OK);
    EXPECT_EQ(g->LinkToConstraint(c1), S_FALSE);
    EXPECT_EQ(g->LinkToConstraint(c2), S_OK);
    EXPECT_EQ(asGeometry->GetLinkedConstraintCount(), 2);
    // The qualified name switches off virtual dispatch and reads the base's own count. The
    // unqualified call through the base handle just before gives 2, so it must have reached the
    // planar override.
    EXPECT_EQ(g->ZEBTQGeometry::GetLinkedConstraintCount(), 0) << "the inherited list is not used";
    // The handle starts out filled so that the failed call can be seen to clear it. With two
    // constraints the valid indexes are 0 and 1, so 2 is the first one past the end.
    QELSharedHandle<ZEBTQConstraint> got = c1;
    EXPECT_EQ(g->GetLinkedConstraint(2, got), E_FAIL);
    EXPECT_TRUE(got.isNull());
    EXPECT_EQ(g->GetLinkedConstraint(-1, got), E_FAIL);
    EXPECT_EQ(asGeometry->GetLinkedConstraint(1, got), S_OK);
    EXPECT_EQ(got, c2);
    // A duplicate link and an index out of range are told to the caller through the result alone.
    // Only the null arguments further down are reported as well, one report for each of the two
    // calls.
    EXPECT_EQ(reports.count(), 0);

    // The base's RemoveConstraint, called through a geometry handle, acts on the planar list.
    EXPECT_EQ(asGeometry->RemoveConstraint(c1), S_OK);
    EXPECT_EQ(asGeometry->RemoveConstraint(c1), S_FALSE);
    EXPECT_EQ(g->GetLinkedConstraintCount(), 1);
    EXPECT_EQ(g->RemoveConstraint(c2), S_OK);
    EXPECT_EQ(g->GetLinkedConstraintCount(), 0);
    EXPECT_EQ(asGeometry->RemoveConstraint(nullptr), E_FAIL);
    EXPECT_EQ(g->LinkToConstraint(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 2);
}

TEST(Geometry2D, PlanarBodySketchAndInheritedBodyAreApart) {
    ReportCapture reports;
    auto g = ZEBTQCircle2D::create(u"G");
    auto body = ZEBTQBody::create(u"B");
    auto planar = ZEBTQBody2D::create(u"P");
    auto sketch = ZEBTQSketch::create(u"S");
    // All three handles hold an object before the getters run, so a null handle afterwards proves
    // that a failing getter clears its output and does not leave the old value there.
    QELSharedHandle<ZEBTQBody2D> gotPlanar = planar;
    QELSharedHandle<ZEBTQBody> gotBody = body;
    QELSharedHandle<ZEBTQSketch> gotSketch = sketch;
    EXPECT_EQ(g->GetBody(gotPlanar), E_FAIL);
    EXPECT_TRUE(gotPlanar.isNull());
    EXPECT_EQ(g->GetSketch(gotSketch), E_FAIL);
    EXPECT_TRUE(gotSketch.isNull());

    // The static type of the handle picks the overload: a ZEBTQBody goes to the inherited slot and
    // a ZEBTQBody2D to the planar one. Setting one must neither fill nor replace the other, so
    // both are read back after both are set.
    EXPECT_EQ(g->SetBody(body), S_OK);
    EXPECT_EQ(g->GetBody(gotPlanar), E_FAIL) << "the inherited body is not the planar one";
    EXPECT_EQ(g->SetBody(planar), S_OK);
    EXPECT_EQ(g->GetBody(gotPlanar), S_OK);
    EXPECT_EQ(gotPlanar, planar);
    EXPECT_EQ(g->GetBody(gotBody), S_OK);
    EXPECT_EQ(gotBody, body);
    EXPECT_EQ(g->SetSketch(sketch), S_OK);
    EXPECT_EQ(g->GetSketch(gotSketch), S_OK);
    EXPECT_EQ(gotSketch, sketch);
    EXPECT_EQ(reports.count(), 0);

    // The empty handle is typed because a bare nullptr would not say which SetBody overload is
    // meant. SetSketch takes nullptr directly.
    EXPECT_EQ(g->SetBody(QELSharedHandle<ZEBTQBody2D>()), E_FAIL);
    EXPECT_EQ(g->SetSketch(nullptr), E_FAIL);
    EXPECT_EQ(g->RemoveBody(QELSharedHandle<ZEBTQBody2D>()), E_FAIL);
    EXPECT_EQ(reports.count(), 3);
    EXPECT_EQ(g->GetSketch(gotSketch), S_OK) << "a null sketch keeps the stored one";
    // Removal compares with the stored body: a different planar body gives S_FALSE and leaves the
    // stored one in place, as the next call confirms.
    EXPECT_EQ(g->RemoveBody(ZEBTQBody2D::create(u"Other")), S_FALSE);
    EXPECT_EQ(g->GetBody(gotPlanar), S_OK);
    EXPECT_EQ(g->RemoveBody(planar), S_OK);
    EXPECT_EQ(g->GetBody(gotPlanar), E_FAIL);
    EXPECT_EQ(g->GetBody(gotBody), S_OK) << "removing the planar body leaves the inherited one";
}

TEST(Geometry2D, LoaderCastsToBothInterfaces) {
    auto g = ZEBTQLine2D::create(u"G");
    // A non-null marker that is never dereferenced. Without a loader GetLoader still answers S_OK,
    // so the caller has to test the pointer, and the marker shows that null is really written to
    // it.
    ZEBITQGeometry2DLoader* planar = reinterpret_cast<ZEBITQGeometry2DLoader*>(1);
    EXPECT_EQ(g->GetLoader(planar), S_OK);
    EXPECT_EQ(planar, nullptr);
    auto* loader = new Geometry2DLoader;
    ASSERT_EQ(g->SetLoader(loader), S_OK); // owned by the geometry
    EXPECT_EQ(g->GetLoader(planar), S_OK);
    EXPECT_EQ(planar, loader);
    // The pointer type selects the GetLoader overload. The single stored loader must be reachable
    // through the base interface as well as the planar one.
    ZEBITQGeometryLoader* base = nullptr;
    EXPECT_EQ(g->GetLoader(base), S_OK);
    EXPECT_EQ(base, loader);
}

// A planar point with every link: the element's base part, the round trip, and destruction.
struct LinkedPoint : ::testing::Test {
    // Body and constraint links are entered from both ends, so the destruction tests can look at
    // either side. The sketch is set on the point and on the planar body. Constraints are linked
    // with c1 before c2, and the tests rely on that order when they read indexes 0 and 1.
    void SetUp() override {
        point->SetPoint(ZEBMathPoint2D(1.5, -2));
        point->SetBody(body);
        body->AddGeometry(point);
        point->SetBody(planar);
        planar->AddGeometry(point);
        point->SetSketch(sketch);
        planar->SetSketch(sketch);
        for (const auto& c : {c1, c2}) {
            point->LinkToConstraint(c);
            c->LinkToGeometry(point);
        }
    }
    // This also runs after tests that have already destroyed the point, a constraint or the
    // sketch, so destroy is then called a second time on the same object. The list converts every
    // handle to the common entity type, and the loop works on copies.
    void TearDown() override {
        for (QELSharedHandle<ZEBTQEntity> e :
             std::initializer_list<QELSharedHandle<ZEBTQEntity>>{point, body, planar, sketch, c1, c2})
            ZEBTQEntity::destroy(e);
    }

    // The framework builds a new fixture object for each test, so these initialisers give every
    // test its own entities and no link carries over.
    QELSharedHandle<ZEBTQPoint2D> point = ZEBTQPoint2D::create(u"P");
    QELSharedHandle<ZEBTQBody> body = ZEBTQBody::create(u"Body");
    QELSharedHandle<ZEBTQBody2D> planar = ZEBTQBody2D::create(u"Planar");
    QELSharedHandle<ZEBTQSketch> sketch = ZEBTQSketch::create(u"Sketch");
    QELSharedHandle<ZEBTQConstraint> c1 = ZEBTQTestConstraint::create(u"C1");
    QELSharedHandle<ZEBTQConstraint> c2 = ZEBTQTestConstraint::create(u"C2");
};

TEST_F(LinkedPoint, PlanarReferencesFollowTheGeometryPart) {
    // Only the point is written, so its element is the first child of the root's first child.
    const auto root = writeAll({point});
    const MemoryWriter* element = root->child(0)->child(0);
    // The inherited part comes first, then the planar references, then the point's own
    // coordinates. Constraints stands in the inherited position although its two entries come from
    // the planar list.
    EXPECT_EQ(childNames(*element),
              (std::vector<std::u16string>{u"Body", u"Constraints", u"Body2D", u"Sketch", u"Coordinates"}));
    EXPECT_EQ(element->findChild(u"Constraints")->countChildren(u"Constraint"), 2u);
    const MemoryWriter* planarBody = element->findChild(u"Body2D");
    const MemoryWriter* sketchReference = element->findChild(u"Sketch");
    EXPECT_EQ(planarBody->attributeString(static_cast<std::size_t>(planarBody->findAttribute(u"name"))),
              u"Planar");
    EXPECT_EQ(
        sketchReference->attributeString(static_cast<std::size_t>(sketchReference->findAttribute(u"name"))),
        u"Sketch");
}

TEST_F(LinkedPoint, RoundTripRestoresEveryLinkOfTheGeometry) {
    // All six entities go through one pass, so the point's references have their targets among the
    // objects read. The lookup r.of leads from an original to the object read in its place.
    const auto r = roundTrip({point, body, planar, sketch, c1, c2});
    ASSERT_EQ(r.results, std::vector<HRESULT>(6, S_OK));
    EXPECT_EQ(r.reports, 0);
    const QELSharedHandle<ZEBTQPoint2D> p = r.of(point);
    QELSharedHandle<ZEBTQBody> b;
    QELSharedHandle<ZEBTQBody2D> pb;
    QELSharedHandle<ZEBTQSketch> s;
    ASSERT_EQ(p->GetBody(b), S_OK);
    EXPECT_EQ(b, r.of(body));
    ASSERT_EQ(p->GetBody(pb), S_OK);
    EXPECT_EQ(pb, r.of(planar));
    ASSERT_EQ(p->GetSketch(s), S_OK);
    EXPECT_EQ(s, r.of(sketch));
    ASSERT_EQ(p->GetLinkedConstraintCount(), 2) << "read once, into the planar list";
    EXPECT_EQ(p->ZEBTQGeometry::GetLinkedConstraintCount(), 0);
    QELSharedHandle<ZEBTQConstraint> c;
    p->GetLinkedConstraint(0, c);
    EXPECT_EQ(c, r.of(c1));
    p->GetLinkedConstraint(1, c);
    EXPECT_EQ(c, r.of(c2));
    // Writing the restored objects again and comparing the dumps covers what the getters above do
    // not look at, such as the coordinates (1.5, -2).
    EXPECT_EQ(dump(*r.rewrite()), dump(*r.written));
}

TEST_F(LinkedPoint, DestroyingItUndoesThePlanarLinksOnly) {
    // The copy is given up to destroy, while the fixture's own handle still reaches the object so
    // that its state can be checked afterwards.
    QELSharedHandle<ZEBTQPoint2D> doomed = point;
    ZEBTQPoint2D::destroy(doomed);
    // The planar links are undone at both ends: the planar body and the constraints forget the
    // point, and the point forgets them.
    EXPECT_EQ(planar->GetGeometryCount(), 0);
    EXPECT_EQ(c1->GetLinkedGeometryCount(), 0);
    EXPECT_EQ(c2->GetLinkedGeometryCount(), 0);
    EXPECT_EQ(point->GetLinkedConstraintCount(), 0);
    QELSharedHandle<ZEBTQBody2D> pb;
    EXPECT_EQ(point->GetBody(pb), E_FAIL);
    // The inherited body and the sketch stay.
    EXPECT_EQ(body->GetGeometryCount(), 1);
    QELSharedHandle<ZEBTQBody> b;
    EXPECT_EQ(point->GetBody(b), S_OK);
    QELSharedHandle<ZEBTQSketch> s;
    EXPECT_EQ(point->GetSketch(s), S_OK);
}

TEST_F(LinkedPoint, DestroyingAConstraintEmptiesItsEntryInThePlanarList) {
    QELSharedHandle<ZEBTQConstraint> doomed = c1;
    ZEBTQConstraint::destroy(doomed);
    // The entry is taken out and not left as a null gap: the count drops from 2 to 1 and c2 moves
    // from index 1 to index 0.
    ASSERT_EQ(point->GetLinkedConstraintCount(), 1);
    QELSharedHandle<ZEBTQConstraint> left;
    point->GetLinkedConstraint(0, left);
    EXPECT_EQ(left, c2);
    doomed = c2;
    ZEBTQConstraint::destroy(doomed);
    EXPECT_EQ(point->GetLinkedConstraintCount(), 0);
}

TEST_F(LinkedPoint, DestroyingTheSketchLeavesTheHandlesHeldOnIt) {
    QELSharedHandle<ZEBTQSketch> doomed = sketch;
    ZEBTQSketch::destroy(doomed);
    // The sketch is orphaned, yet its holders keep their handles and GetSketch still answers S_OK.
    // A caller therefore cannot take S_OK as a sign that the sketch has not been destroyed.
    EXPECT_TRUE(sketch->isOrphaned());
    QELSharedHandle<ZEBTQSketch> s;
    EXPECT_EQ(point->GetSketch(s), S_OK);
    EXPECT_EQ(s, sketch);
    EXPECT_EQ(planar->GetSketch(s), S_OK);
    EXPECT_EQ(s, sketch);
}

TEST(Geometry2D, CopyCarriesNoLinks) {
    auto g = ZEBTQCircle2D::create(u"G");
    auto planar = ZEBTQBody2D::create(u"P");
    auto sketch = ZEBTQSketch::create(u"S");
    auto c = ZEBTQTestConstraint::create(u"C");
    g->SetBody(planar);
    g->SetSketch(sketch);
    g->LinkToConstraint(c);
    // Even a deep copy starts without a planar body, sketch or constraints; the links belong to
    // the original alone.
    const auto copy = ZEBTQCircle2D::clone(g, QELDynamicObject::DeepCopy);
    QELSharedHandle<ZEBTQBody2D> pb;
    QELSharedHandle<ZEBTQSketch> s;
    EXPECT_EQ(copy->GetBody(pb), E_FAIL);
    EXPECT_EQ(copy->GetSketch(s), E_FAIL);
    EXPECT_EQ(copy->GetLinkedConstraintCount(), 0);
}

// Reading ---------------------------------------------------------------------------------------

using Keyed = std::vector<std::pair<std::u16string, double>>;

// Sets a fresh geometry to the values in before, reads an element holding only the keys in
// present, and returns the resulting values. A value from before that survives shows a key that
// left its member untouched. The number of reports goes out through the last parameter.
template <class Kind> Values readPlanar(const Keyed& present, const Values& before, int& reports) {
    const QELSharedHandle<typename Kind::T> g = Kind::T::create(u"");
    Kind::set(*g, before);
    // Deserialize is given the parent node and finds the geometry's element among its children, so
    // the element is added one level down.
    MemoryReader node;
    MemoryReader* element = node.addChild(Kind::element);
    element->addAttribute(u"id", u"read");
    MemoryReader* coordinates = element->addChild(u"Coordinates");
    for (const auto& [key, value] : present)
        coordinates->addChild(key)->setValue(value);
    // Capturing starts after the setup, so only reports made while reading are counted. Missing
    // keys are reported but do not make Deserialize fail.
    ReportCapture capture;
    EXPECT_EQ(g->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
    reports = familyReports(capture);
    return Kind::get(*g);
}

TEST(PlanarReading, MissingKeysAndTheSharedTemporaries) {
    struct Case {
        const char* what;
        // A plain function pointer lets one table hold readers for different kinds, each an
        // instance of readPlanar.
        Values (*read)(const Keyed&, const Values&, int&);
        Keyed present;
        Values before;
        Values expected;
        int reports;
    };
    // A missing key leaves its temporary as it was: 0 at first, or the origin's value once that
    // has been read. A line with Ox 1 and Oy 2 but no direction thus gets the direction (1, 2). A
    // radius has no such predecessor and keeps the member's 7. For the sketch the missing Nz takes
    // Oz = 2, and the normal (0, 0, 2) comes out with unit length as (0, 0, 1), whereas the line's
    // 1e200 stays as read.
    const Case cases[] = {
        {"point without Oy: (x, 0)", &readPlanar<Point2DKind>, {{u"Ox", 4}}, {7, 8}, {4, 0}, 1},
        {"line without Dx, Dy: the origin read is handed over as the direction",
         &readPlanar<Line2DKind>,
         {{u"Ox", 1}, {u"Oy", 2}},
         {5, 6, 7, 8},
         {1, 2, 1, 2},
         2},
        {"line without Oy and Dx: 0 for Oy, then Ox for Dx",
         &readPlanar<Line2DKind>,
         {{u"Ox", -3}, {u"Dy", 0.5}},
         {5, 6, 7, 8},
         {-3, 0, -3, 0.5},
         2},
        {"line direction handed over as read, not normalised",
         &readPlanar<Line2DKind>,
         {{u"Ox", 0}, {u"Oy", 0}, {u"Dx", 1e200}, {u"Dy", 0}},
         {},
         {0, 0, 1e200, 0},
         0},
        {"circle without radius keeps its radius",
         &readPlanar<Circle2DKind>,
         {{u"Cx", 1}, {u"Cy", 2}},
         {5, 6, 7},
         {1, 2, 7},
         1},
        {"circle without Cx: 0, and a zero radius read",
         &readPlanar<Circle2DKind>,
         {{u"Cy", 2}, {u"radius", 0}},
         {5, 6, 7},
         {0, 2, 0},
         1},
        {"sketch without Nz: the normal's z is Oz",
         &readPlanar<SketchKind>,
         {{u"Ox", 0}, {u"Oy", 0}, {u"Oz", 2}, {u"Nx", 0}, {u"Ny", 0}},
         SketchKind::sample(),
         {0, 0, 2, 0, 0, 1},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int reports = 0;
        // A row that gives no starting values begins from the expected ones, so that Kind::set
        // still receives a full set.
        Values before = c.before;
        if (before.empty())
            before = c.expected;
        EXPECT_EQ(c.read(c.present, before, reports), c.expected);
        EXPECT_EQ(reports, c.reports);
    }
}

// The place reached among the elements is kept by the node, since every read uses a new point. Two
// elements and three reads give 1, 2 and then 1 again.
TEST(PlanarReading, SuccessivePointsTakeSuccessiveElementsAndStartAgain) {
    MemoryReader node;
    for (double x : {1.0, 2.0}) {
        MemoryReader* element = node.addChild(u"Point2D");
        MemoryReader* coordinates = element->addChild(u"Coordinates");
        coordinates->addChild(u"Ox")->setValue(x);
        coordinates->addChild(u"Oy")->setValue(-x);
    }
    Values read;
    for (int i = 0; i < 3; ++i) {
        auto p = ZEBTQPoint2D::create(u"");
        ASSERT_EQ(p->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
        read.push_back(Point2DKind::get(*p)[0]);
    }
    EXPECT_EQ(read, (Values{1, 2, 1}));
}

// The identifier map is empty, so neither reference can be resolved; both are skipped without a
// report and the read still succeeds. Coordinates is present but has no children, so Ox and Oy
// account for the two reports.
TEST(PlanarReading, ASketchReferenceOutsideTheMapIsPassedOver) {
    auto g = ZEBTQPoint2D::create(u"");
    MemoryReader node;
    MemoryReader* element = node.addChild(u"Point2D");
    element->addChild(u"Body2D")->addAttribute(u"id", u"elsewhere");
    element->addChild(u"Sketch")->addAttribute(u"id", u"elsewhere");
    element->addChild(u"Coordinates");
    ReportCapture reports;
    EXPECT_EQ(g->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
    QELSharedHandle<ZEBTQSketch> s;
    QELSharedHandle<ZEBTQBody2D> b;
    EXPECT_EQ(g->GetSketch(s), E_FAIL);
    EXPECT_EQ(g->GetBody(b), E_FAIL);
    EXPECT_EQ(familyReports(reports), 2) << "only the two missing keys";
}

} // namespace
