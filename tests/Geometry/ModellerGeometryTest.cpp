// Modeller curves, planar curves and surfaces: their segments and surface objects, the streams that
// carry them through the tree, and the references and limits blocks they hold.
#include "support/MemoryTree.h"
#include "support/ModellerSamples.h"
#include "support/PlatformLeakTest.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"

#include "ZEBTQEntities/ZEBTQCurve.h"
#include "ZEBTQEntities/ZEBTQCurve2D.h"
#include "ZEBTQEntities/ZEBTQSurface.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// Every test of these suites leaves the platform's objects as it found them.
using ModellerCurve = PlatformLeakTest;
using ModellerSurface = PlatformLeakTest;
using PlanarModellerCurve = PlatformLeakTest;

// The orientation a reader leaves alone: no value of the table.
constexpr auto Untouched = static_cast<ZEBTQCurveOrientation::Enum>(7);

// Destroys an entity through its own class.
template <class T> void end(QELSharedHandle<T>& entity) {
    T::destroy(entity);
}

// GetCurve hands limits back as void*, so the block must have been a ZEBCrvLimits when it was
// added. Both extremities are read because GetExtremities fills the two together, and the high one
// is dropped.
double lowOf(void* limits) {
    double low = 0, high = 0;
    static_cast<ZEBCrvLimits*>(limits)->GetExtremities(low, high);
    return low;
}
double highOf(void* limits) {
    double low = 0, high = 0;
    static_cast<ZEBCrvLimits*>(limits)->GetExtremities(low, high);
    return high;
}

// A curve of two segments on two curve objects, the host's limits freed with it; the objects are
// held by the curve only.
QELSharedHandle<ZEBTQCurve> twoSegmentCurve(const std::u16string& name = u"Cam") {
    // AddCurve takes a reference of its own, so after the two Release calls below each object has
    // a count of 1 and lives exactly as long as the curve. The segments differ in orientation and
    // in both limits, so a test that mixes up their order or their fields sees it.
    auto curve = ZEBTQCurve::create(name);
    ZEBPolylineCurve* first = newCurve(0, 3);
    ZEBPolylineCurve* second = newCurve(5, 2);
    curve->AddCurve(first, ZEBTQCurveOrientation::Positive, newLimits(*first, 0.25, 1.5));
    curve->AddCurve(second, ZEBTQCurveOrientation::Negative, newLimits(*second, -1, 0.75));
    // The blocks from newLimits have no other owner here. Without the flag they would outlive the
    // curve, and the fixture would count them as left over.
    curve->DeleteCurveLimitsAtEnd(true);
    first->Release();
    second->Release();
    return curve;
}

// The curve and its planar counterpart must answer alike here, so one body serves both. They
// differ only in who decides that the limits are freed.
template <class Curve> void expectAddAndGetStatuses() {
    // Taken before the first object is made and compared after the inner block closes, when the
    // entity handle has gone out of scope too.
    const PlatformCounts before;
    {
        auto curve = Curve::create(u"C");
        ZEBPolylineCurve* object = newCurve();
        ZEBCrvLimits* limits = newLimits(*object, 0, 1);
        struct Add {
            const char* what;
            ZEBBaseUnknown* curve;
            void* limits;
            HRESULT status;
            int reports;
        };
        // The rows run in order on one curve. A null curve or null limits is refused with one
        // report and adds nothing. The same pair given twice is not merged: it makes two segments,
        // which is where the counts below come from.
        const Add adds[] = {
            {"null curve", nullptr, limits, E_FAIL, 1},
            {"null limits", object, nullptr, E_FAIL, 1},
            {"both", object, limits, S_OK, 0},
            {"the same curve and limits again", object, limits, S_OK, 0},
        };
        for (const Add& add : adds) {
            // A new capture for each row, so a report made by one call is not counted against the
            // next.
            ReportCapture reports;
            EXPECT_EQ(curve->AddCurve(add.curve, ZEBTQCurveOrientation::Negative, add.limits), add.status)
                << add.what;
            EXPECT_EQ(reports.count(), add.reports) << add.what;
        }
        EXPECT_EQ(curve->GetCurveCount(), 2);
        // One reference from newCurve plus one for each of the two accepted adds makes 3. The
        // refused adds must not have kept one.
        EXPECT_EQ(object->GetRefCount(), 3u);
        struct Get {
            int index;
            HRESULT status;
        };
        // With two segments the valid indices are 0 and 1, so -1 and 2 lie just outside on either
        // side.
        for (const Get get :
             {Get{-1, E_FAIL}, Get{0, S_OK}, Get{1, S_OK}, Get{2, E_FAIL}, Get{1000, E_FAIL}}) {
            // The outputs start out non-null, so that a failing call which forgot to clear them
            // would show. On failure both pointers become null, while the orientation is left as
            // it was.
            ZEBBaseUnknown* got = object;
            ZEBTQCurveOrientation::Enum orientation = Untouched;
            void* gotLimits = limits;
            ReportCapture reports;
            EXPECT_EQ(curve->GetCurve(get.index, got, orientation, gotLimits), get.status) << get.index;
            // An index out of range is an ordinary answer: it gives E_FAIL but no report, unlike a
            // refused AddCurve.
            EXPECT_EQ(reports.count(), 0);
            if (SUCCEEDED(get.status)) {
                EXPECT_EQ(got, object);
                EXPECT_EQ(gotLimits, limits);
                EXPECT_EQ(orientation, ZEBTQCurveOrientation::Negative);
            } else {
                EXPECT_EQ(got, nullptr);
                EXPECT_EQ(gotLimits, nullptr);
                EXPECT_EQ(orientation, Untouched) << get.index;
            }
        }
        // No reference was added by the getter.
        EXPECT_EQ(object->GetRefCount(), 3u);
        // Gives back the test's own reference. The two that remain belong to the segments and must
        // go when the curve is destroyed.
        object->Release();
        // The host's curve frees its limits only when told to. For the planar curve this call is
        // dropped at compile time, since that class frees its blocks without being asked.
        if constexpr (std::is_same_v<Curve, ZEBTQCurve>)
            curve->DeleteCurveLimitsAtEnd(true);
        end(curve);
        // Two segments shared one block: it was freed once.
    }
    EXPECT_TRUE(before.same()) << before.text();
}

TEST_F(ModellerCurve, AddAndGetStatuses) {
    expectAddAndGetStatuses<ZEBTQCurve>();
}

TEST_F(PlanarModellerCurve, AddAndGetStatuses) {
    expectAddAndGetStatuses<ZEBTQCurve2D>();
}

// What destruction frees: the curve objects always; the host's blocks when the flag says so (a
// planar curve always), each shared block once.
TEST_F(ModellerCurve, DestructionFreesEachBlockOnceAsTheFlagSays) {
    // Three segments use two blocks, one of them twice. So blocksLeft is 2 when nothing is freed
    // and 0 otherwise, and a curve that freed per segment would delete the shared block twice.
    struct Case {
        const char* what;
        bool planar;
        bool flag;
        long blocksLeft;
    };
    for (const Case& c : {Case{"curve, flag clear", false, false, 2}, Case{"curve, flag set", false, true, 0},
                          Case{"planar curve", true, false, 0}}) {
        SCOPED_TRACE(c.what);
        const PlatformCounts before;
        ZEBPolylineCurve* object = newCurve();
        ZEBCrvLimits* shared = newLimits(*object, 0, 1);
        ZEBCrvLimits* own = newLimits(*object, 1, 2);
        // Declared as the base handle so that both branches can fill it. The typed handle ends
        // with its branch, and destruction then goes through ZEBTQEntity for either class.
        QELSharedHandle<ZEBTQEntity> entity;
        if (c.planar) {
            auto curve = ZEBTQCurve2D::create(u"P");
            curve->AddCurve(object, ZEBTQCurveOrientation::Positive, shared);
            curve->AddCurve(object, ZEBTQCurveOrientation::Positive, shared);
            curve->AddCurve(object, ZEBTQCurveOrientation::Negative, own);
            entity = curve;
        } else {
            auto curve = ZEBTQCurve::create(u"C");
            curve->AddCurve(object, ZEBTQCurveOrientation::Positive, shared);
            curve->AddCurve(object, ZEBTQCurveOrientation::Positive, shared);
            curve->AddCurve(object, ZEBTQCurveOrientation::Negative, own);
            curve->DeleteCurveLimitsAtEnd(c.flag);
            entity = curve;
        }
        object->Release();
        // 1 from newCurve, plus 3 for the segments, minus the Release above. The curve now holds
        // the only references.
        EXPECT_EQ(object->GetRefCount(), 3u);
        end(entity);
        // The object must not be touched after end(entity), so its destruction is checked through
        // the live count and not through its own reference count.
        EXPECT_EQ(ZEBIPLXObject::LiveCount(), before.objects);
        EXPECT_EQ(ZEBCrvLimits::LiveCount(), before.limits + c.blocksLeft);
        // With the flag clear the blocks still belong to the host, here the test. In the other
        // cases they are already gone and deleting them would free them twice.
        if (c.blocksLeft) {
            delete shared;
            delete own;
        }
        EXPECT_TRUE(before.same()) << before.text();
    }
}

TEST_F(ModellerCurve, SegmentsSurviveARoundTrip) {
    {
        auto curve = twoSegmentCurve();
        // The original pointers are kept by index so that each reloaded segment can be compared
        // with its source. They stay valid only until end(curve).
        ZEBBaseUnknown* objects[2] = {};
        void* limits[2] = {};
        ZEBTQCurveOrientation::Enum orientations[2] = {};
        for (int i = 0; i < 2; ++i)
            curve->GetCurve(i, objects[i], orientations[i], limits[i]);

        const auto r = roundTrip({curve});
        ASSERT_EQ(r.results, std::vector<HRESULT>{S_OK});
        EXPECT_EQ(r.reports, 0);
        const MemoryWriter* element = r.written->findChild(u"All")->findChild(u"Curve");
        ASSERT_NE(element, nullptr);
        const MemoryWriter* segments = element->findChild(u"CurveSegments");
        ASSERT_NE(segments, nullptr);
        ASSERT_EQ(segments->countChildren(u"CurveSegment"), 2u);
        // The index counts from 0, so 1 is the second segment, the one added as Negative with
        // limits -1 and 0.75.
        const MemoryWriter* second = segments->findChild(u"CurveSegment", 1);
        EXPECT_EQ(second->attributeString(second->findAttribute(u"curveOrientation")), u"Negative");
        EXPECT_EQ(second->attributeDouble(second->findAttribute(u"curveLowLimit")), -1);
        // "length" counts the stream's bytes, not the text's characters; the stream is of type 11.
        const MemoryWriter* stream = second->findChild(u"CurveStream");
        const std::vector<unsigned char> bytes = bytesOfText(stream->valueString());
        EXPECT_EQ(stream->attributeInt(stream->findAttribute(u"length")), static_cast<int>(bytes.size()));
        // The text form is an encoding of the bytes, so the two sizes differ. This makes sure the
        // check above could not pass by counting characters.
        EXPECT_NE(stream->valueString().size(), bytes.size());
        ASSERT_GE(bytes.size(), 4u);
        // The type is stored low byte first in bytes 2 and 3: 11 and 0 give 11 | (0 << 8) = 11.
        // The size is asserted first because these two are indexed directly.
        EXPECT_EQ(bytes[2] | (bytes[3] << 8), 11);

        QELSharedHandle<ZEBTQCurve> fresh(r.of(curve));
        ASSERT_EQ(fresh->GetCurveCount(), 2);
        for (int i = 0; i < 2; ++i) {
            ZEBBaseUnknown* object = nullptr;
            void* freshLimits = nullptr;
            ZEBTQCurveOrientation::Enum orientation = Untouched;
            ASSERT_EQ(fresh->GetCurve(i, object, orientation, freshLimits), S_OK);
            EXPECT_EQ(orientation, orientations[i]);
            // A different address shows that the object was really built from the stream. IsEqual
            // below then compares what it holds.
            EXPECT_NE(object, objects[i]);
            auto* loaded = ZEBSysDynamicCast<ZEBIPLXObject>(object);
            ASSERT_NE(loaded, nullptr);
            EXPECT_TRUE(loaded->IsEqual(*static_cast<ZEBIPLXObject*>(objects[i])));
            // Held by the fresh curve only: the load's own reference was given back.
            EXPECT_EQ(object->GetRefCount(), 1u);
            EXPECT_EQ(lowOf(freshLimits), lowOf(limits[i]));
            EXPECT_EQ(highOf(freshLimits), highOf(limits[i]));
            EXPECT_EQ(static_cast<ZEBCrvLimits*>(freshLimits)->GetVerificationMode(), 1);
        }
        // Writing the reloaded entities again must give the same tree, which also covers
        // attributes not checked one by one above.
        EXPECT_EQ(firstDifference(dump(*r.written), dump(*r.rewrite())), "");
        end(curve);
    }
    // The limits that reading made went with the fresh curve, whose flag is clear.
}

// Serialize fails without a report yet leaves a "Curve" element with its name behind, so a caller
// cannot take E_FAIL to mean that nothing was written. Reading that element back fails as well,
// this time with one report.
TEST_F(ModellerCurve, WithoutSegmentsWritesTheBasePartAndFails) {
    auto curve = ZEBTQCurve::create(u"Empty");
    MemoryWriter root;
    ReportCapture reports;
    EXPECT_EQ(curve->Serialize(&root), E_FAIL);
    EXPECT_EQ(reports.count(), 0);
    const MemoryWriter* element = root.findChild(u"Curve");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->findChild(u"CurveSegments"), nullptr);
    EXPECT_NE(element->findAttribute(u"name"), -1);

    const auto reader = copyTree(root);
    auto fresh = ZEBTQCurve::create(u"");
    // Clears what was captured during writing, so the count of 1 below belongs to Deserialize
    // alone.
    reports.reset();
    EXPECT_EQ(fresh->Deserialize(reader.get(), ZEBTQIdentifierMap()), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(fresh->GetCurveCount(), 0);
}

// The value 5 is accepted by AddCurve and only resolved when written: an orientation with no name
// in the table falls back to "Positive", and Serialize still succeeds.
TEST_F(ModellerCurve, AnOrientationOutsideTheTableIsWrittenPositive) {
    auto curve = ZEBTQCurve::create(u"C");
    ZEBPolylineCurve* object = newCurve();
    curve->AddCurve(object, static_cast<ZEBTQCurveOrientation::Enum>(5), newLimits(*object, 0, 1));
    curve->DeleteCurveLimitsAtEnd(true);
    object->Release();
    MemoryWriter root;
    ASSERT_EQ(curve->Serialize(&root), S_OK);
    const MemoryWriter* segment =
        root.findChild(u"Curve")->findChild(u"CurveSegments")->findChild(u"CurveSegment");
    EXPECT_EQ(segment->attributeString(segment->findAttribute(u"curveOrientation")), u"Positive");
    end(curve);
}

// One "CurveSegment" read by hand: what each key does.
struct SegmentCase {
    const char* what;
    const char16_t* orientation; // null: no attribute
    bool low, high;
    std::u16string stream; // empty: no "CurveStream"
    // When false, the number 3 is stored as the value in place of the text, and the content of
    // stream serves only to make the element exist.
    bool streamIsText = true;
    int length = 0;
    int segments; // segments after reading
    ZEBTQCurveOrientation::Enum expected = ZEBTQCurveOrientation::Positive;
    // The low limit the case writes. A case that leaves the attribute out must expect 0.0 instead.
    double expectedLow = 0.5;
    // True when reading makes more reports than a curve with an empty "CurveSegments" does. The
    // exact number is not compared.
    bool reported;
};

TEST_F(ModellerCurve, ReadingEachSegmentKey) {
    ZEBPolylineCurve* object = newCurve();
    ZEBPlaneSurface* plane = newPlane();
    const std::u16string one = objectStreamText({object});
    const std::u16string two = objectStreamText({object, object});
    // Only the unit at index 3 is changed, so the rest of the text is a good stream and a refusal
    // can come from that unit alone.
    std::u16string wide = one;
    wide[3] = u'\u0141'; // narrows to 'A' if the high byte is dropped
    // Two rules show in the table. A missing attribute costs a report but keeps the segment, with
    // Positive or 0.0 in its place. A stream that yields no curve object drops the segment. In
    // both cases Deserialize still returns S_OK, so the caller learns of it only through the
    // reports and the segment count.
    const SegmentCase cases[] = {
        {"every key", u"Negative", true, true, one, true, 34, 1, ZEBTQCurveOrientation::Negative, 0.5, false},
        {"lower-case negative reads as Positive", u"negative", true, true, one, true, 34, 1,
         ZEBTQCurveOrientation::Positive, 0.5, false},
        {"no orientation", nullptr, true, true, one, true, 34, 1, ZEBTQCurveOrientation::Positive, 0.5, true},
        {"no low limit: 0.0", u"Negative", false, true, one, true, 34, 1, ZEBTQCurveOrientation::Negative,
         0.0, true},
        {"a length that disagrees changes nothing", u"Negative", true, true, one, true, 3, 1,
         ZEBTQCurveOrientation::Negative, 0.5, false},
        {"a stream of two objects takes the first", u"Positive", true, true, two, true, 0, 1,
         ZEBTQCurveOrientation::Positive, 0.5, false},
        {"no stream", u"Positive", true, true, u"", true, 0, 0, ZEBTQCurveOrientation::Positive, 0.5, true},
        {"a stream that is no text", u"Positive", true, true, u"x", false, 0, 0,
         ZEBTQCurveOrientation::Positive, 0.5, true},
        {"corrupt text", u"Positive", true, true, u"Zm9v!", true, 0, 0, ZEBTQCurveOrientation::Positive, 0.5,
         true},
        {"a unit above 0x7F", u"Positive", true, true, wide, true, 0, 0, ZEBTQCurveOrientation::Positive, 0.5,
         true},
        {"text that decodes to no stream", u"Positive", true, true, u"Zm9v", true, 0, 0,
         ZEBTQCurveOrientation::Positive, 0.5, true},
        {"an empty object list", u"Positive", true, true, objectStreamText({}), true, 0, 0,
         ZEBTQCurveOrientation::Positive, 0.5, true},
        {"a surface where a curve belongs", u"Positive", true, true, objectStreamText({plane}), true, 0, 0,
         ZEBTQCurveOrientation::Positive, 0.5, true},
    };
    // A bare element's entity part makes reports of its own: those of a curve of no segment.
    int baseline = 0;
    {
        MemoryReader node;
        // An empty "CurveSegments" element reads as S_OK, whereas a "Curve" without that element
        // fails, as the test of the empty curve shows.
        node.addChild(u"Curve")->addChild(u"CurveSegments");
        auto curve = ZEBTQCurve::create(u"");
        ReportCapture reports;
        EXPECT_EQ(curve->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
        baseline = reports.count();
        end(curve);
    }
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        {
            MemoryReader node;
            MemoryReader* segment =
                node.addChild(u"Curve")->addChild(u"CurveSegments")->addChild(u"CurveSegment");
            if (c.orientation)
                segment->addAttribute(u"curveOrientation", c.orientation);
            if (c.low)
                segment->addAttribute(u"curveLowLimit", 0.5);
            if (c.high)
                segment->addAttribute(u"curveHighLimit", 1.5);
            if (!c.stream.empty()) {
                MemoryReader* stream = segment->addChild(u"CurveStream");
                if (c.streamIsText)
                    stream->setValue(c.stream);
                else
                    stream->setValue(3);
                // Written whatever the case says, so that the lengths 34, 3 and 0 can be seen to
                // have no effect on what is loaded.
                stream->addAttribute(u"length", c.length);
            }
            auto curve = ZEBTQCurve::create(u"");
            ReportCapture reports;
            EXPECT_EQ(curve->Deserialize(&node, ZEBTQIdentifierMap()), S_OK);
            // The reports of the bare element are made in each case too, so only a count above the
            // baseline speaks for the segment.
            EXPECT_EQ(reports.count() > baseline, c.reported) << reports.count() - baseline;
            ASSERT_EQ(curve->GetCurveCount(), c.segments);
            if (c.segments) {
                ZEBBaseUnknown* loaded = nullptr;
                void* limits = nullptr;
                ZEBTQCurveOrientation::Enum orientation = Untouched;
                curve->GetCurve(0, loaded, orientation, limits);
                EXPECT_EQ(orientation, c.expected);
                // The limits compare exactly because 0.5 and 1.5 have exact binary forms and
                // nothing is computed from them.
                EXPECT_EQ(lowOf(limits), c.expectedLow);
                EXPECT_EQ(highOf(limits), 1.5);
                EXPECT_TRUE(ZEBSysDynamicCast<ZEBIPLXObject>(loaded)->IsEqual(*object));
            }
            end(curve);
        }
        // The two extra objects are this test's own curve and plane, still held for the next case.
        // Anything beyond them would be an object from a dropped or finished segment that was not
        // released; the factories and limits must be back at their starting counts.
        EXPECT_EQ(ZEBIPLXObject::LiveCount(), before.objects + 2);
        EXPECT_EQ(ZEBGeoFactory::LiveCount(), before.factories);
        // No case sets DeleteCurveLimitsAtEnd, yet no block may remain: limits made by reading are
        // the curve's own and are freed without the flag.
        EXPECT_EQ(ZEBCrvLimits::LiveCount(), before.limits);
    }
    object->Release();
    plane->Release();
}

TEST_F(ModellerCurve, ASegmentWhoseObjectIsNoModellerObjectIsSkipped) {
    // Derives from ZEBBaseUnknown but not from ZEBIPLXObject. AddCurve takes it, and only
    // Serialize, which needs a modeller object to stream, finds out.
    struct Foreign : ZEBBaseUnknown {};
    auto* foreign = new Foreign;
    ZEBPolylineCurve* object = newCurve();
    auto curve = ZEBTQCurve::create(u"C");
    curve->AddCurve(foreign, ZEBTQCurveOrientation::Positive, newLimits(*object, 0, 1));
    curve->AddCurve(object, ZEBTQCurveOrientation::Negative, newLimits(*object, 0, 2));
    curve->DeleteCurveLimitsAtEnd(true);
    foreign->Release();
    object->Release();
    MemoryWriter root;
    ReportCapture reports;
    EXPECT_EQ(curve->Serialize(&root), S_OK);
    // One report for the skipped segment. The call as a whole still returns S_OK, and the segment
    // after it is written.
    EXPECT_EQ(reports.count(), 1);
    const MemoryWriter* segments = root.findChild(u"Curve")->findChild(u"CurveSegments");
    ASSERT_EQ(segments->countChildren(u"CurveSegment"), 1u);
    const MemoryWriter* segment = segments->findChild(u"CurveSegment");
    // Negative marks the second segment, so the one that was left out is the foreign one.
    EXPECT_EQ(segment->attributeString(segment->findAttribute(u"curveOrientation")), u"Negative");
    end(curve);
}

TEST_F(ModellerCurve, WithoutElementReadingFails) {
    auto curve = ZEBTQCurve::create(u"");
    // A node without a "Curve" child and a null node end the same way, with E_FAIL, and the two
    // calls make two reports between them.
    MemoryReader none;
    ReportCapture reports;
    EXPECT_EQ(curve->Deserialize(&none, ZEBTQIdentifierMap()), E_FAIL);
    EXPECT_EQ(curve->Deserialize(nullptr, ZEBTQIdentifierMap()), E_FAIL);
    EXPECT_EQ(reports.count(), 2);
}

TEST_F(ModellerCurve, ACopyHoldsTheObjectsAndLimitsOfItsOwn) {
    auto curve = twoSegmentCurve();
    ZEBBaseUnknown* object = nullptr;
    void* limits = nullptr;
    ZEBTQCurveOrientation::Enum orientation = Untouched;
    curve->GetCurve(1, object, orientation, limits);
    // Even a deep copy shares the curve objects by adding a reference, but gives itself new limits
    // blocks. If it shared the blocks as well, destroying the source, whose flag is set, would
    // leave the copy with freed memory.
    auto copy = ZEBTQCurve::clone(curve, QELDynamicObject::DeepCopy);
    ASSERT_EQ(copy->GetCurveCount(), 2);
    ZEBBaseUnknown* copied = nullptr;
    void* copiedLimits = nullptr;
    copy->GetCurve(1, copied, orientation, copiedLimits);
    EXPECT_EQ(copied, object);
    // One reference from the source and one from the copy; twoSegmentCurve has already given up
    // its own.
    EXPECT_EQ(object->GetRefCount(), 2u);
    EXPECT_EQ(orientation, ZEBTQCurveOrientation::Negative);
    EXPECT_NE(copiedLimits, limits);
    EXPECT_EQ(lowOf(copiedLimits), lowOf(limits));
    // The source goes first: the copy's limits and reference stay good.
    end(curve);
    EXPECT_EQ(object->GetRefCount(), 1u);
    EXPECT_EQ(highOf(copiedLimits), 0.75);
    MemoryWriter root;
    EXPECT_EQ(copy->Serialize(&root), S_OK);
    end(copy);
}

// The planar curve writes its element without the segments and reads it back with success, so a
// round trip loses them with no failing status. A clone comes back without them as well.
TEST_F(PlanarModellerCurve, ComesBackWithoutSegments) {
    auto curve = ZEBTQCurve2D::create(u"Profile");
    ZEBPolylineCurve* object = newCurve();
    curve->AddCurve(object, ZEBTQCurveOrientation::Negative, newLimits(*object, 0, 1));
    object->Release();
    const auto r = roundTrip({curve});
    ASSERT_EQ(r.results, std::vector<HRESULT>{S_OK});
    const MemoryWriter* element = r.written->findChild(u"All")->findChild(u"Curve2D");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->findChild(u"CurveSegments"), nullptr);
    // The source still holds its one segment; only the reloaded entity is empty.
    EXPECT_EQ(QELSharedHandle<ZEBTQCurve2D>(r.of(curve))->GetCurveCount(), 0);
    auto copy = ZEBTQCurve2D::clone(curve, QELDynamicObject::DeepCopy);
    EXPECT_EQ(copy->GetCurveCount(), 0);
    end(copy);
    end(curve);
}

TEST_F(ModellerSurface, SettingTheHeldSurfaceAgainKeepsIt) {
    auto surface = ZEBTQSurface::create(u"S");
    ZEBPlaneSurface* plane = newPlane();
    EXPECT_EQ(surface->SetSurface(plane), S_OK);
    plane->Release(); // the entity holds the only reference
    // The entity's reference is the last one. If SetSurface released the old surface before taking
    // the new one, the count would go from 1 to 0 and the plane would be destroyed while being
    // set. The count must be 1 afterwards, neither lost nor doubled.
    EXPECT_EQ(surface->SetSurface(plane), S_OK);
    EXPECT_EQ(plane->GetRefCount(), 1u);
    ZEBBaseUnknown* held = nullptr;
    EXPECT_EQ(surface->GetSurface(held), S_OK);
    EXPECT_EQ(held, plane);
    // Null is a valid argument that clears the surface, unlike a null curve given to AddCurve. The
    // held pointer still has the plane's address here, so the next check shows that GetSurface
    // writes the null.
    EXPECT_EQ(surface->SetSurface(nullptr), S_OK);
    surface->GetSurface(held);
    EXPECT_EQ(held, nullptr);
    end(surface);
}

TEST_F(ModellerSurface, SurvivesARoundTripAndACopy) {
    auto surface = ZEBTQSurface::create(u"Floor");
    ZEBPlaneSurface* plane = newPlane(2.5);
    surface->SetSurface(plane);
    auto empty = ZEBTQSurface::create(u"None");
    // Two entities go through one tree, in this order, so the empty one is the "Surface" at index
    // 1 below.
    const auto r = roundTrip({surface, empty});
    ASSERT_EQ(r.results, (std::vector<HRESULT>{S_OK, S_OK}));
    // The empty stream's list is reported.
    EXPECT_EQ(r.reports, 1);
    ZEBBaseUnknown* held = nullptr;
    QELSharedHandle<ZEBTQSurface>(r.of(surface))->GetSurface(held);
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, plane);
    EXPECT_TRUE(ZEBSysDynamicCast<ZEBIPLXObject>(held)->IsEqual(*plane));
    EXPECT_EQ(held->GetRefCount(), 1u);
    // Without a surface: an empty object stream, which reads as no surface.
    const MemoryWriter* stream =
        r.written->findChild(u"All")->findChild(u"Surface", 1)->findChild(u"SurfaceStream");
    ASSERT_NE(stream, nullptr);
    // An entity without a surface still writes a stream, whose eight bytes hold no object.
    EXPECT_EQ(stream->attributeInt(stream->findAttribute(u"length")), 8);
    QELSharedHandle<ZEBTQSurface>(r.of(empty))->GetSurface(held);
    EXPECT_EQ(held, nullptr);

    auto copy = ZEBTQSurface::clone(surface, QELDynamicObject::DeepCopy);
    copy->GetSurface(held);
    EXPECT_EQ(held, plane);
    // One reference each for the test, the source and the copy: the clone shares the plane and
    // does not duplicate it.
    EXPECT_EQ(plane->GetRefCount(), 3u);
    plane->Release();
    end(surface);
    end(empty);
    end(copy);
}

// What is read replaces the held surface only if a surface was really loaded; otherwise the old
// one stays. Only a missing "SurfaceStream" gives E_FAIL. A corrupt, empty or shortened stream
// returns S_OK, so the status alone does not tell whether the surface changed.
TEST_F(ModellerSurface, ReadingTheStream) {
    ZEBPlaneSurface* plane = newPlane();
    struct Case {
        const char* what;
        std::u16string text; // empty: no "SurfaceStream"
        HRESULT status;
        bool surfaceAfter; // on a surface that held one
        bool replaced;
    };
    const Case cases[] = {
        {"a surface", objectStreamText({plane}), S_OK, true, true},
        {"an empty stream", objectStreamText({}), S_OK, true, false},
        {"corrupt text", u"@@@@", S_OK, true, false},
        {"a stream cut short", objectStreamText({plane}).substr(0, 20), S_OK, true, false},
        {"no stream element", u"", E_FAIL, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryReader node;
        MemoryReader* element = node.addChild(u"Surface");
        if (!c.text.empty())
            element->addChild(u"SurfaceStream")->setValue(c.text);
        auto surface = ZEBTQSurface::create(u"");
        // The test keeps its own reference until after the comparison. If the entity drops this
        // plane while reading, its address cannot be taken by another object, and held != old
        // stays a true test of replacement.
        ZEBPlaneSurface* old = newPlane(9);
        surface->SetSurface(old);
        ReportCapture reports;
        EXPECT_EQ(surface->Deserialize(&node, ZEBTQIdentifierMap()), c.status);
        ZEBBaseUnknown* held = nullptr;
        surface->GetSurface(held);
        EXPECT_EQ(held != nullptr, c.surfaceAfter);
        EXPECT_EQ(held != old, c.replaced);
        EXPECT_GT(reports.count(), 0); // every case misses "length" at least
        old->Release();
        end(surface);
    }
    plane->Release();
}

} // namespace
