// A link list whose push_back or removal runs out of memory passes the error out and stays as it
// was, whatever its length, its gaps and its repeated referents.
#include "support/AllocationControl.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

using zebtq_test::FailingAllocation;

namespace {

using Handle = QELSharedHandle<ZEBTQBody>;
using List = ZEBTQLinkList<ZEBTQBody>;

struct View {
    std::vector<const QELCountedObject*> order;
    std::vector<bool> held; // contains, for each body of the pool
    bool null = false;
    bool operator==(const View&) const = default;
};
View view(const List& list, const std::vector<Handle>& pool) {
    View out;
    for (int i = 0; i < list.size(); ++i)
        out.order.push_back(list[i].counted());
    for (const Handle& body : pool)
        out.held.push_back(list.contains(body));
    out.null = list.containsNull();
    return out;
}

// A list of `length` bodies of the pool, with body 0 a second time and a null entry when asked,
// then the first `gaps` bodies taken out again.
struct Fixture {
    std::vector<Handle> pool;
    List list;
    Fixture(int length, bool repeatsAndNull, int gaps) {
        for (int i = 0; i < length + 2; ++i)
            pool.push_back(ZEBTQBody::create(u"B"));
        for (int i = 0; i < length; ++i)
            list.push_back(pool[static_cast<std::size_t>(i)]);
        if (repeatsAndNull) {
            list.push_back(pool[0]);
            list.push_back(nullptr);
        }
        for (int i = 0; i < gaps; ++i)
            list.eraseFirst(pool[static_cast<std::size_t>(i)]);
    }
};

struct Shape {
    int length;
    bool repeatsAndNull;
    int gaps;
};
// Around the length where the index is made, and long lists with and without gaps.
const Shape shapes[] = {{0, false, 0},  {3, true, 0},  {7, false, 0}, {8, false, 0},  {6, true, 0},
                        {40, false, 0}, {40, true, 0}, {40, true, 5}, {200, true, 60}};

// Runs the change, failing at each of its allocations in turn until it allocates all it needs;
// after each failure the list must be as it was. Answers the number of failures.
int failAtEachAllocation(const Shape& shape, const std::function<void(Fixture&)>& change) {
    Fixture f(shape.length, shape.repeatsAndNull, shape.gaps);
    const View before = view(f.list, f.pool);
    for (long n = 0;; ++n) {
        try {
            FailingAllocation failing(n);
            change(f);
        } catch (const std::bad_alloc&) {
            EXPECT_TRUE(view(f.list, f.pool) == before) << "allocation " << n;
            continue;
        }
        return static_cast<int>(n);
    }
}

TEST(LinkListAllocation, FailedChangeLeavesTheListAsItWas) {
    int failures = 0;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.length) + (shape.repeatsAndNull ? " with repeats" : "") + ", " +
                     std::to_string(shape.gaps) + " gaps");
        // A new referent, a referent held already, a null entry.
        failures += failAtEachAllocation(shape, [&](Fixture& f) { f.list.push_back(f.pool.back()); });
        failures += failAtEachAllocation(
            shape, [&](Fixture& f) { f.list.push_back(f.pool[static_cast<std::size_t>(shape.length / 2)]); });
        failures += failAtEachAllocation(shape, [&](Fixture& f) { f.list.push_back(nullptr); });
        // The first gap of a long list.
        if (shape.length > 0)
            failures += failAtEachAllocation(shape, [&](Fixture& f) {
                f.list.eraseFirst(f.pool[static_cast<std::size_t>(shape.length - 1)]);
            });
    }
    EXPECT_GT(failures, 0);
}

} // namespace
