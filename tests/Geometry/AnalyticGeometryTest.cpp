// The analytic geometries: class identity, data, element layout, round trips and the failures of
// writing and reading, the same for every kind.
#include "Geometry/AnalyticKinds.h"

#include "support/ReportCapture.h"
#include "support/RoundTrip.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQBody.h"
#include "ZEBTQEntities/ZEBTQFactory.h"
#include "ZEBTQEntities/ZEBTQSerializationServices.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// Gives the names in the order of writing and keeps duplicates, so comparing the result checks
// order and number as well as presence. A node without children gives an empty vector.
std::vector<std::u16string> childNames(const MemoryWriter& node) {
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        names.push_back(node.child(i)->name());
    return names;
}

// The counterpart for attributes: names only, in the order of writing. Their values are not
// compared here.
std::vector<std::u16string> attributeNames(const MemoryWriter& node) {
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < node.attributeCount(); ++i)
        names.push_back(node.attributeName(i));
    return names;
}

// The tests below are written once against Kind, which supplies the entity class T, its class
// name, element name and UUID, the coordinate keys, and set, get, sample and defaults. The test
// library builds a new fixture object for every test, so links made in one test do not reach the
// next.
template <class Kind> class AnalyticGeometry : public ::testing::Test {
protected:
    using T = typename Kind::T;

    // A geometry holding the kind's sample, carried by `body` and linked to `c1` and `c2`.
    QELSharedHandle<T> linkedSample() {
        // Only the geometry's own link methods are called. A test that needs the body and the
        // constraints to know the geometry must add those links itself, as the destroy test does.
        QELSharedHandle<T> g = T::create(u"Sample");
        Kind::set(*g, Kind::sample());
        g->SetBody(body);
        // The order matters: the round trip expects c1 at index 0 and c2 at index 1.
        g->LinkToConstraint(c1);
        g->LinkToConstraint(c2);
        return g;
    }

    // In a typed test the fixture is a dependent base class, so these members have to be reached
    // through this->.
    QELSharedHandle<ZEBTQBody> body = ZEBTQBody::create(u"Carrier");
    QELSharedHandle<ZEBTQConstraint> c1 = ZEBTQTestConstraint::create(u"C1");
    QELSharedHandle<ZEBTQConstraint> c2 = ZEBTQTestConstraint::create(u"C2");
};

// Instantiates every typed test of this suite for each kind in the list. A kind added there must
// supply all the static members that the tests use.
TYPED_TEST_SUITE(AnalyticGeometry, EveryAnalyticKind, AnalyticKindNames);

TYPED_TEST(AnalyticGeometry, ClassIdentityAndFactoryEntry) {
    using T = typename TestFixture::T;
    // Reading starts from an element name, so that name has to lead to the same class name that
    // the factory accepts.
    EXPECT_EQ(ZEBTQSerializationServices::to_type(TypeParam::element), TypeParam::className);
    QELSharedHandle<ZEBTQEntity> made;
    ASSERT_EQ(ZEBTQFactory::Create(TypeParam::className, made), S_OK);
    // Fatal, because the lines below dereference the handle.
    ASSERT_FALSE(made.isNull());
    EXPECT_TRUE(made->isInstanceOf(T::ClassInfo()));
    EXPECT_TRUE(made->isDerivedFrom(ZEBTQGeometry::ClassInfo()));
    EXPECT_EQ(made->getClassID(), QELUUID(TypeParam::uuid));
    // Compares the characters; the two pointers need not be the same.
    EXPECT_STREQ(made->getClassName(), TypeParam::className);
    EXPECT_EQ(made->getEntityName(0), u"") << "the name arrives when the entity is read";
    // The factory hands out a base handle, so it is converted to T before the kind's getter can be
    // used. Nothing has been set yet, so the values must be the defaults.
    EXPECT_EQ(TypeParam::get(*QELSharedHandle<T>(made)), TypeParam::defaults());
    EXPECT_EQ(T::create(u"Named")->getEntityName(0), u"Named");
}

TYPED_TEST(AnalyticGeometry, AccessorsCopyInAndOut) {
    using T = typename TestFixture::T;
    // Captures before the geometry is created, so a report from creation would count as well as
    // one from the accessors.
    ReportCapture reports;
    QELSharedHandle<T> g = T::create(u"G");
    TypeParam::set(*g, TypeParam::sample());
    // Compared with the sample itself, whereas the tests that write a tree compare with
    // rounded(sample).
    EXPECT_EQ(TypeParam::get(*g), TypeParam::sample()) << "stored unchanged, not rounded";
    EXPECT_EQ(reports.count(), 0);
}

// The copy has a new base part without links, and every value of the source's geometry.
TYPED_TEST(AnalyticGeometry, CopyCarriesTheGeometryButNoLink) {
    using T = typename TestFixture::T;
    const QELSharedHandle<T> g = this->linkedSample();
    // The source carries a body and two constraints, so a copy that took links along would show it
    // in the checks below.
    const QELSharedHandle<T> copy = T::clone(g, QELDynamicObject::DeepCopy);
    ASSERT_FALSE(copy.isNull());
    EXPECT_TRUE(copy->isInstanceOf(T::ClassInfo()));
    EXPECT_EQ(TypeParam::get(*copy), TypeParam::sample());
    QELSharedHandle<ZEBTQBody> carrier;
    // A geometry without a body answers E_FAIL instead of S_OK with a null handle.
    EXPECT_EQ(copy->GetBody(carrier), E_FAIL);
    EXPECT_EQ(copy->GetLinkedConstraintCount(), 0);
    EXPECT_EQ(TypeParam::get(*g), TypeParam::sample()) << "the source keeps its data";
}

TYPED_TEST(AnalyticGeometry, ElementLayout) {
    using T = typename TestFixture::T;
    const QELSharedHandle<T> bare = T::create(u"Bare");
    TypeParam::set(*bare, TypeParam::sample());
    // Two elements of one class, one linked and one bare, show which children depend on links and
    // which are written regardless.
    const auto root = writeAll({this->linkedSample(), bare});
    const MemoryWriter* all = root->child(0);
    // Fatal, because both children are used by index below. It also fixes that the two elements
    // share one parent.
    ASSERT_EQ(childNames(*all), std::vector<std::u16string>(2, TypeParam::element));

    for (const MemoryWriter* element : {all->child(0), all->child(1)}) {
        EXPECT_EQ(attributeNames(*element), (std::vector<std::u16string>{u"id", u"name", u"isActive"}))
            << "the entity part's attributes and none of the class's own";
        const MemoryWriter* coordinates = element->findChild(u"Coordinates");
        ASSERT_NE(coordinates, nullptr);
        EXPECT_EQ(coordinates->attributeCount(), 0u);
        EXPECT_EQ(childNames(*coordinates), TypeParam::keys());
        // Collected in the order of writing, so the comparison after the loop ties each value to
        // the key at the same position.
        Values written;
        for (std::size_t i = 0; i < coordinates->childCount(); ++i) {
            EXPECT_EQ(coordinates->child(i)->type(), ZEBTQSerializationVariable::Double);
            written.push_back(coordinates->child(i)->valueDouble());
        }
        // The tree holds the rounded numbers, although the geometry itself keeps them unrounded.
        EXPECT_EQ(written, rounded(TypeParam::sample()));
    }
    EXPECT_EQ(childNames(*all->child(0)),
              (std::vector<std::u16string>{u"Body", u"Constraints", u"Coordinates"}))
        << "the base part, then the coordinates";
    EXPECT_EQ(all->child(0)->findChild(u"Constraints")->countChildren(u"Constraint"), 2u);
    // Without links the Body and Constraints elements are left out, not written empty.
    EXPECT_EQ(childNames(*all->child(1)), std::vector<std::u16string>{u"Coordinates"});
}

TYPED_TEST(AnalyticGeometry, RoundTripKeepsCoordinatesAndBasePart) {
    using T = typename TestFixture::T;
    const QELSharedHandle<T> g = this->linkedSample();
    const QELSharedHandle<T> second = T::create(u"Second"); // same class, defaults, read second
    // The geometries stand before the body and the constraints that the first one names, and its
    // links are still expected to resolve.
    const auto r = roundTrip({g, second, this->body, this->c1, this->c2});
    ASSERT_EQ(r.results, std::vector<HRESULT>(5, S_OK));
    EXPECT_EQ(r.reports, 0);

    const QELSharedHandle<T> g2 = r.of(g);
    EXPECT_EQ(g2->getEntityName(0), u"Sample");
    EXPECT_EQ(TypeParam::get(*g2), rounded(TypeParam::sample()));
    QELSharedHandle<ZEBTQBody> carrier;
    ASSERT_EQ(g2->GetBody(carrier), S_OK);
    // The link must lead to the body made by reading, not to the fixture's original. The same
    // holds for the constraints below.
    EXPECT_EQ(carrier, r.of(this->body));
    // Fatal, so that the two indexes read below are known to exist.
    ASSERT_EQ(g2->GetLinkedConstraintCount(), 2);
    QELSharedHandle<ZEBTQConstraint> first, last;
    g2->GetLinkedConstraint(0, first);
    g2->GetLinkedConstraint(1, last);
    EXPECT_EQ(first, r.of(this->c1));
    EXPECT_EQ(last, r.of(this->c2));

    const QELSharedHandle<T> second2 = r.of(second);
    EXPECT_EQ(second2->getEntityName(0), u"Second") << "each read takes the next element of the class";
    EXPECT_EQ(TypeParam::get(*second2), TypeParam::defaults());

    // Writing the loaded entities again gives the same tree, so rounding values that are already
    // rounded must not change them.
    EXPECT_EQ(dump(*r.rewrite()), dump(*r.written));
}

TYPED_TEST(AnalyticGeometry, DestroyUnlinksBodyAndConstraints) {
    using T = typename TestFixture::T;
    QELSharedHandle<T> g = this->linkedSample();
    // Adds the links from the other side, so that destroying has something to undo in the body and
    // in both constraints.
    ASSERT_EQ(this->body->AddGeometry(g), S_OK);
    ASSERT_EQ(this->c1->LinkToGeometry(g), S_OK);
    ASSERT_EQ(this->c2->LinkToGeometry(g), S_OK);
    // A second handle keeps the object alive once destroy has cleared g, so its remaining links
    // can still be examined.
    const QELSharedHandle<T> kept = g;
    T::destroy(g);
    EXPECT_TRUE(g.isNull());
    // A planar geometry's orphaning undoes its planar links only: the inherited body stays linked.
    const int left = isPlanar<TypeParam> ? 1 : 0;
    EXPECT_EQ(this->body->GetGeometryCount(), left);
    EXPECT_EQ(this->c1->GetLinkedGeometryCount(), 0);
    EXPECT_EQ(this->c2->GetLinkedGeometryCount(), 0);
    QELSharedHandle<ZEBTQBody> carrier;
    EXPECT_EQ(kept->GetBody(carrier), left ? S_OK : E_FAIL);
    EXPECT_EQ(kept->GetLinkedConstraintCount(), 0);
    if (left)
        ZEBTQBody::destroy(this->body); // the body and the geometry would otherwise hold each other
}

TYPED_TEST(AnalyticGeometry, NullNodesFail) {
    using T = typename TestFixture::T;
    const QELSharedHandle<T> g = T::create(u"G");
    ReportCapture reports;
    // Both calls return before using the node. Together they make two reports, counted here
    // without the family filter.
    EXPECT_EQ(g->Serialize(nullptr), E_FAIL);
    EXPECT_EQ(g->Deserialize(nullptr, ZEBTQIdentifierMap()), E_FAIL);
    EXPECT_EQ(reports.count(), 2);
}

// The writer gives out `budget` nodes: the class element, then "Coordinates", then the keys.
TYPED_TEST(AnalyticGeometry, WritingFailures) {
    using T = typename TestFixture::T;
    // Signed, because it is used in int arithmetic with the budgets below.
    const int keys = static_cast<int>(TypeParam::keys().size());
    struct Case {
        int budget;
        HRESULT status;
        bool hasElement, hasCoordinates;
        int keysWritten;
        int familyReports;
    };
    // Two nodes go to the class element and Coordinates, and the rest to keys. A budget of 4
    // therefore leaves 4 - 2 = 2 keys written and keys - 2 reported: a kind with three keys gives
    // one report, a kind with six gives four. The last row needs a kind with at least two keys.
    const Case cases[] = {
        {0, E_FAIL, false, false, 0, 1}, // no class element
        {1, E_FAIL, true, false, 0, 1},  // no "Coordinates"
        {2, S_OK, true, true, 0, keys},  // every key reported, none fails the operation
        {4, S_OK, true, true, 2, keys - 2},
    };
    // Left without links, so that no Body or Constraints element uses up part of the budget.
    const QELSharedHandle<T> g = T::create(u"G");
    TypeParam::set(*g, TypeParam::sample());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        // A new writer and a new capture for each case, so neither budget nor reports carry over.
        LimitedWriter root(c.budget);
        ReportCapture reports;
        EXPECT_EQ(g->Serialize(&root), c.status);
        EXPECT_EQ(familyReports(reports), c.familyReports);
        const MemoryWriter* element = root.findChild(TypeParam::element);
        // First checks that presence is as expected; the branch below then skips the cases where
        // absence was the right result.
        ASSERT_EQ(element != nullptr, c.hasElement);
        if (!element)
            continue;
        const MemoryWriter* coordinates = element->findChild(u"Coordinates");
        ASSERT_EQ(coordinates != nullptr, c.hasCoordinates);
        if (!coordinates)
            continue;
        const std::vector<std::u16string> all = TypeParam::keys();
        // The written keys must be the first ones in order: a budget of 4 gives the first two,
        // with no gap.
        EXPECT_EQ(childNames(*coordinates),
                  std::vector<std::u16string>(all.begin(), all.begin() + c.keysWritten));
    }
}

TYPED_TEST(AnalyticGeometry, MissingClassElementChangesNothing) {
    using T = typename TestFixture::T;
    const QELSharedHandle<T> g = T::create(u"Kept");
    TypeParam::set(*g, TypeParam::sample());
    MemoryReader node;
    // The stray child carries a name and a Coordinates element, so a reader that took any child
    // for its own would change the geometry and be caught below.
    MemoryReader* other = node.addChild(u"Other");
    other->addAttribute(u"name", u"Wrong");
    other->addChild(u"Coordinates");
    ReportCapture reports;
    EXPECT_EQ(g->Deserialize(&node, ZEBTQIdentifierMap()), E_FAIL);
    EXPECT_EQ(familyReports(reports), 1);
    // The class element is looked up before the base part is read, so even the name stays.
    EXPECT_EQ(g->getEntityName(0), u"Kept");
    EXPECT_EQ(TypeParam::get(*g), TypeParam::sample());
}

TYPED_TEST(AnalyticGeometry, MissingCoordinatesFailsAfterTheBasePart) {
    using T = typename TestFixture::T;
    const QELSharedHandle<T> g = T::create(u"Before");
    // Sets the values first, so that the last check can tell untouched coordinates from ones reset
    // by the failed read.
    TypeParam::set(*g, TypeParam::sample());
    MemoryReader node;
    MemoryReader* element = node.addChild(TypeParam::element);
    element->addAttribute(u"id", u"g");
    element->addAttribute(u"name", u"Read");
    element->addAttribute(u"isActive", u"no");
    element->addChild(u"Body")->addAttribute(u"id", u"b");
    // Links are read as identifiers and resolved through this map; "b" in the Body element leads
    // to the fixture's body.
    const ZEBTQIdentifierMap map{{u"b", this->body}};
    ReportCapture reports;
    EXPECT_EQ(g->Deserialize(&node, map), E_FAIL);
    EXPECT_EQ(familyReports(reports), 1);
    EXPECT_EQ(g->getEntityName(0), u"Read") << "the base part stays applied";
    // The element's "no" has been applied, although the operation as a whole fails.
    EXPECT_FALSE(g->IsActive());
    QELSharedHandle<ZEBTQBody> carrier;
    EXPECT_EQ(g->GetBody(carrier), S_OK);
    EXPECT_EQ(carrier, this->body);
    EXPECT_EQ(TypeParam::get(*g), TypeParam::sample()) << "no coordinate was read";
}

TEST(AxisSystem, TheWorldsGlobalAxisSystemStartsAsTheDefaultAxis) {
    const QELSharedHandle<ZEBTQAxisSystem> global = ZEBTQAxisSystem::create(u"GlobalAxisSystem");
    EXPECT_EQ(global->getEntityName(0), u"GlobalAxisSystem");
    // Starts from values unlike the default axis, so a getter that wrote nothing would fail the
    // comparison.
    ZEBMathAxis axis(ZEBMathPoint(5, 5, 5), ZEBMathVector(), ZEBMathVector(), ZEBMathVector());
    EXPECT_EQ(global->GetAxisSystem(axis), S_OK);
    EXPECT_EQ(axis, ZEBMathAxis());
}

// A setter takes any value, degenerate ones included, and the getter gives it back unchanged.
TEST(AnalyticAccessors, DegenerateValuesAreStoredUnchanged) {
    const ZEBMathVector zero;
    // The square of 1e300 exceeds the range of a double, so a setter that computed a length to
    // normalise or check the value would spoil it.
    const ZEBMathPoint far(1e300, -1e300, -0.0);

    // Two of the directions are equal, so the three cannot span a frame; the setter still answers
    // S_OK.
    const ZEBMathAxis flat(far, zero, ZEBMathVector(1, 0, 0), ZEBMathVector(1, 0, 0));
    ZEBMathAxis axis;
    const auto a = ZEBTQAxisSystem::create(u"A");
    EXPECT_EQ(a->SetAxisSystem(flat), S_OK);
    EXPECT_EQ(a->GetAxisSystem(axis), S_OK);
    EXPECT_EQ(axis, flat);

    const ZEBMathLine stuck(far, zero);
    ZEBMathLine line;
    const auto l = ZEBTQLine::create(u"L");
    EXPECT_EQ(l->SetLine(stuck), S_OK);
    EXPECT_EQ(l->GetLine(line), S_OK);
    EXPECT_EQ(line, stuck);

    // Uses the constructor with two directions, so both are stored. Only writing reduces them to a
    // normal.
    const ZEBMathPlane collapsed(far, zero, ZEBMathVector(0, 2, 0));
    ZEBMathPlane plane;
    const auto p = ZEBTQPlane::create(u"P");
    EXPECT_EQ(p->SetPlane(collapsed), S_OK);
    EXPECT_EQ(p->GetPlane(plane), S_OK);
    EXPECT_EQ(plane, collapsed);

    ZEBMathPoint point;
    const auto q = ZEBTQPoint::create(u"Q");
    EXPECT_EQ(q->SetPoint(far), S_OK);
    EXPECT_EQ(q->GetPoint(point), S_OK);
    EXPECT_EQ(point, far);
}

// The plane writes its normal, first x second, as computed; on reading it is rebuilt from the
// origin and that normal, so its in-plane directions are the mathematics library's choice.
TEST(Plane, WritesTheUnnormalisedNormalAndIsRebuiltFromIt) {
    const ZEBMathPoint origin(1, 2, 3);
    const auto p = ZEBTQPlane::create(u"P");
    // (0, 0, 2) x (3, 0, 0) = (0, 2 * 3 - 0 * 0, 0) = (0, 6, 0). A normalised normal would be (0,
    // 1, 0), so the length of 6 shows that the product is written as computed.
    p->SetPlane(ZEBMathPlane(origin, ZEBMathVector(0, 0, 2), ZEBMathVector(3, 0, 0)));
    const auto r = roundTrip({p});
    ASSERT_EQ(r.results, std::vector<HRESULT>{S_OK});
    // The first child of the root groups the geometries, and its first child is the plane's
    // element.
    const MemoryWriter* coordinates = r.written->child(0)->child(0)->findChild(u"Coordinates");
    EXPECT_EQ(coordinates->findChild(u"Nx")->valueDouble(), 0.0);
    EXPECT_EQ(coordinates->findChild(u"Ny")->valueDouble(), 6.0);
    EXPECT_EQ(coordinates->findChild(u"Nz")->valueDouble(), 0.0);
    ZEBMathPlane read;
    QELSharedHandle<ZEBTQPlane>(r.of(p))->GetPlane(read);
    // The expected plane is built from origin and normal too; one built from the original
    // directions could differ in its in-plane directions.
    EXPECT_EQ(read, ZEBMathPlane(origin, ZEBMathVector(0, 6, 0)));
}

// The circle writes u x v of its two directions as computed; on reading it is rebuilt on the plane
// that the mathematics library builds on the centre and that normal, with the radius read.
TEST(Circle, WritesTheUnnormalisedNormalAndIsRebuiltOnItsPlane) {
    // The normal is what the tree must hold for the two directions, and also the input from which
    // the expected circle is rebuilt.
    struct Case {
        ZEBMathVector first, second;
        Values normal;
    };
    // In the third row x is 2 * 4 - 3 * 0.5 = 6.5, y is 3 * -2 - 1 * 4 = -10 and z is 1 * 0.5 - 2
    // * -2 = 4.5. These numbers are exact in a double, so comparing for equality is sound.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 2}, {3, 0, 0}, {0, 6, 0}},
        {{1, 2, 3}, {-2, 0.5, 4}, {6.5, -10, 4.5}},
        {{1, 1, 0}, {2, 2, 0}, {0, 0, 0}}, // parallel directions: a zero normal, the plane's default
    };
    const ZEBMathPoint center(1, -2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.normal));
        const auto circle = ZEBTQCircle::create(u"C");
        // The last two arguments differ from the 1.0 and 0.0 expected after reading, which shows
        // that they do not survive the round trip, while the radius of 0.75 does.
        circle->SetCircle(ZEBMathCircle(center, c.first, c.second, 0.75, -1, 2));
        const auto r = roundTrip({circle});
        ASSERT_EQ(r.results, std::vector<HRESULT>{S_OK});
        const MemoryWriter* coordinates = r.written->child(0)->child(0)->findChild(u"Coordinates");
        EXPECT_EQ((Values{coordinates->findChild(u"Dx")->valueDouble(),
                          coordinates->findChild(u"Dy")->valueDouble(),
                          coordinates->findChild(u"Dz")->valueDouble()}),
                  c.normal);
        const ZEBMathVector normal(c.normal[0], c.normal[1], c.normal[2]);
        ZEBMathVector first, second;
        // Asks the library for the directions instead of fixing them in the table, so the test
        // does not depend on which pair it picks for a normal.
        ZEBMathPlane(center, normal).GetDirections(first, second);
        ZEBMathCircle read;
        QELSharedHandle<ZEBTQCircle>(r.of(circle))->GetCircle(read);
        EXPECT_EQ(read, ZEBMathCircle(center, first, second, 0.75, 1.0, 0.0));
    }
}

} // namespace
