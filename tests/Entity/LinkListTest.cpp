// The link list against a plain vector with the same rules: order, indexed access, iteration,
// `contains` and null entries after every addition and removal, for short lists (searched in place)
// and long ones (indexed, leaving gaps that are closed once they outnumber the entries).
#include "ZEBTQEntities/ZEBTQLinkList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// A referent that notes when it goes.
struct Item : QELCountedObject {
    Item(int number, std::vector<int>* gone) : number(number), gone(gone) {}
    ~Item() override {
        if (gone)
            gone->push_back(number);
    }
    int number;
    std::vector<int>* gone;
};
using Handle = QELSharedHandle<Item>;
using List = ZEBTQLinkList<Item>;
using Reference = std::vector<const QELCountedObject*>; // null for a null entry

std::vector<Handle> makePool(int size, std::vector<int>* gone = nullptr) {
    std::vector<Handle> pool;
    for (int i = 0; i < size; ++i)
        pool.push_back(Handle(new Item(i, gone)));
    return pool;
}

// Every answer of the list compared with the reference; the pool gives the referents to ask about.
void expectSame(const List& list, const Reference& reference, const std::vector<Handle>& pool,
                const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(list.size(), static_cast<int>(reference.size()));
    ASSERT_EQ(list.empty(), reference.empty());
    for (int i = 0; i < list.size(); ++i)
        ASSERT_EQ(list[i].counted(), reference[static_cast<std::size_t>(i)]) << "index " << i;
    Reference walked;
    for (const Handle& item : list)
        walked.push_back(item.counted());
    ASSERT_EQ(walked, reference);
    Reference copied;
    for (const Handle& item : list.items())
        copied.push_back(item.counted());
    ASSERT_EQ(copied, reference);
    for (const Handle& item : pool)
        ASSERT_EQ(list.contains(item),
                  std::find(reference.begin(), reference.end(), item.counted()) != reference.end())
            << "item " << item->number;
    ASSERT_EQ(list.containsNull(), std::find(reference.begin(), reference.end(), nullptr) != reference.end());
    EXPECT_FALSE(list.contains(Handle()));
}

// A pattern of additions and removals. Entries name items of the pool, -1 a null entry.
enum class Take { FirstOf, At, Middle };
struct Step {
    Take take;
    int value; // an item of the pool (FirstOf), an index (At; below 0: counted from the back); not
               // used for Middle, the index half the length
};
struct Case {
    const char* name;
    std::vector<int> added;
    std::vector<Step> removed;
    std::vector<int> addedAfter; // appended once the removals are done
};

std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i)
        out.push_back(i);
    return out;
}
std::vector<Step> firstOfEach(std::vector<int> items) {
    std::vector<Step> out;
    for (int item : items)
        out.push_back({Take::FirstOf, item});
    return out;
}
std::vector<Step> repeat(Step step, int times) {
    return std::vector<Step>(static_cast<std::size_t>(times), step);
}
std::vector<int> reversed(std::vector<int> items) {
    std::reverse(items.begin(), items.end());
    return items;
}
// Items 0..n-1 each `times` times, one round after another.
std::vector<int> rounds(int n, int times) {
    std::vector<int> out;
    for (int t = 0; t < times; ++t)
        for (int i = 0; i < n; ++i)
            out.push_back(i);
    return out;
}
std::vector<int> withNulls(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(i % 5 == 2 ? -1 : i);
    return out;
}

const std::vector<Case> cases = {
    {"short front middle back", range(0, 5), firstOfEach({0, 2, 4}), {}},
    {"short by index", range(0, 6), {{Take::At, 0}, {Take::At, 2}, {Take::At, -1}, {Take::At, 1}}, {7, 0}},
    {"just past the short list", range(0, 9), firstOfEach({4, 0, 8}), range(9, 12)},
    {"long in link order", range(0, 200), firstOfEach(range(0, 200)), range(0, 3)},
    {"long in reverse order", range(0, 200), firstOfEach(reversed(range(0, 200))), {}},
    {"long from the middle", range(0, 120), repeat({Take::Middle, 0}, 110), range(120, 140)},
    {"long, every other one", range(0, 150),
     firstOfEach({1,  3,  5,  7,  9,  11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41,
                  43, 45, 47, 49, 51, 53, 55, 57, 59, 61, 63, 65, 67, 69, 71, 73, 75, 77, 79, 81}),
     range(150, 160)},
    {"long from the back by index", range(0, 100), repeat({Take::At, -1}, 90), range(0, 20)},
    {"repeated referents, first ones", rounds(7, 6), repeat({Take::FirstOf, 3}, 6), {3, 3}},
    {"repeated referents, later ones by index",
     rounds(5, 8),
     {{Take::At, -1}, {Take::At, 7}, {Take::At, 20}, {Take::At, -3}, {Take::At, 0}},
     {4}},
    {"repeated referents, emptied", rounds(4, 12), firstOfEach(rounds(4, 12)), rounds(4, 2)},
    {"null entries",
     withNulls(60),
     {{Take::At, 2}, {Take::At, 0}, {Take::FirstOf, 3}, {Take::At, 40}},
     {-1, 2}},
    {"null entries, all taken out",
     withNulls(50),
     {{Take::At, 2},
      {Take::At, 5},
      {Take::At, 8},
      {Take::At, 11},
      {Take::At, 14},
      {Take::At, 17},
      {Take::At, 20},
      {Take::At, 23},
      {Take::At, 26},
      {Take::At, 29}},
     {}},
};

class LinkListPatterns : public testing::TestWithParam<Case> {};

TEST_P(LinkListPatterns, MatchAPlainVector) {
    const Case& c = GetParam();
    const std::vector<Handle> pool = makePool(220);
    const auto handle = [&](int item) { return item < 0 ? Handle() : pool[static_cast<std::size_t>(item)]; };
    List list;
    Reference reference;
    const auto add = [&](const std::vector<int>& items) {
        for (int item : items) {
            list.push_back(handle(item));
            reference.push_back(handle(item).counted());
            expectSame(list, reference, pool, "after adding " + std::to_string(item));
        }
    };
    add(c.added);
    for (const Step& step : c.removed) {
        if (step.take == Take::FirstOf) {
            const auto at = std::find(reference.begin(), reference.end(), handle(step.value).counted());
            ASSERT_EQ(list.eraseFirst(handle(step.value)), at != reference.end());
            if (at != reference.end())
                reference.erase(at);
        } else {
            const int size = static_cast<int>(reference.size());
            const int index = step.take == Take::Middle ? size / 2
                              : step.value < 0          ? size + step.value
                                                        : step.value;
            ASSERT_TRUE(list.inRange(index));
            list.eraseAt(index);
            reference.erase(reference.begin() + index);
        }
        expectSame(list, reference, pool, "after taking out " + std::to_string(step.value));
    }
    add(c.addedAfter);
    // Every referent still held counts as many entries as the reference holds.
    for (const Handle& item : pool) {
        const auto held = std::count(reference.begin(), reference.end(), item.counted());
        for (long i = 0; i < held; ++i)
            ASSERT_TRUE(list.eraseFirst(item));
        ASSERT_FALSE(list.eraseFirst(item));
    }
    EXPECT_EQ(list.size(), static_cast<int>(std::count(reference.begin(), reference.end(), nullptr)));
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkListPatterns, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
                             return name;
                         });

// A random mix of additions (repeats and nulls included), removals by referent and by index,
// checked against the reference. Lists grow and shrink in phases, around the length where the
// index is made and the gaps are closed.
struct Mix {
    unsigned seed;
    int steps;
    int phase;         // steps per phase of growing or shrinking
    unsigned added[2]; // of ten, how many steps add while growing and while shrinking
    unsigned below;    // steps below this (of ten) take out by referent, the rest by index
    bool insert;       // additions at a random index, not at the back
    bool spotCheck;    // the size and one random entry checked after every step
    int checkEvery;    // every answer checked every so many steps
};
void runMix(const Mix& mix) {
    const std::vector<Handle> pool = makePool(40);
    List list;
    Reference reference;
    std::mt19937 random(mix.seed);
    for (int step = 0; step < mix.steps; ++step) {
        const unsigned what = random() % 10;
        const bool grow = (step / mix.phase) % 2 == 0;
        if (what < mix.added[grow ? 0 : 1]) {
            const Handle item = random() % 20 == 0 ? Handle() : pool[random() % pool.size()];
            if (mix.insert) {
                const int index = static_cast<int>(random() % (reference.size() + 1));
                list.insertAt(index, item);
                reference.insert(reference.begin() + index, item.counted());
            } else {
                list.push_back(item);
                reference.push_back(item.counted());
            }
        } else if (what < mix.below) {
            const Handle& item = pool[random() % pool.size()];
            const auto at = std::find(reference.begin(), reference.end(), item.counted());
            ASSERT_EQ(list.eraseFirst(item), at != reference.end()) << step;
            if (at != reference.end())
                reference.erase(at);
        } else if (!reference.empty()) {
            const int index = static_cast<int>(random() % reference.size());
            list.eraseAt(index);
            reference.erase(reference.begin() + index);
        }
        if (mix.spotCheck) {
            ASSERT_EQ(list.size(), static_cast<int>(reference.size())) << step;
            if (!reference.empty()) {
                const int index = static_cast<int>(random() % reference.size());
                ASSERT_EQ(list[index].counted(), reference[static_cast<std::size_t>(index)]) << step;
            }
        }
        if (step % mix.checkEvery == 0)
            expectSame(list, reference, pool, "step " + std::to_string(step));
    }
    expectSame(list, reference, pool, "at the end");
}

// Additions at the back.
TEST(LinkList, RandomOperationsMatchAPlainVector) {
    runMix({11, 20000, 2000, {6, 3}, 8, false, true, 97});
}

// Insertions at any index (front, middle, back) into short lists and into long ones with gaps.
TEST(LinkList, InsertionsKeepTheOrderWithAndWithoutGaps) {
    runMix({5, 4000, 500, {5, 2}, 7, true, false, 7});
}

// The list lets go of its referents in order of addition, gaps or not, whether it is destroyed or
// cleared, and a referent goes only with its last entry.
TEST(LinkList, LetsGoInOrderOfAddition) {
    for (const int length : {3, 100}) {
        for (const bool clear : {false, true}) {
            SCOPED_TRACE(std::to_string(length) + (clear ? " cleared" : " destroyed"));
            std::vector<int> gone;
            std::vector<int> expected;
            {
                List list;
                {
                    std::vector<Handle> pool = makePool(length, &gone);
                    for (const Handle& item : pool)
                        list.push_back(item);
                    list.push_back(pool[1]); // a second entry: item 1 goes with it, last
                    // Taking out the first entry of item 0 lets it go at once.
                    list.eraseFirst(pool[0]);
                    expected.push_back(0);
                    // Every third of the rest, leaving gaps in a long list.
                    for (int i = 3; i < length; i += 3)
                        list.eraseFirst(pool[static_cast<std::size_t>(i)]);
                    for (int i = 3; i < length; i += 3)
                        expected.push_back(i);
                    for (int i = 2; i < length; ++i)
                        if (i % 3 != 0)
                            expected.push_back(i);
                    expected.push_back(1);
                }
                if (clear) {
                    list.clear();
                    EXPECT_TRUE(list.empty());
                    EXPECT_EQ(gone, expected);
                }
            }
            EXPECT_EQ(gone, expected);
        }
    }
}

} // namespace
