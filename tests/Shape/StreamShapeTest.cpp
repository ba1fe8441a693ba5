// Representation shapes and modeller-body shapes: the objects they hold, the streams that carry
// them through the tree, and what they destroy and release.
#include "support/MemoryTree.h"
#include "support/ModellerSamples.h"
#include "support/PlatformLeakTest.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"

#include "ZEBTQEntities/ZEBTQ3DRep.h"
#include "ZEBTQEntities/ZEBTQShapeBody.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// Every test of these suites leaves the platform's objects as it found them.
using ModellerBodyShape = PlatformLeakTest;
using RepresentationShape = PlatformLeakTest;

// Puts representations and bodies into shapes, writes and reads them, and counts what stays alive.
// The two kinds own differently: a representation sits in a bag of the shape and is destroyed once
// neither role holds it, while a body is reference counted and may be shared. Round trips cover
// what a shape writes itself, and readBare feeds it single hand-made streams. The fixture compares
// the platform's object counts, so each test must destroy its shapes and give back the objects it
// still holds.
template <class T> void end(QELSharedHandle<T>& entity) {
    T::destroy(entity);
}

// Reads a bare element `name` holding the attribute "stream" (none for a null `stream`) into a new
// shape of kind T, which `check` looks at before the shape goes: the status and the reports made.
template <class T, class Check>
std::pair<HRESULT, int> readBare(const char16_t* name, const std::u16string* stream, Check check) {
    MemoryReader node;
    MemoryReader* element = node.addChild(name);
    if (stream)
        element->addAttribute(u"stream", *stream);
    // Created before the capture starts, so the count covers the reading alone.
    auto shape = T::create(u"");
    ReportCapture reports;
    const HRESULT status = shape->Deserialize(&node, ZEBTQIdentifierMap());
    // Saved before the callback and the destruction, so that reports made by those do not enter
    // the result. The callback has to run before end(), while the shape and its object still
    // exist.
    const int made = reports.count();
    check(*shape);
    end(shape);
    return {status, made};
}

// The bag a shape's representations are in.
ZEB3DBagRep* bagOf(const ZEBTQ3DRep& shape) {
    // Either role will do, since both use the same bag. The result is null when neither is set,
    // and it is the host's bag for a representation that already had a parent.
    ZEB3DRep* rep = shape.Get3DRep() ? shape.Get3DRep() : shape.GetMasterRep();
    return rep ? rep->GetParent() : nullptr;
}

TEST_F(RepresentationShape, SetRepWithTheHeldAnotherAndNone) {
    auto shape = ZEBTQ3DRep::create(u"R");
    ZEB3DBagRep* first = newRepresentation("first");
    ZEB3DBagRep* second = newRepresentation("second");
    // Counted with both representations alive, so the steps below can subtract what each of them
    // destroys.
    const long live = ZEB3DRep::LiveCount();
    EXPECT_EQ(shape->Set3DRep(first), S_OK);
    // Kept for the whole test, because bagOf gives null once the last step has removed the
    // representation.
    ZEB3DBagRep* bag = bagOf(*shape);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->GetChildCount(), 1);

    struct Step {
        const char* what;
        ZEB3DRep* rep;
        ZEB3DRep* held;
        int children;
        long destroyed; // representations ended, children included
    };
    // Each sample is a bag with two children, so losing one lowers the count by 3. Setting the
    // held one again must destroy nothing; "another" ends the first sample and "none" the second,
    // for a total of 6.
    const Step steps[] = {
        {"the held one again", first, first, 1, 0},
        {"another", second, second, 1, 3},
        {"none", nullptr, nullptr, 0, 3},
    };
    long ended = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(shape->Set3DRep(step.rep), S_OK);
        EXPECT_EQ(shape->Get3DRep(), step.held);
        EXPECT_EQ(bag->GetChildCount(), step.children);
        ended += step.destroyed;
        EXPECT_EQ(ZEB3DRep::LiveCount(), live - ended);
    }
    end(shape);
}

TEST_F(RepresentationShape, OneRepresentationInBothRoles) {
    auto shape = ZEBTQ3DRep::create(u"R");
    ZEB3DBagRep* shared = newRepresentation("shared");
    shape->Set3DRep(shared);
    shape->SetMasterRep(shared);
    ZEB3DBagRep* bag = shared->GetParent();
    EXPECT_EQ(bag->GetChildCount(), 1); // in the bag once
    EXPECT_EQ(shape->GetMasterRep(), shared);

    // Replacing the representation keeps the one the master still holds.
    ZEB3DBagRep* other = newRepresentation("other");
    const long live = ZEB3DRep::LiveCount();
    shape->Set3DRep(other);
    // The count stays the same because the master role still holds the shared one, which therefore
    // remains in the bag next to the new one.
    EXPECT_EQ(ZEB3DRep::LiveCount(), live);
    EXPECT_EQ(shared->GetParent(), bag);
    EXPECT_EQ(bag->GetChildCount(), 2);
    // The master can take the representation's one: still in the bag once.
    shape->SetMasterRep(other);
    // With the master moved on, no role holds the shared one any longer, so it goes together with
    // its two children.
    EXPECT_EQ(ZEB3DRep::LiveCount(), live - 3);
    EXPECT_EQ(bag->GetChildCount(), 1);
    shape->SetMasterRep(nullptr);
    // Clearing the master must not destroy what the other role still uses.
    EXPECT_EQ(shape->Get3DRep(), other);
    EXPECT_EQ(bag->GetChildCount(), 1);
    end(shape);
}

// A representation that the host keeps in a bag of its own is not put in the shape's bag, and is
// not the shape's to destroy.
TEST_F(RepresentationShape, ARepresentationOfAnotherBagStaysThatBags) {
    ZEB3DBagRep* hosts = ZEB3DBagRep::CreateRep();
    auto* rep = new ZEB3DRep("kept", {1, 2, 3});
    // The parent has to be set before the shape gets the representation, as this is what keeps the
    // shape from taking it over.
    hosts->AddChild(rep);
    auto shape = ZEBTQ3DRep::create(u"R");
    shape->Set3DRep(rep);
    EXPECT_EQ(rep->GetParent(), hosts);
    const long live = ZEB3DRep::LiveCount();
    shape->Set3DRep(nullptr);
    EXPECT_EQ(ZEB3DRep::LiveCount(), live);
    EXPECT_EQ(hosts->GetChildCount(), 1);
    end(shape);
    // The shape never owned this bag, so the test destroys it, and the kept representation with
    // it.
    hosts->Destroy();
}

TEST_F(RepresentationShape, TheRepresentationSurvivesARoundTripAndTheMasterDoesNot) {
    auto shape = ZEBTQ3DRep::create(u"Look");
    ZEB3DBagRep* rep = newRepresentation("look");
    shape->Set3DRep(rep);
    shape->SetMasterRep(newRepresentation("master"));
    const auto r = roundTrip({shape});
    ASSERT_EQ(r.results, std::vector<HRESULT>{S_OK});
    EXPECT_EQ(r.reports, 0);
    const MemoryWriter* element = r.written->findChild(u"All")->findChild(u"Rep3D");
    ASSERT_NE(element, nullptr);
    const long at = element->findAttribute(u"stream");
    ASSERT_NE(at, -1);
    EXPECT_EQ(element->findAttribute(u"stream", 1), -1);
    // Behind the entity's attributes; the whole representation with setting 71.
    EXPECT_GT(at, element->findAttribute(u"name"));
    const std::vector<unsigned char> bytes = bytesOfText(element->attributeString(at));
    ZEBSettingVbf setting{};
    int content = -1;
    ASSERT_EQ(ZEBReadVbfHeader(bytes.data(), static_cast<int>(bytes.size()), setting, content), S_OK);
    EXPECT_EQ(setting, 71);
    // Content 0 stands for the full representation, coordinates included; a structure-only stream
    // has 1 here.
    EXPECT_EQ(content, 0);

    QELSharedHandle<ZEBTQ3DRep> fresh(r.of(shape));
    ASSERT_NE(fresh->Get3DRep(), nullptr);
    EXPECT_NE(fresh->Get3DRep(), rep);
    EXPECT_TRUE(fresh->Get3DRep()->IsEqual(*rep));
    EXPECT_EQ(fresh->GetMasterRep(), nullptr);
    // Writing the loaded shape again must give the same tree, which would reveal anything lost or
    // altered by the read.
    EXPECT_EQ(firstDifference(dump(*r.written), dump(*r.rewrite())), "");
    end(shape);
}

TEST_F(RepresentationShape, WithoutARepresentationNoStreamIsWrittenAndTheElementDoesNotRead) {
    auto shape = ZEBTQ3DRep::create(u"Empty");
    shape->SetMasterRep(newRepresentation("master"));
    MemoryWriter root;
    ReportCapture reports;
    EXPECT_EQ(shape->Serialize(&root), S_OK);
    // The missing representation is reported although writing succeeds. The master does not stand
    // in for it, so no stream appears.
    EXPECT_EQ(reports.count(), 1);
    const MemoryWriter* element = root.findChild(u"Rep3D");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->findAttribute(u"stream"), -1);
    const auto reader = copyTree(root);
    auto fresh = ZEBTQ3DRep::create(u"");
    EXPECT_EQ(fresh->Deserialize(reader.get(), ZEBTQIdentifierMap()), E_FAIL);
    end(fresh);
    end(shape);
}

// Reading "stream" as it stands in a "Rep3D".
TEST_F(RepresentationShape, ReadingTheStream) {
    ZEB3DBagRep* rep = newRepresentation("r");
    std::vector<unsigned char> bytes;
    ZEBWriteVbf(rep, bytes, ZEBSettingVbfExchange, nullptr, 0);
    const std::u16string good = textOfBytes(bytes);
    std::u16string wide = good;
    // The low byte stays that of a valid character: 0x0041 would become 0x0141. A conversion that
    // simply narrowed each unit would miss the change, and the read would wrongly succeed.
    wide[2] = static_cast<char16_t>(0x0100 + good[2]);
    // One byte short, so the text itself is still well formed and the failure arises in reading
    // the representation.
    std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 1);
    struct Case {
        const char* what;
        // Used as a flag only: null means that the attribute is left out, and the text to read is
        // always taken from the next field.
        const char16_t* text; // null: no "stream"
        std::u16string value;
        HRESULT status;
        bool reported;
    };
    const Case cases[] = {
        {"a representation", u"", good, S_OK, false},
        {"no stream", nullptr, u"", E_FAIL, true},
        {"empty text", u"", u"", E_FAIL, true},
        {"corrupt text", u"", u"Zm9v!A==", E_FAIL, true},
        {"a unit above 0x7F", u"", wide, E_FAIL, true},
        {"bytes that hold no representation", u"", textOfBytes(cut), E_FAIL, false},
    };
    // The entity part of a bare element reports what it misses: the baseline.
    const int baseline = readBare<ZEBTQ3DRep>(u"Rep3D", &good, [](const ZEBTQ3DRep&) {}).second;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [status, reports] =
            readBare<ZEBTQ3DRep>(u"Rep3D", c.text ? &c.value : nullptr, [&](const ZEBTQ3DRep& shape) {
                EXPECT_EQ(shape.Get3DRep() != nullptr, SUCCEEDED(c.status));
                if (shape.Get3DRep())
                    EXPECT_TRUE(shape.Get3DRep()->IsEqual(*rep));
            });
        EXPECT_EQ(status, c.status);
        // Even a good stream causes reports here, because the bare element lacks the entity's
        // attributes. A case counts as reported when it exceeds that number.
        EXPECT_EQ(reports > baseline, c.reported) << reports - baseline;
    }
    // It was never given to a shape, so nothing else destroys it.
    rep->Destroy();
}

TEST_F(RepresentationShape, ACopyHasABagAndARepresentationOfItsOwn) {
    auto shape = ZEBTQ3DRep::create(u"Look");
    ZEB3DBagRep* rep = newRepresentation("look");
    shape->Set3DRep(rep);
    shape->SetMasterRep(newRepresentation("master"));
    auto copy = ZEBTQ3DRep::clone(shape, QELDynamicObject::DeepCopy);
    ASSERT_NE(copy->Get3DRep(), nullptr);
    EXPECT_NE(copy->Get3DRep(), rep);
    EXPECT_TRUE(copy->Get3DRep()->IsEqual(*rep));
    EXPECT_EQ(copy->GetMasterRep(), nullptr);
    // Separate bags are what allow the source to be destroyed first without taking the copy's
    // representation along.
    EXPECT_NE(bagOf(*copy), bagOf(*shape));
    // The source goes first; the copy's representation stays.
    end(shape);
    EXPECT_EQ(copy->Get3DRep()->GetName(), "");
    EXPECT_EQ(static_cast<ZEB3DBagRep*>(copy->Get3DRep())->GetChildCount(), 2);
    // A copy of a shape without a representation has none.
    auto empty = ZEBTQ3DRep::create(u"Empty");
    ReportCapture reports;
    auto emptyCopy = ZEBTQ3DRep::clone(empty, QELDynamicObject::DeepCopy);
    EXPECT_EQ(emptyCopy->Get3DRep(), nullptr);
    EXPECT_EQ(reports.count(), 0);
    end(empty);
    end(emptyCopy);
    end(copy);
}

TEST_F(ModellerBodyShape, SetBodyKeepsWhatItHolds) {
    auto shape = ZEBTQShapeBody::create(u"S");
    ZEBBody* body = newBody();
    EXPECT_EQ(shape->SetBody(body), S_OK);
    body->Release(); // the shape holds the only reference
    // The shape now has the last reference. Setting the same body must not drop it before taking a
    // new one, or the body would be gone in between.
    EXPECT_EQ(shape->SetBody(body), S_OK);
    EXPECT_EQ(body->GetRefCount(), 1u);
    // Null is accepted with S_OK but does not clear the shape, in contrast to Set3DRep, where null
    // removes the representation.
    EXPECT_EQ(shape->SetBody(nullptr), S_OK);
    EXPECT_EQ(shape->GetBody(), body);
    ZEBBody* other = newBody(2);
    shape->SetBody(other);
    EXPECT_EQ(other->GetRefCount(), 2u);
    other->Release();
    EXPECT_EQ(shape->GetBody(), other);
    // One object more than at the start: the second body. The first lost its last reference when
    // it was replaced.
    EXPECT_EQ(ZEBIPLXObject::LiveCount(), before.objects + 1);
    end(shape);
}

TEST_F(ModellerBodyShape, TheBodySurvivesARoundTripAndACopy) {
    auto shape = ZEBTQShapeBody::create(u"Solid");
    ZEBBody* body = newBody(3);
    shape->SetBody(body);
    const auto r = roundTrip({shape});
    ASSERT_EQ(r.results, std::vector<HRESULT>{S_OK});
    EXPECT_EQ(r.reports, 0);
    const MemoryWriter* element = r.written->findChild(u"All")->findChild(u"ShapeBody");
    ASSERT_NE(element, nullptr);
    const std::vector<unsigned char> bytes =
        bytesOfText(element->attributeString(element->findAttribute(u"stream")));
    // Framed by a header of argument 1, the object stream without a type inside.
    ASSERT_GT(bytes.size(), 12u);
    // Two-byte values with the low byte first. The size check above makes the indices up to 11
    // valid.
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), 1);
    EXPECT_EQ(bytes[10] | (bytes[11] << 8), 0);
    ZEBBody* loaded = QELSharedHandle<ZEBTQShapeBody>(r.of(shape))->GetBody();
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, body);
    EXPECT_TRUE(loaded->IsEqual(*body));
    EXPECT_EQ(loaded->GetRefCount(), 1u);

    auto copy = ZEBTQShapeBody::clone(shape, QELDynamicObject::DeepCopy);
    EXPECT_EQ(copy->GetBody(), body);
    // The copy shares the body instead of duplicating it: one reference each for the test, the
    // source and the copy. After the release and the end of the source, the copy's is left.
    EXPECT_EQ(body->GetRefCount(), 3u);
    body->Release();
    end(shape);
    EXPECT_EQ(body->GetRefCount(), 1u);
    end(copy);
}

TEST_F(ModellerBodyShape, WithoutABodyNoStreamIsWrittenAndTheElementDoesNotRead) {
    auto shape = ZEBTQShapeBody::create(u"Empty");
    MemoryWriter root;
    ReportCapture reports;
    EXPECT_EQ(shape->Serialize(&root), S_OK);
    // Unlike a representation shape, a missing body is not reported when writing.
    EXPECT_EQ(reports.count(), 0);
    EXPECT_EQ(root.findChild(u"ShapeBody")->findAttribute(u"stream"), -1);
    const auto reader = copyTree(root);
    auto fresh = ZEBTQShapeBody::create(u"");
    reports.reset();
    EXPECT_EQ(fresh->Deserialize(reader.get(), ZEBTQIdentifierMap()), E_FAIL);
    EXPECT_EQ(reports.count(), 2); // the reader's missing attribute, and the shape's
    end(fresh);
    end(shape);
}

TEST_F(ModellerBodyShape, ReadingTheStream) {
    ZEBBody* body = newBody();
    ZEBBody* other = newBody(2);
    ZEBPlaneSurface* plane = newPlane();
    struct Case {
        const char* what;
        std::u16string text;
        HRESULT status;
        bool body;
        bool reported;
    };
    // S_FALSE without a report marks text that can be decoded but does not amount to one framed
    // body; E_FAIL with a report marks unusable text or an object of the wrong type. In both
    // groups the shape stays without a body.
    const Case cases[] = {
        {"one body", framedStreamText({body}), S_OK, true, false},
        {"two bodies", framedStreamText({body, other}), S_FALSE, false, false},
        {"no object", framedStreamText({}), S_FALSE, false, false},
        {"another header argument", framedStreamText({body}, 2), S_FALSE, false, false},
        {"no header", objectStreamText({body}), S_FALSE, false, false},
        {"a surface where a body belongs", framedStreamText({plane}), E_FAIL, false, true},
        {"corrupt text", u"Zm9v!A==", E_FAIL, false, true},
        {"empty text", u"", E_FAIL, false, true},
    };
    const std::u16string good = framedStreamText({body});
    const int baseline = readBare<ZEBTQShapeBody>(u"ShapeBody", &good, [](const ZEBTQShapeBody&) {}).second;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [status, reports] =
            readBare<ZEBTQShapeBody>(u"ShapeBody", &c.text, [&](const ZEBTQShapeBody& shape) {
                EXPECT_EQ(shape.GetBody() != nullptr, c.body);
                if (shape.GetBody())
                    EXPECT_TRUE(shape.GetBody()->IsEqual(*body));
            });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(reports > baseline, c.reported) << reports - baseline;
        // The three objects are those made at the top of the test. Whatever a read created, such
        // as the two bodies of the rejected stream, must have been released by now.
        EXPECT_EQ(ZEBIPLXObject::LiveCount(), before.objects + 3);
        EXPECT_EQ(ZEBGeoFactory::LiveCount(), before.factories);
    }
    body->Release();
    other->Release();
    plane->Release();
}

} // namespace
