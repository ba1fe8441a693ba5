#include "support/Recording.h"
#include "support/TestKinds.h"

#include "World/ZEBTQRegistry.h"
#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace zebtq_test;

namespace {

// A key object; several keys may stand for one identity.
struct Key : ZEBBaseUnknown {
    ZEBBaseUnknown* identity;
    explicit Key(ZEBBaseUnknown* id = nullptr) : identity(id) {}
    ZEBBaseUnknown* GetIdentityObject(int) override { return identity ? identity : this; }
};
// A key object that answers no identity at all.
struct AnonymousKey : ZEBBaseUnknown {
    ZEBBaseUnknown* GetIdentityObject(int) override { return nullptr; }
};

ZEBBaseUnknown_var makeKey(ZEBBaseUnknown* object) {
    ZEBBaseUnknown_var key(object);
    object->Release(); // the smart pointer holds the only reference
    return key;
}

using Registry = ZEBTQRegistry<ZEBTQBody>;
QELSharedHandle<ZEBTQBody> body(const char16_t* name = u"B") {
    return ZEBTQBody::create(name);
}

std::vector<const ZEBTQBody*> order(const Registry& r) {
    std::vector<const ZEBTQBody*> out;
    for (int i = 0; i < r.Count(); ++i) {
        QELSharedHandle<ZEBTQBody> b;
        r.Get(i, b);
        out.push_back(b.get());
    }
    return out;
}

TEST(Registry, Statuses) {
    Registry r;
    ZEBBaseUnknown_var none;
    ZEBBaseUnknown_var k = makeKey(new Key);
    auto a = body(u"A"), b = body(u"B");
    QELSharedHandle<ZEBTQBody> out = a;
    ZEBBaseUnknown_var k1 = k, k2 = k;
    struct Case {
        const char* what;
        HRESULT status;
        HRESULT expected;
    };
    const Case cases[] = {
        {"null handle", r.Add(nullptr), S_FALSE},
        {"first add", r.Add(a), S_OK},
        {"duplicate", r.Add(QELSharedHandle<ZEBTQBody>(a)), S_FALSE},
        {"keyed add of a plainly registered entity", r.Add(k1, none, a), S_OK},
        {"second keyed add, other keys", r.Add(none, k2, a), S_FALSE},
        {"keyed null", r.Add(k1, none, nullptr), S_FALSE},
        {"index -1", r.Get(-1, out), S_FALSE},
        {"index Count", r.Get(2, out), S_FALSE},
        {"remove absent", r.Remove(b), S_FALSE},
        {"remove null", r.Remove(nullptr), S_FALSE},
        {"keys of an unfiled entity", r.GetKeys(b, k1, k2), S_FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, c.expected) << c.what;
    EXPECT_TRUE(out.isNull());
    EXPECT_TRUE(!k1 && !k2) << "keys of an unfiled entity are null";
    // Plain, then keyed: two places, the keys found.
    EXPECT_EQ(r.Count(), 2);
    EXPECT_EQ(order(r), (std::vector<const ZEBTQBody*>{a.get(), a.get()}));
    EXPECT_EQ(r.GetKeys(a, k1, k2), S_OK);
    EXPECT_TRUE(k1 == k && !k2);
    // The first Remove takes the first place and the keys, the second the other place.
    EXPECT_EQ(r.Remove(a), S_OK);
    EXPECT_EQ(r.Count(), 1);
    EXPECT_EQ(r.GetKeys(a, k1, k2), S_FALSE);
    EXPECT_EQ(r.Remove(a), S_OK);
    EXPECT_EQ(r.Count(), 0);
}

TEST(Registry, KeysAndTheirOrder) {
    Registry r;
    ZEBBaseUnknown_var none;
    ZEBBaseUnknown_var k = makeKey(new Key);
    auto a = body(u"A"), b = body(u"B"), c = body(u"C");
    ZEBBaseUnknown_var k1 = k;
    r.Add(k1, none, a);
    r.Add(k1, none, b);
    QELSharedVector<ZEBTQBody> found;
    EXPECT_EQ(r.Get(k1, none, found), S_OK);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    QELSharedHandle<ZEBTQBody> first;
    EXPECT_EQ(r.Get(k1, none, first), S_OK);
    EXPECT_EQ(first, a);
    // (k, null) is not (null, k).
    EXPECT_EQ(r.Get(none, k1, found), S_FALSE);
    EXPECT_TRUE(found.empty());
    // Both keys null: plain registration, not found by keys.
    r.Add(none, none, c);
    EXPECT_EQ(r.Get(none, none, first), S_FALSE);
    // Removal keeps the pair known with an empty list, and the others in order.
    EXPECT_EQ(r.Remove(a), S_OK);
    EXPECT_EQ(r.Get(k1, none, first), S_OK);
    EXPECT_EQ(first, b);
    r.Remove(b);
    EXPECT_EQ(r.Get(k1, none, first), S_FALSE);
    EXPECT_EQ(r.Get(k1, none, found), S_OK);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(order(r), (std::vector<const ZEBTQBody*>{c.get()}));
}

TEST(Registry, KeysStandForTheirIdentity) {
    Registry r;
    ZEBBaseUnknown_var none;
    ZEBBaseUnknown_var identity = makeKey(new Key);
    ZEBBaseUnknown_var one = makeKey(new Key(identity.get()));
    ZEBBaseUnknown_var other = makeKey(new Key(identity.get()));
    auto a = body();
    r.Add(one, none, a);
    QELSharedHandle<ZEBTQBody> found;
    EXPECT_EQ(r.Get(other, none, found), S_OK);
    EXPECT_EQ(found, a);
    ZEBBaseUnknown_var k1, k2;
    r.GetKeys(a, k1, k2);
    EXPECT_TRUE(k1 == identity) << "keys are stored normalised";
}

TEST(Registry, KeysWithoutIdentityDoNotMix) {
    Registry r;
    ZEBBaseUnknown_var none;
    ZEBBaseUnknown_var x = makeKey(new AnonymousKey);
    ZEBBaseUnknown_var y = makeKey(new AnonymousKey);
    auto a = body(u"A"), b = body(u"B");
    r.Add(x, none, a);
    r.Add(y, none, b);
    QELSharedVector<ZEBTQBody> found;
    r.Get(x, none, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], a);
    r.Get(y, none, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], b);
}

TEST(Registry, RemovalKeepsOrderThroughCompaction) {
    Registry r;
    std::vector<QELSharedHandle<ZEBTQBody>> all;
    for (int i = 0; i < 200; ++i) {
        all.push_back(body());
        r.Add(all.back());
    }
    // Remove every other one, then most of the rest, checking the order each time.
    std::vector<const ZEBTQBody*> expected;
    for (int i = 0; i < 200; ++i) {
        if (i % 2 == 0)
            EXPECT_EQ(r.Remove(all[static_cast<std::size_t>(i)]), S_OK);
        else
            expected.push_back(all[static_cast<std::size_t>(i)].get());
    }
    EXPECT_EQ(order(r), expected);
    for (int i = 1; i < 180; i += 2) {
        r.Remove(all[static_cast<std::size_t>(i)]);
        expected.erase(expected.begin());
        ASSERT_EQ(order(r), expected) << "after removing " << i;
    }
    // Additions after removals go at the end.
    auto late = body();
    r.Add(late);
    expected.push_back(late.get());
    EXPECT_EQ(order(r), expected);
}

TEST(Registry, EmptyingAndCopying) {
    const auto before = QELDynamicObject::liveObjectCount();
    {
        Registry r;
        ZEBBaseUnknown_var none;
        ZEBBaseUnknown_var k = makeKey(new Key);
        auto a = body(u"A"), b = body(u"B");
        r.Add(k, none, a);
        r.Add(b);
        Registry copy(r);
        EXPECT_EQ(copy.Remove(a), S_OK);
        EXPECT_EQ(r.Count(), 2) << "the copy is independent";
        ZEBBaseUnknown_var k1, k2;
        EXPECT_EQ(r.GetKeys(a, k1, k2), S_OK);
        EXPECT_EQ(r.EmptyRegistry(), S_OK);
        EXPECT_EQ(r.Count(), 0);
        EXPECT_EQ(r.GetKeys(a, k1, k2), S_FALSE);
        EXPECT_EQ(a->getRefCount(), 1) << "the emptied registry holds no reference";
        Registry assigned;
        assigned = copy;
        assigned = assigned;
        EXPECT_EQ(order(assigned), (std::vector<const ZEBTQBody*>{b.get()}));
        EXPECT_EQ(Registry().EmptyRegistry(), S_OK);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

// Walking by index after removals: forwards, backwards and across a run of gaps longer than a walk
// looks ahead, and again after entities are added at the end.
TEST(Registry, WalkByIndexAcrossGaps) {
    Registry r;
    std::vector<QELSharedHandle<ZEBTQBody>> all;
    for (int i = 0; i < 1000; ++i) {
        all.push_back(body());
        r.Add(all.back());
    }
    // Fewer gaps than entities, so that the slots are not compacted.
    std::vector<const ZEBTQBody*> expected;
    for (int i = 0; i < 1000; ++i) {
        const bool inRun = i >= 100 && i < 250; // a run of 150 gaps
        if (inRun || i % 5 == 0)
            r.Remove(all[static_cast<std::size_t>(i)]);
        else
            expected.push_back(all[static_cast<std::size_t>(i)].get());
    }
    ASSERT_EQ(order(r), expected);
    std::vector<const ZEBTQBody*> backwards;
    for (int i = r.Count(); i-- > 0;) {
        QELSharedHandle<ZEBTQBody> b;
        r.Get(i, b);
        backwards.push_back(b.get());
    }
    EXPECT_EQ(backwards, std::vector<const ZEBTQBody*>(expected.rbegin(), expected.rend()));
    // Every index asked twice, then every other index.
    for (int i = 0; i < r.Count(); ++i) {
        QELSharedHandle<ZEBTQBody> first, again;
        r.Get(i, first);
        r.Get(i, again);
        ASSERT_EQ(first.get(), expected[static_cast<std::size_t>(i)]) << i;
        ASSERT_EQ(again.get(), expected[static_cast<std::size_t>(i)]) << i;
    }
    for (int i = 0; i < r.Count(); i += 2) {
        QELSharedHandle<ZEBTQBody> found;
        r.Get(i, found);
        ASSERT_EQ(found.get(), expected[static_cast<std::size_t>(i)]) << i;
    }
    // Half a walk, a removal behind it and one ahead of it, then the walk again from the start.
    QELSharedHandle<ZEBTQBody> b;
    for (int i = 0; i < 40; ++i)
        r.Get(i, b);
    r.Remove(all[1]);
    r.Remove(all[998]);
    expected.erase(std::find(expected.begin(), expected.end(), all[1].get()));
    expected.erase(std::find(expected.begin(), expected.end(), all[998].get()));
    auto late = body();
    r.Add(late);
    expected.push_back(late.get());
    EXPECT_EQ(order(r), expected);
}

// An entity registered plainly and then under keys holds two places; removals, the compaction they
// cause and copying keep both, in order, with the keys on the entity.
TEST(Registry, TwoPlacesSurviveCompactionAndCopying) {
    Registry r;
    ZEBBaseUnknown_var none;
    ZEBBaseUnknown_var k = makeKey(new Key);
    auto twice = body(u"Twice");
    std::vector<QELSharedHandle<ZEBTQBody>> others;
    r.Add(twice);
    for (int i = 0; i < 100; ++i) {
        others.push_back(body());
        r.Add(others.back());
    }
    ASSERT_EQ(r.Add(k, none, twice), S_OK);
    for (int i = 0; i < 90; ++i) // enough gaps for the slots to be compacted
        r.Remove(others[static_cast<std::size_t>(i)]);
    ASSERT_EQ(r.Count(), 12);
    const auto check = [&](const Registry& registry) {
        const auto places = order(registry);
        EXPECT_EQ(places.front(), twice.get());
        EXPECT_EQ(places.back(), twice.get());
        ZEBBaseUnknown_var k1, k2;
        EXPECT_EQ(registry.GetKeys(twice, k1, k2), S_OK);
        EXPECT_EQ(k1.get(), k.get());
    };
    check(r);
    Registry copy(r);
    check(copy);
    // The first removal takes the first place and the keys, the second the other place.
    EXPECT_EQ(copy.Remove(twice), S_OK);
    EXPECT_EQ(copy.Count(), 11);
    EXPECT_EQ(order(copy).back(), twice.get());
    ZEBBaseUnknown_var k1, k2;
    EXPECT_EQ(copy.GetKeys(twice, k1, k2), S_FALSE);
    EXPECT_EQ(copy.Remove(twice), S_OK);
    EXPECT_EQ(copy.Remove(twice), S_FALSE);
    EXPECT_EQ(copy.Count(), 10);
    check(r);
}

// One pair filing many entities keeps them in filing order through removals at its front, middle
// and end, and a pair emptied stays known.
TEST(Registry, PairListKeepsFilingOrder) {
    Registry r;
    ZEBBaseUnknown_var none;
    ZEBBaseUnknown_var k = makeKey(new Key);
    std::vector<QELSharedHandle<ZEBTQBody>> filed;
    for (int i = 0; i < 20; ++i) {
        filed.push_back(body());
        ASSERT_EQ(r.Add(k, none, filed.back()), S_OK);
    }
    const auto underKey = [&] {
        QELSharedVector<ZEBTQBody> entities;
        EXPECT_EQ(r.Get(k, none, entities), S_OK);
        std::vector<const ZEBTQBody*> out;
        for (const auto& entity : entities)
            out.push_back(entity.get());
        return out;
    };
    std::vector<const ZEBTQBody*> expected;
    for (const auto& entity : filed)
        expected.push_back(entity.get());
    for (const int i : {0, 10, 19, 1}) {
        r.Remove(filed[static_cast<std::size_t>(i)]);
        expected.erase(std::find(expected.begin(), expected.end(), filed[static_cast<std::size_t>(i)].get()));
        ASSERT_EQ(underKey(), expected) << "after removing " << i;
    }
    QELSharedHandle<ZEBTQBody> first;
    EXPECT_EQ(r.Get(k, none, first), S_OK);
    EXPECT_EQ(first.get(), filed[2].get());
    r.EmptyRegistry();
    EXPECT_TRUE(underKey().empty());
    EXPECT_EQ(r.Get(k, none, first), S_FALSE);
    EXPECT_EQ(filed[5]->getRefCount(), 1);
}

// A long random mix of plain and keyed additions, removals and lookups by index, checked step by
// step against a plain list with the same rules.
TEST(Registry, RandomOperationsMatchAPlainList) {
    Registry r;
    ZEBBaseUnknown_var none;
    std::vector<ZEBBaseUnknown_var> keys;
    for (int i = 0; i < 4; ++i)
        keys.push_back(makeKey(new Key));
    std::vector<QELSharedHandle<ZEBTQBody>> pool;
    for (int i = 0; i < 300; ++i)
        pool.push_back(body());
    std::vector<const ZEBTQBody*> list;  // the registration list
    std::vector<const ZEBTQBody*> filed; // the entities filed under keys
    const auto has = [](const std::vector<const ZEBTQBody*>& v, const ZEBTQBody* b) {
        return std::find(v.begin(), v.end(), b) != v.end();
    };
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const auto& entity = pool[random() % pool.size()];
        const unsigned what = random() % 10;
        if (what < 3) {
            const HRESULT expected = has(list, entity.get()) ? S_FALSE : S_OK;
            ASSERT_EQ(r.Add(entity), expected) << step;
            if (expected == S_OK)
                list.push_back(entity.get());
        } else if (what < 5) {
            const HRESULT expected = has(filed, entity.get()) ? S_FALSE : S_OK;
            ASSERT_EQ(r.Add(keys[random() % keys.size()], none, entity), expected) << step;
            if (expected == S_OK) {
                list.push_back(entity.get());
                filed.push_back(entity.get());
            }
        } else if (what < 9) {
            const auto place = std::find(list.begin(), list.end(), entity.get());
            ASSERT_EQ(r.Remove(entity), place == list.end() ? S_FALSE : S_OK) << step;
            if (place != list.end()) {
                list.erase(place);
                filed.erase(std::remove(filed.begin(), filed.end(), entity.get()), filed.end());
            }
        } else if (!list.empty()) {
            const std::size_t index = random() % list.size();
            QELSharedHandle<ZEBTQBody> found;
            ASSERT_EQ(r.Get(static_cast<int>(index), found), S_OK);
            ASSERT_EQ(found.get(), list[index]) << step;
        }
        ASSERT_EQ(r.Count(), static_cast<int>(list.size())) << step;
        if (step % 500 == 0) {
            ASSERT_EQ(order(r), list) << step;
        }
    }
    EXPECT_EQ(order(r), list);
}

} // namespace
