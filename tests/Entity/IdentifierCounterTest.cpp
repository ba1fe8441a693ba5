// Runs with QMT_WKS_OUT set: identifiers are "id" and a process-wide counter.
#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

namespace {

TEST(CounterIdentifiers, NumberedInOrderOfFirstRequest) {
    auto a = ZEBTQParameter::create(u"A");
    auto b = ZEBTQParameter::create(u"B");
    auto c = ZEBTQState::create(u"C");
    auto named = ZEBTQParameter::create(u"N");
    named->SetIdentifier(u"given"); // a set identifier takes no number
    std::u16string id;
    a->GetIdentifier(id);
    EXPECT_EQ(id, u"id0");
    b->GetIdentifier(id);
    EXPECT_EQ(id, u"id1");
    c->GetIdentifier(id);
    EXPECT_EQ(id, u"id2");
    a->GetIdentifier(id);
    EXPECT_EQ(id, u"id0");
    named->GetIdentifier(id);
    EXPECT_EQ(id, u"given");
    ZEBTQParameter::create(u"D")->GetIdentifier(id);
    EXPECT_EQ(id, u"id3");
}

} // namespace
