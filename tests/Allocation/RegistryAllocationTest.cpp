// A registry whose Add runs out of memory at any of its allocations passes the error out and stays
// as it was: the same entities in the same order, filed under the same keys, and usable after.
#include "support/AllocationControl.h"

#include "World/ZEBTQRegistry.h"
#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

using zebtq_test::FailingAllocation;

namespace {

struct Key : ZEBBaseUnknown {};

ZEBBaseUnknown_var makeKey() {
    ZEBBaseUnknown_var key(new Key);
    key->Release(); // the smart pointer holds the only reference
    return key;
}

using Registry = ZEBTQRegistry<ZEBTQBody>;

// A registry of `size` bodies: every third filed under one of two key pairs, the others plain, then
// every fifth removed again (so that gaps are counted when there are enough), and the same registry
// seen through its answers.
struct Fixture {
    Registry registry;
    std::vector<QELSharedHandle<ZEBTQBody>> bodies;
    ZEBBaseUnknown_var a = makeKey(), b = makeKey(), none;

    explicit Fixture(int size) {
        for (int i = 0; i < size; ++i) {
            bodies.push_back(ZEBTQBody::create(u"B"));
            if (i % 3 == 0)
                registry.Add(i % 2 ? a : b, none, bodies.back());
            else
                registry.Add(bodies.back());
        }
        for (int i = 4; i < size; i += 5)
            registry.Remove(bodies[static_cast<std::size_t>(i)]);
    }

    struct View {
        std::vector<const void*> order;
        std::vector<const void*> keys; // two per body: its keys' addresses, or null
        std::vector<const void*> underA, underB;
        bool operator==(const View&) const = default;
    };
    View view() {
        View v;
        for (int i = 0; i < registry.Count(); ++i) {
            QELSharedHandle<ZEBTQBody> body;
            registry.Get(i, body);
            v.order.push_back(body.get());
        }
        for (const auto& body : bodies) {
            ZEBBaseUnknown_var first, second;
            registry.GetKeys(body, first, second);
            v.keys.push_back(first.get());
            v.keys.push_back(second.get());
        }
        for (const auto& [key, out] : {std::pair{&a, &v.underA}, std::pair{&b, &v.underB}}) {
            QELSharedVector<ZEBTQBody> filed;
            registry.Get(*key, none, filed);
            for (const auto& body : filed)
                out->push_back(body.get());
        }
        return v;
    }
};

struct AddCase {
    const char* what;
    HRESULT (*add)(Fixture& f, const QELSharedHandle<ZEBTQBody>& body);
    bool newBody; // otherwise a body registered plainly already
    bool filed;
};

const AddCase cases[] = {
    {"plain", [](Fixture& f, const QELSharedHandle<ZEBTQBody>& body) { return f.registry.Add(body); }, true,
     false},
    {"under a new pair",
     [](Fixture& f, const QELSharedHandle<ZEBTQBody>& body) {
         ZEBBaseUnknown_var fresh = makeKey();
         return f.registry.Add(fresh, f.a, body);
     },
     true, true},
    {"under a pair in use",
     [](Fixture& f, const QELSharedHandle<ZEBTQBody>& body) { return f.registry.Add(f.a, f.none, body); },
     true, true},
    {"a second place for a plain body",
     [](Fixture& f, const QELSharedHandle<ZEBTQBody>& body) { return f.registry.Add(f.b, f.none, body); },
     false, true},
};

// Adds the body to a fixture of that size, failing at each allocation of the Add in turn until it
// allocates all it needs; counts the failures.
void addFailingAtEachAllocation(const AddCase& c, int size, int& failures) {
    Fixture f(size);
    const QELSharedHandle<ZEBTQBody> body = c.newBody ? ZEBTQBody::create(u"New") : f.bodies[1];
    f.bodies.push_back(body);
    const Fixture::View before = f.view();
    const long references = body->getRefCount();
    for (long n = 0;; ++n) {
        HRESULT status = E_FAIL;
        bool failed = false;
        try {
            FailingAllocation failing(n);
            status = c.add(f, body);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        if (!failed) {
            ASSERT_EQ(status, S_OK);
            break;
        }
        ++failures;
        ASSERT_TRUE(f.view() == before) << "allocation " << n;
        ASSERT_EQ(body->getRefCount(), references) << "allocation " << n;
    }
    // The add went through whole, and every entity can still be removed.
    const Fixture::View after = f.view();
    ASSERT_EQ(after.order.size(), before.order.size() + 1);
    EXPECT_EQ(after.order.back(), body.get());
    EXPECT_EQ(after.keys[2 * (f.bodies.size() - 1)] != nullptr, c.filed);
    for (const void* registered : after.order)
        EXPECT_EQ(f.registry.Remove(
                      QELSharedHandle<ZEBTQBody>(static_cast<ZEBTQBody*>(const_cast<void*>(registered)))),
                  S_OK);
    EXPECT_EQ(f.registry.Count(), 0);
}

TEST(RegistryAllocation, FailedAddLeavesTheRegistryAsItWas) {
    for (const AddCase& c : cases) {
        int failures = 0;
        // Sizes around the points where the slot list, the rank tree, the indexes and the pair
        // lists grow (a second place needs a plain body there already).
        for (const int size : {0, 1, 2, 3, 4, 7, 8, 9, 16, 17, 31, 32, 33, 63, 64, 65, 100, 129, 200}) {
            if (!c.newBody && size < 2)
                continue;
            SCOPED_TRACE(testing::Message() << c.what << ", " << size << " bodies");
            addFailingAtEachAllocation(c, size, failures);
        }
        // Each kind of Add allocates at some of these sizes, and failed there.
        EXPECT_GE(failures, 5) << c.what;
    }
}

} // namespace
