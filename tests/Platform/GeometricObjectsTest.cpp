/*
 * Checks that curves, surfaces and bodies can be saved to a byte stream and loaded back equal, and
 * that damaged bytes are refused without leaving objects alive. Samples makes the objects, saved
 * turns them into bytes, and Loaded reads bytes and owns what comes out. Where a LiveCounts is
 * taken first, the work runs in an inner block, so that the destructors have released everything
 * before expectBack compares the counts. The last tests cover the section headers of the
 * underlying stream and the limits of a curve.
 */
#include "GeometricObjects/ZEBCurve.h"
#include "GeometricObjects/ZEBPLXStream.h"
#include "GeometricObjects/ZEBSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The live objects, factories and limits of the modeller, which every test gives back.
struct LiveCounts {
    // The initializers read the counters when a LiveCounts is constructed, so it has to be
    // declared before the objects under test. Comparing with these numbers, not with zero, keeps a
    // test independent of what was alive earlier.
    long objects = ZEBIPLXObject::LiveCount();
    long factories = ZEBGeoFactory::LiveCount();
    long limits = ZEBCrvLimits::LiveCount();
    void expectBack() const {
        EXPECT_EQ(ZEBIPLXObject::LiveCount(), objects);
        EXPECT_EQ(ZEBGeoFactory::LiveCount(), factories);
        EXPECT_EQ(ZEBCrvLimits::LiveCount(), limits);
    }
};

// A loaded list and factory, released when it goes.
struct Loaded {
    ZEBListPtrZEBIPLXObject objects;
    ZEBGeoFactory* factory = nullptr;
    HRESULT status = E_FAIL;
    // The stream lives only as long as this constructor, while the loaded objects and the factory
    // stay until the destructor. The status is kept for the test to check, because ASSERT macros
    // cannot be used in a constructor.
    explicit Loaded(const std::vector<unsigned char>& bytes, int mode = ZEBPLXLoadAll) {
        ZEBPLXStream stream(bytes.data(), bytes.size());
        status = ZEBIPLXObjectsLoad(stream, mode, objects, factory);
    }
    ~Loaded() {
        // The list counts from 1, and the load hands over one reference for each object. After a
        // failed load the list is empty and the factory is null, so nothing is released.
        for (int i = 1; i <= objects.Size(); ++i)
            objects[i]->Release();
        if (factory)
            factory->Release();
    }
};

std::vector<unsigned char> saved(const std::vector<ZEBIPLXObject*>& objects,
                                 ZEBPLXStreamType type = ZEBPLXStreamTypeExternal) {
    ZEBListPtrZEBIPLXObject list;
    for (ZEBIPLXObject* object : objects)
        list.Append(object);
    ZEBPLXStream stream(type);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and so does not
    // compile in a function that returns one.
    EXPECT_EQ(ZEBIPLXObjectsSave(stream, list), S_OK);
    return stream.GetBytes();
}

// Three objects of the three kinds, released when it goes.
struct Samples {
    // The last point holds values that are easily lost. A NaN is not equal to itself under ==, yet
    // IsEqual is expected to find the loaded curve equal to this one.
    ZEBPolylineCurve* curve = new ZEBPolylineCurve({{0, 0, 0}, {1, 0.5, -2}, {std::nan(""), -0.0, 1e300}});
    ZEBPlaneSurface* plane = new ZEBPlaneSurface({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    // The fourth face is empty, which a body may have: it must save and load like the others.
    ZEBBody* body =
        new ZEBBody({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {}});
    std::vector<ZEBIPLXObject*> all() const { return {curve, plane, body}; }
    ~Samples() {
        curve->Release();
        plane->Release();
        body->Release();
    }
};

TEST(ObjectStream, SavedObjectsLoadBackEqual) {
    const LiveCounts before;
    {
        Samples samples;
        const std::vector<unsigned char> bytes = saved(samples.all());
        Loaded loaded(bytes);
        ASSERT_EQ(loaded.status, S_OK);
        ASSERT_EQ(loaded.objects.Size(), 3);
        // Positions run from 1 to 3; one step outside at either end gives null.
        EXPECT_EQ(loaded.objects[0], nullptr);
        EXPECT_EQ(loaded.objects[4], nullptr);
        for (int i = 1; i <= 3; ++i) {
            // The list counts from 1 and the vector from 0, hence i - 1. Loading keeps the order
            // of saving.
            EXPECT_TRUE(loaded.objects[i]->IsEqual(*samples.all()[i - 1])) << i;
            EXPECT_EQ(loaded.objects[i]->GetRefCount(), 1u);
        }
        EXPECT_FALSE(loaded.objects[1]->IsEqual(*samples.plane));
        ASSERT_NE(loaded.factory, nullptr);
        EXPECT_EQ(loaded.factory->GetStreamType(), ZEBPLXStreamTypeExternal);
        EXPECT_EQ(loaded.factory->GetLoadMode(), ZEBPLXLoadAll);
        // The stream type is the third and fourth byte.
        EXPECT_EQ(bytes[2] | (bytes[3] << 8), 11);
        // Saving took no reference.
        EXPECT_EQ(samples.curve->GetRefCount(), 1u);

        Loaded first(bytes, ZEBPLXLoadFirst);
        ASSERT_EQ(first.status, S_OK);
        EXPECT_EQ(first.objects.Size(), 1);
        // A mode that is not known fails before a factory is handed out, even though the bytes are
        // valid.
        Loaded unknownMode(bytes, 2);
        EXPECT_EQ(unknownMode.status, E_FAIL);
        EXPECT_EQ(unknownMode.factory, nullptr);
    }
    before.expectBack();
}

TEST(ObjectStream, AGivenFactoryIsUsedAsItIs) {
    const LiveCounts before;
    {
        Samples samples;
        const std::vector<unsigned char> bytes = saved({samples.curve});
        // The factory's stream type differs from that of the bytes, and the load still succeeds
        // and leaves the pointer alone. The count of 1 afterwards shows that the load keeps no
        // reference, so the single Release below ends it.
        auto* factory = new ZEBGeoFactory(ZEBPLXStreamTypeNone, 0);
        ZEBGeoFactory* given = factory;
        ZEBListPtrZEBIPLXObject objects;
        ZEBPLXStream stream(bytes.data(), bytes.size());
        ASSERT_EQ(ZEBIPLXObjectsLoad(stream, 0, objects, given), S_OK);
        EXPECT_EQ(given, factory);
        EXPECT_EQ(factory->GetRefCount(), 1u);
        objects[1]->Release();
        factory->Release();
    }
    before.expectBack();
}

TEST(ObjectStream, ANullEntryIsNotSaved) {
    ZEBListPtrZEBIPLXObject list;
    list.Append(nullptr);
    ZEBPLXStream stream(ZEBPLXStreamTypeExternal);
    EXPECT_EQ(ZEBIPLXObjectsSave(stream, list), E_FAIL);
    // The failure comes before anything is written, so not even a header is left in the stream.
    EXPECT_EQ(stream.GetLength(), 0u);
}

TEST(ObjectStream, AnEmptyListSavesASectionOfNoObject) {
    const std::vector<unsigned char> bytes = saved({});
    // Two bytes of mark, two of stream type and four of object count; the first object would start
    // at byte 8.
    EXPECT_EQ(bytes.size(), 8u);
    Loaded loaded(bytes);
    EXPECT_EQ(loaded.status, S_OK);
    EXPECT_EQ(loaded.objects.Size(), 0);
}

// Every cut of a valid stream, and every byte changed, either fails with nothing left alive or
// loads whole objects: no read goes past the bytes.
TEST(ObjectStream, UntrustedBytesNeverReadPastTheBlock) {
    const LiveCounts before;
    {
        Samples samples;
        const std::vector<unsigned char> bytes = saved(samples.all());
        // Stops short of the full size, which would load. A cut that falls exactly between two
        // objects must fail too, because the count at the front still says 3.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            Loaded loaded(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(size)));
            EXPECT_EQ(loaded.status, E_FAIL) << size;
            EXPECT_EQ(loaded.objects.Size(), 0);
        }
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            for (unsigned char value : {0x00, 0x01, 0x7F, 0xFF}) {
                std::vector<unsigned char> changed = bytes;
                changed[at] = value;
                Loaded loaded(changed);
                // Both outcomes are allowed, since the byte may already hold the value. The count
                // 3 is stored as 03 00 00 00, so writing 0x00 to its second byte changes nothing
                // and the stream loads.
                if (SUCCEEDED(loaded.status))
                    EXPECT_LE(loaded.objects.Size(), 3);
                else
                    EXPECT_EQ(loaded.objects.Size(), 0);
            }
        }
    }
    before.expectBack();
}

TEST(ObjectStream, CorruptCountsAndKindsFail) {
    const LiveCounts before;
    {
        Samples samples;
        const std::vector<unsigned char> one = saved({samples.curve});
        struct Case {
            const char* what;
            std::size_t at;
            std::vector<unsigned char> bytes;
        };
        // Positions in a stream of one object: mark at 0, object count at 4, kind at 8, data
        // length at 10, and the data from 14, which for a curve begins with its point count.
        // Numbers are stored low byte first, so FF FF FF 7F is a count of 2147483647. A change to
        // the layout means changing these positions.
        const Case cases[] = {
            {"wrong mark", 0, {0x00}},
            {"huge object count", 4, {0xFF, 0xFF, 0xFF, 0x7F}},
            {"object count one more", 4, {0x02}},
            {"unknown kind", 8, {0x09}},
            {"a surface's kind on a curve's data", 8, {0x02}},
            {"data length too long", 10, {0xFF, 0xFF, 0xFF, 0xFF}},
            {"data length one less", 10, {static_cast<unsigned char>(one[10] - 1)}},
            {"point count beyond the data", 14, {0x04}},
        };
        for (const Case& c : cases) {
            std::vector<unsigned char> bytes = one;
            // Overwrites in place, so the stream keeps its length and only the named field is
            // wrong.
            std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.at));
            Loaded loaded(bytes);
            EXPECT_EQ(loaded.status, E_FAIL) << c.what;
            EXPECT_EQ(loaded.objects.Size(), 0) << c.what;
            EXPECT_EQ(loaded.factory, nullptr) << c.what;
        }
        // A body whose face names a vertex that it does not have.
        auto* bad = new ZEBBody({{0, 0, 0}}, {{0, 1}});
        Loaded loaded(saved({bad}));
        EXPECT_EQ(loaded.status, E_FAIL);
        bad->Release();
    }
    before.expectBack();
}

TEST(MathStream, HeadersFrameASection) {
    ZEBPLXStream stream;
    stream.WriteUInt32(7);
    std::size_t position = 0;
    std::uint16_t check = 0;
    // Opening gives out a position and a check value, and closing must get both back unchanged.
    // The two refused calls leave the section open, so the right pair still closes it.
    ASSERT_EQ(stream.OpenWriteStreamHeader(1, position, check), S_OK);
    stream.WriteDouble(2.5);
    EXPECT_EQ(stream.CloseWriteStreamHeader(position + 1, check), E_FAIL);
    EXPECT_EQ(stream.CloseWriteStreamHeader(position, static_cast<std::uint16_t>(check + 1)), E_FAIL);
    ASSERT_EQ(stream.CloseWriteStreamHeader(position, check), S_OK);
    stream.WriteUInt32(9); // after the section

    const std::vector<unsigned char>& bytes = stream.GetBytes();
    // The header's argument follows its mark.
    EXPECT_EQ(bytes[6] | (bytes[7] << 8), 1);
    ZEBMathStream in(bytes.data(), bytes.size());
    std::uint32_t first = 0;
    ASSERT_EQ(in.ReadUInt32(first), S_OK);
    // Asking for the wrong argument fails without moving on, so the same header can be opened with
    // 1 right after.
    EXPECT_EQ(in.OpenReadStreamHeader(2), E_FAIL);
    ASSERT_EQ(in.OpenReadStreamHeader(1), S_OK);
    // Counts only to the end of the section, the 8 bytes of the double, although the number 9
    // follows.
    EXPECT_EQ(in.GetRemaining(), 8u);
    double value = 0;
    ASSERT_EQ(in.ReadDouble(value), S_OK);
    EXPECT_EQ(value, 2.5);
    std::uint32_t after = 0;
    EXPECT_EQ(in.ReadUInt32(after), E_FAIL); // outside the section

    // A section longer than the bytes is refused.
    std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 8);
    ZEBMathStream short_(cut.data(), cut.size());
    short_.ReadUInt32(first);
    EXPECT_EQ(short_.OpenReadStreamHeader(1), E_FAIL);

    unsigned char copy[6] = {};
    // Copies no more than the buffer holds. With a buffer larger than the stream, the result is
    // the stream's length, and with a null buffer it is 0.
    EXPECT_EQ(stream.GetMemoryCopy(copy, sizeof copy), 6u);
    EXPECT_EQ(copy[0], 7);
    std::vector<unsigned char> whole(100);
    EXPECT_EQ(stream.GetMemoryCopy(whole.data(), whole.size()), stream.GetLength());
    EXPECT_EQ(stream.GetMemoryCopy(nullptr, 4), 0u);
}

TEST(CurveLimits, KeepTheirParametersAndMode) {
    const LiveCounts before;
    {
        // Three points make two spans, 0 and 1. A parameter past either end gets the nearest span,
        // so 7 falls in span 1 and -3 in span 0, and a NaN gets span 0.
        auto* curve = new ZEBPolylineCurve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
        const ZEBCrvParam low = curve->CreateParam(0.25);
        const ZEBCrvParam high = curve->CreateParam(7);
        EXPECT_EQ(low.GetSpan(), 0);
        EXPECT_EQ(high.GetSpan(), 1);
        EXPECT_EQ(curve->CreateParam(1.5).GetSpan(), 1);
        EXPECT_EQ(curve->CreateParam(-3).GetSpan(), 0);
        EXPECT_EQ(curve->CreateParam(std::numeric_limits<double>::quiet_NaN()).GetSpan(), 0);
        // Released before the limits are made, so the parameters must be usable without their
        // curve.
        curve->Release();
        ZEBCrvLimits limits(low, high, ZEBVerificationOrder);
        EXPECT_EQ(ZEBCrvLimits::LiveCount(), before.limits + 1);
        double a = 0, b = 0;
        limits.GetExtremities(a, b);
        EXPECT_EQ(a, 0.25);
        // Only the span was held to the curve's range; the value stays 7.
        EXPECT_EQ(b, 7);
        EXPECT_EQ(limits.GetVerificationMode(), ZEBVerificationOrder);
        EXPECT_TRUE(limits.IsValid());
        // From 7 down to 0.25 is the wrong order, which counts only when the mode asks for it: the
        // same pair is valid under ZEBVerificationNone.
        EXPECT_FALSE(ZEBCrvLimits(high, low, ZEBVerificationOrder).IsValid());
        EXPECT_TRUE(ZEBCrvLimits(high, low, ZEBVerificationNone).IsValid());
    }
    before.expectBack();
}

} // namespace
