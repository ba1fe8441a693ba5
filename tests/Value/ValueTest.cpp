/*
 * Tests the three value kinds (constant, boolean, string) and the physical quantity they share.
 * Most tests send entities through a round trip and compare the fresh copies, the written tree and
 * the number of reports; others build a reader tree by hand to feed in input that the writer would
 * not produce. The last ones check which loader interface a value hands out, and the class chain
 * with the factory.
 */
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/RoundTrip.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zebtq_test;

namespace {

// Makes a constant with a value and, when `quantity` is not zero, a physical quantity. Zero has to
// skip the setter, which refuses it and files a report, as the first test shows.
QELSharedHandle<ZEBTQConstant> constant(double value, int quantity = 0) {
    auto c = ZEBTQConstant::create(u"C");
    c->SetValue(value);
    if (quantity)
        c->SetPhysicalQuantity(static_cast<ZEBTQPhysicalQuantity::Enum>(quantity));
    return c;
}

// Gives the element written for the entity at position `i` of the list passed to the round trip.
// The root's first child is the element that holds them all, hence child(0) before child(i).
const MemoryWriter* element(const RoundTripResult& r, std::size_t i = 0) {
    return r.written->child(0)->child(i);
}

TEST(PhysicalQuantity, ZeroIsRefusedAndMeansNone) {
    ReportCapture reports;
    auto c = ZEBTQConstant::create(u"C");
    // Starts at Force so that the check below proves that the getter overwrites its output with
    // "none" even though it returns E_FAIL. Having no quantity is an ordinary state, so nothing is
    // reported.
    ZEBTQPhysicalQuantity::Enum q = ZEBTQPhysicalQuantity::Force;
    EXPECT_EQ(c->GetPhysicalQuantity(q), E_FAIL);
    EXPECT_EQ(q, ZEBTQPhysicalQuantity::NoPhysicalQuantity);
    EXPECT_EQ(reports.count(), 0);
    EXPECT_EQ(c->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length), S_OK);
    // Zero cannot be used to clear a quantity: the call fails with one report and the Length set
    // before it stays.
    EXPECT_EQ(c->SetPhysicalQuantity(ZEBTQPhysicalQuantity::NoPhysicalQuantity), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(c->GetPhysicalQuantity(q), S_OK);
    EXPECT_EQ(q, ZEBTQPhysicalQuantity::Length);
    EXPECT_EQ(c->SetPhysicalQuantity(static_cast<ZEBTQPhysicalQuantity::Enum>(33)), S_OK) << "no upper bound";
}

// Each plain kind, each format, with and without a quantity: written, copied, read into a fresh
// entity made by the factory, and written again to the same tree.
TEST(ValueRoundTrip, EveryKindInBothQuantityFormats) {
    for (const std::u16string version : {u"V3.1", u"V4.0", u"V4.1"}) {
        auto c = constant(2.5, ZEBTQPhysicalQuantity::Torque);
        auto b = ZEBTQBoolean::create(u"Flag");
        b->SetValue(7);
        b->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Angle);
        auto s = ZEBTQString::create(u"Text");
        // The text mixes characters outside ASCII with one outside the basic plane, which takes
        // two UTF-16 units, so a conversion that drops or splits units would show in the
        // comparison. Deactivating this entity covers the inactive flag as well.
        s->SetValue(ZEBUnicodeString(u"gr\u00FC\u00DF \U0001F600"));
        s->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Mass);
        s->Deactivate();
        auto r = roundTrip({c, b, s}, version);
        ASSERT_EQ(r.results, (std::vector<HRESULT>{S_OK, S_OK, S_OK}));
        EXPECT_EQ(r.reports, 0);

        QELSharedHandle<ZEBTQConstant> c2 = r.of(c);
        QELSharedHandle<ZEBTQBoolean> b2 = r.of(b);
        QELSharedHandle<ZEBTQString> s2 = r.of(s);
        double number = 0;
        c2->GetValue(number);
        EXPECT_EQ(number, 2.5);
        unsigned char flag = 0;
        b2->GetValue(flag);
        // Only the truth of the number survives the trip: the 7 set above comes back as 1.
        EXPECT_EQ(flag, 1);
        ZEBUnicodeString text;
        s2->GetValue(text);
        EXPECT_EQ(text.str(), u"gr\u00FC\u00DF \U0001F600");
        EXPECT_FALSE(s2->IsActive());
        ZEBTQPhysicalQuantity::Enum q;
        c2->GetPhysicalQuantity(q);
        EXPECT_EQ(q, ZEBTQPhysicalQuantity::Torque);
        s2->GetPhysicalQuantity(q);
        EXPECT_EQ(q, ZEBTQPhysicalQuantity::Mass);
        EXPECT_EQ(s2->getEntityName(0), u"Text");
        EXPECT_EQ(dump(*r.rewrite()), dump(*r.written));

        // The quantity's form depends on the format.
        const MemoryWriter* quantity = element(r)->findChild(u"PhysicalQuantity");
        ASSERT_NE(quantity, nullptr);
        // Versions compare as text, character by character. "V3.1" sorts before "V4.0" at the 3,
        // so that turn expects Torque as the number 16, while "V4.0" and "V4.1" expect its name.
        if (version < u"V4.0") {
            EXPECT_EQ(quantity->type(), ZEBTQSerializationVariable::Int);
            EXPECT_EQ(quantity->valueInt(), 16);
        } else {
            EXPECT_EQ(quantity->type(), ZEBTQSerializationVariable::String);
            EXPECT_EQ(quantity->valueString(), u"Torque");
        }
    }
}

TEST(ValueRoundTrip, ElementLayout) {
    auto b = ZEBTQBoolean::create(u"B");
    // The 1e-13 is small enough for the writer to turn it into 0.0. Neither entity has a quantity,
    // and both are read back without one in the default format.
    auto r = roundTrip({constant(1e-13), b});
    const MemoryWriter* c = element(r, 0);
    EXPECT_EQ(c->name(), u"Constant");
    ASSERT_EQ(c->childCount(), 1u) << "no quantity: only \"Value\"";
    EXPECT_EQ(c->child(0)->name(), u"Value");
    EXPECT_EQ(c->child(0)->type(), ZEBTQSerializationVariable::Double);
    EXPECT_EQ(c->child(0)->valueDouble(), 0.0) << "the writer rounds";
    const MemoryWriter* flag = element(r, 1);
    EXPECT_EQ(flag->findChild(u"Value")->valueString(), u"FALSE");
    EXPECT_EQ(r.results[0], S_OK);
    ZEBTQPhysicalQuantity::Enum q;
    EXPECT_EQ(QELSharedHandle<ZEBTQValue>(r.of(b))->GetPhysicalQuantity(q), E_FAIL);
}

// The constant has a value but no quantity, so its element lacks the quantity child. The same
// input that reads well in the default format fails here, with a report.
TEST(ValueRead, BelowV40TheQuantityIsRequired) {
    auto r = roundTrip({constant(3.0)}, u"V3.1");
    EXPECT_EQ(r.results[0], E_FAIL);
    EXPECT_GT(r.reports, 0);
}

TEST(ValueRead, QuantityOutsideTheTable) {
    // From "V4.0" 33 is written by the fallback name, which the reader refuses; below, as 33, which
    // no row of the table holds: the reader refuses it too and keeps no quantity.
    auto fromV40 = roundTrip({constant(1.0, 33)}, u"V4.0");
    EXPECT_EQ(element(fromV40)->findChild(u"PhysicalQuantity")->valueString(), u"NoPhysicalQuantity");
    EXPECT_EQ(fromV40.results[0], E_FAIL);
    auto below = roundTrip({constant(1.0, 33)}, u"V3.1");
    EXPECT_EQ(element(below)->findChild(u"PhysicalQuantity")->valueInt(), 33);
    EXPECT_EQ(below.results[0], E_FAIL);
    EXPECT_GT(below.reports, 0);
    ZEBTQPhysicalQuantity::Enum q;
    EXPECT_EQ(QELSharedHandle<ZEBTQValue>(below.fresh[0])->GetPhysicalQuantity(q), E_FAIL);
}

// The comparison is exact and case-sensitive: "true" and "1" give 0 just as "FALSE" does. An
// unknown text is no error, since Deserialize still returns S_OK.
TEST(ValueRead, OnlyTRUEReadsAsTrue) {
    for (const auto& [text, expected] : std::vector<std::pair<std::u16string, int>>{
             {u"TRUE", 1}, {u"true", 0}, {u"1", 0}, {u"yes", 0}, {u"FALSE", 0}}) {
        MemoryReader plural;
        MemoryReader* e = plural.addChild(u"Boolean");
        e->addAttribute(u"id", u"b");
        e->addAttribute(u"name", u"B");
        e->addAttribute(u"isActive", u"yes");
        e->addChild(u"Value")->setValue(text);
        auto b = ZEBTQBoolean::create(u"");
        // The entity holds true before it is read, and `flag` starts at 9, so a 0 at the end can
        // come neither from a fresh object nor from an output left unwritten.
        b->SetValue(5);
        ASSERT_EQ(b->Deserialize(&plural, {}), S_OK);
        unsigned char flag = 9;
        b->GetValue(flag);
        EXPECT_EQ(flag, expected) << ZEBToUTF8(text);
    }
}

// The element has a quantity but no Value child. Reading does not roll back: the name and the
// quantity taken before the failure stay in the entity although the call returns E_FAIL.
TEST(ValueRead, AMissingValueFailsAfterTheEarlierParts) {
    ReportCapture reports;
    MemoryReader plural;
    MemoryReader* e = plural.addChild(u"Constant");
    e->addAttribute(u"id", u"c");
    e->addAttribute(u"name", u"Named");
    e->addAttribute(u"isActive", u"yes");
    e->addChild(u"PhysicalQuantity")->setValue(u"Length");
    auto c = ZEBTQConstant::create(u"");
    EXPECT_EQ(c->Deserialize(&plural, {}), E_FAIL);
    EXPECT_GT(reports.count(), 0);
    EXPECT_EQ(c->getEntityName(0), u"Named");
    ZEBTQPhysicalQuantity::Enum q;
    EXPECT_EQ(c->GetPhysicalQuantity(q), S_OK);
    EXPECT_EQ(q, ZEBTQPhysicalQuantity::Length);
    // No element at all, or no node.
    MemoryReader empty;
    EXPECT_EQ(c->Deserialize(&empty, {}), E_FAIL);
    EXPECT_EQ(c->Deserialize(nullptr, {}), E_FAIL);
    EXPECT_EQ(c->Serialize(nullptr), E_FAIL);
}

TEST(ValueRead, TextValuesConvert) {
    MemoryReader plural;
    MemoryReader* e = plural.addChild(u"Constant");
    e->addAttribute(u"id", u"c");
    e->addAttribute(u"name", u"C");
    e->addAttribute(u"isActive", u"yes");
    // A value given as text is converted to a number, exponent included: -1.25 times 100 is -125.
    e->addChild(u"Value")->setValue(u"-1.25e2");
    auto c = ZEBTQConstant::create(u"");
    ASSERT_EQ(c->Deserialize(&plural, {}), S_OK);
    double number = 0;
    c->GetValue(number);
    EXPECT_EQ(number, -125.0);
}

struct ConstantLoader : RecordingEntityLoader, ZEBITQConstantLoader {};
struct ValueOnlyLoader : RecordingEntityLoader, ZEBITQValueLoader {};

TEST(ValueLoader, CastToTheKindsInterfaces) {
    auto c = ZEBTQConstant::create(u"C");
    // Both pointers start at a non-null dummy that is not dereferenced, so the null check below
    // proves that GetLoader writes its output even when no loader is set.
    ZEBITQValueLoader* valueLoader = reinterpret_cast<ZEBITQValueLoader*>(1);
    ZEBITQConstantLoader* constantLoader = reinterpret_cast<ZEBITQConstantLoader*>(1);
    EXPECT_EQ(c->GetLoader(valueLoader), S_OK);
    EXPECT_EQ(valueLoader, nullptr);
    auto* loader = new ValueOnlyLoader;
    c->SetLoader(loader);
    EXPECT_EQ(c->GetLoader(valueLoader), S_OK);
    // The value interface is the second base of the loader, so its address can differ from that of
    // the whole object; the cast gives the address of that base for the comparison.
    EXPECT_EQ(valueLoader, static_cast<ZEBITQValueLoader*>(loader));
    // Asking for an interface that the loader lacks is no failure: the call returns S_OK and the
    // pointer is null. Callers have to test the pointer, not the result.
    EXPECT_EQ(c->GetLoader(constantLoader), S_OK);
    EXPECT_EQ(constantLoader, nullptr) << "a loader of another interface";
    auto* full = new ConstantLoader;
    c->SetLoader(full);
    // Replacing a loader does not delete the earlier one, so the test does it, and only after
    // `full` has taken its place.
    delete loader;
    EXPECT_EQ(c->GetLoader(constantLoader), S_OK);
    EXPECT_EQ(constantLoader, static_cast<ZEBITQConstantLoader*>(full));
}

TEST(ValueClasses, ChainAndFactory) {
    for (const char* name : {"ZEBTQConstant", "ZEBTQBoolean", "ZEBTQString"}) {
        QELSharedHandle<ZEBTQEntity> e;
        ASSERT_EQ(ZEBTQFactory::Create(name, e), S_OK);
        EXPECT_TRUE(e->isDerivedFrom(ZEBTQValue::ClassInfo()));
        EXPECT_EQ(e->getClassInfo().getParent(), &ZEBTQValue::ClassInfo());
    }
    EXPECT_EQ(ZEBTQValue::ClassInfo().getParent(), &ZEBTQEntity::ClassInfo());
    EXPECT_EQ(ZEBTQConstant::ClassID(), QELUUID("64F89D0B-01C3-4FB3-92E1-028FB8F66188"));
    QELSharedHandle<ZEBTQEntity> none;
    ReportCapture reports;
    // The common base has class information but cannot be made by the factory, unlike the three
    // kinds above.
    EXPECT_EQ(ZEBTQFactory::Create("ZEBTQValue", none), E_FAIL);
}

} // namespace
