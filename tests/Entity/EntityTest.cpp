/*
 * Exercises the entity base through parameters and states: activation and its loader, the model
 * object, identifiers, reference lists, parent-child forests, the way to the world, events,
 * lifetime and copying. Adding to a list or forest answers S_OK for a new entry, S_FALSE for one
 * already there and E_FAIL for a refused one, and a ReportCapture shows which refusals are also
 * reported. Ownership is checked by letting handles go, often at the end of an inner scope, and
 * then reading destruction flags, reference counts or the count of live objects.
 */
#include "support/Recording.h"
#include "support/ReportCapture.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <regex>
#include <set>
#include <string>

using namespace zebtq_test;

namespace {

QELSharedHandle<ZEBTQParameter> parameter(const std::u16string& name) {
    return ZEBTQParameter::create(name);
}

// Keeps the order of the list, because the tests compare the order of gathering as well as the
// contents.
std::vector<std::string> names(const QELSharedVector<ZEBTQParameter>& forest) {
    std::vector<std::string> out;
    for (const auto& p : forest)
        out.push_back(p->GetID().str());
    return out;
}

TEST(EntityActivation, LoaderIsToldOnlyOfChanges) {
    auto log = std::make_shared<CallLog>();
    // Declared outside the inner scope, since the loader sets it while the entity is being
    // destroyed at the end of that scope.
    bool destroyed = false;
    {
        auto entity = parameter(u"P");
        auto* loader = new RecordingEntityLoader(log, &destroyed);
        loader->deactivateResult = E_FAIL;
        entity->SetLoader(loader);
        EXPECT_TRUE(entity->IsActive());
        EXPECT_EQ(entity->Activate(), S_OK); // already active: the loader is not told
        EXPECT_TRUE(log->calls.empty());
        EXPECT_EQ(entity->Deactivate(), E_FAIL); // the loader's status, and the flag still changes
        EXPECT_FALSE(entity->IsActive());
        // The loader is still set to answer E_FAIL, so S_OK shows that it was not asked: the
        // entity was already inactive.
        EXPECT_EQ(entity->Deactivate(), S_OK);
        loader->activateResult = S_FALSE;
        EXPECT_EQ(entity->Activate(), S_FALSE);
        EXPECT_TRUE(entity->IsActive());
        // Of the four calls only the two that changed the flag reach the loader: active to
        // inactive, then inactive to active.
        EXPECT_EQ(log->calls, (std::vector<std::string>{"Deactivate", "Activate"}));
        ZEBITQEntityLoader* got = nullptr;
        entity->GetLoader(got);
        EXPECT_EQ(got, loader);
    }
    EXPECT_TRUE(destroyed) << "the entity owns its loader";
}

TEST(EntityActivation, ReplacedLoaderIsNotDeletedAndNoLoaderMeansSuccess) {
    bool firstDestroyed = false;
    auto* first = new RecordingEntityLoader(std::make_shared<CallLog>(), &firstDestroyed);
    {
        auto entity = parameter(u"P");
        EXPECT_EQ(entity->Deactivate(), S_OK);
        EXPECT_EQ(entity->Activate(), S_OK);
        entity->SetLoader(first);
        // Replacing a loader, even by null, hands it back undeleted. Whoever set it must then
        // delete it, as the test does below; only the loader still set when the entity goes is
        // deleted with it.
        entity->SetLoader(nullptr);
    }
    EXPECT_FALSE(firstDestroyed);
    delete first;
}

TEST(EntityModelObject, HoldsExactlyOneReference) {
    ReportCapture reports;
    auto* object = new CountingUnknown; // the test's own reference
    auto* other = new CountingUnknown;
    {
        auto entity = parameter(u"P");
        // Starts as a non-null junk value, so that the null found afterwards must have been
        // written by the failing call.
        ZEBBaseUnknown* got = reinterpret_cast<ZEBBaseUnknown*>(1);
        EXPECT_EQ(entity->GetModelObject(got), E_FAIL);
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(entity->SetModelObject(nullptr), E_FAIL);
        EXPECT_EQ(reports.count(), 1);
        EXPECT_EQ(entity->SetModelObject(object), S_OK);
        // One reference is the test's and one the entity's. Setting the same object again leaves
        // 2, GetModelObject adds one for its caller to make 3, the Release goes back to 2, and
        // setting another object drops the entity's own, leaving 1.
        EXPECT_EQ(object->GetRefCount(), 2u);
        EXPECT_EQ(entity->SetModelObject(object), S_OK); // the same again keeps the count
        EXPECT_EQ(object->GetRefCount(), 2u);
        EXPECT_EQ(entity->GetModelObject(got), S_OK);
        EXPECT_EQ(got, object);
        EXPECT_EQ(object->GetRefCount(), 3u);
        got->Release();
        EXPECT_EQ(entity->SetModelObject(other), S_OK);
        EXPECT_EQ(object->GetRefCount(), 1u);
        // An attribute's copy starts from a new entity part: it takes no model object.
        auto copy = ZEBTQParameter::clone(entity, QELDynamicObject::ShallowCopy);
        ZEBBaseUnknown* none = nullptr;
        EXPECT_EQ(copy->GetModelObject(none), E_FAIL);
        // The test and the source entity hold one reference each; a copy that had taken the model
        // object would make this 3.
        EXPECT_EQ(other->GetRefCount(), 2u);
    }
    // The entity gave up its reference when it was destroyed, so just the test's own is left.
    EXPECT_EQ(other->GetRefCount(), 1u);
    object->Release();
    other->Release();
    EXPECT_EQ(CountingUnknown::liveCount(), 0);
}

TEST(EntityIdentifier, GeneratedOnceAsUuidText) {
    auto a = parameter(u"A");
    auto b = parameter(u"B");
    std::u16string ida, idb, again;
    a->GetIdentifier(ida);
    b->GetIdentifier(idb);
    a->GetIdentifier(again);
    EXPECT_EQ(ida.substr(0, 2), u"id");
    // The prefix "id" has 2 characters and the UUID text 36, that is 32 digits and 4 hyphens.
    EXPECT_EQ(ida.size(), 38u);
    EXPECT_NE(ida, idb);
    EXPECT_EQ(ida, again);
    ReportCapture reports;
    // Once an identifier has been handed out it is fixed, since others may already refer to the
    // entity by it.
    EXPECT_EQ(a->SetIdentifier(u"other"), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    a->GetIdentifier(again);
    EXPECT_EQ(again, ida);
}

// Makes a new entity on each call, because an entity draws its identifier once and then repeats
// it.
std::u16string generatedIdentifier() {
    std::u16string id;
    parameter(u"P")->GetIdentifier(id);
    return id;
}

// "id" and an upper-case version 4 UUID text of the RFC 4122 variant.
bool hasUuidShape(const std::u16string& id) {
    // The 4 that opens the third group is the version, and the 8, 9, A or B that opens the fourth
    // is the variant. The expression is compiled once and kept for later calls.
    static const std::regex shape("id[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    return std::regex_match(std::string(id.begin(), id.end()), shape);
}

// The identifier that a forked child generates, read from a pipe; empty when the child failed.
std::u16string identifierFromChild() {
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::u16string id = generatedIdentifier();
        const auto size = static_cast<ssize_t>(id.size() * sizeof(char16_t));
        const bool written = write(ends[1], id.data(), static_cast<std::size_t>(size)) == size;
        close(ends[1]);
        // _exit ends the child without running the exit handlers and stream flushes it inherited,
        // which could otherwise repeat the parent's buffered test output.
        _exit(written ? 0 : 1);
    }
    // The parent must close its own write end before reading. While any write end is open, read
    // would wait for more data instead of returning 0, and the loop below would never finish.
    close(ends[1]);
    std::u16string id;
    char16_t buffer[64];
    ssize_t got = 0;
    // The byte count from read is turned into char16_t units: 38 characters arrive as 76 bytes.
    // The loop goes on until the end of the data, as one read need not return everything.
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0)
        id.append(buffer, static_cast<std::size_t>(got) / sizeof(char16_t));
    close(ends[0]);
    int status = 0;
    // A failed fork is noticed only here. Until then it is harmless, because with no child holding
    // a write end the read loop ends at once. Otherwise waitpid also clears away the finished
    // child.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return id;
}

// Forked children and the parent after them each draw their own identifiers: a generator whose state
// was copied into the children would give them all the same next identifier.
TEST(EntityIdentifier, ForkedProcessesDrawDifferentIdentifiers) {
    // Drawn before the first fork, so that a generator already in use is what the children
    // inherit. The parent draws nothing between the two forks, so both children start from the
    // same inherited state.
    const std::u16string before = generatedIdentifier();
    const std::u16string first = identifierFromChild();
    const std::u16string second = identifierFromChild();
    const std::u16string after = generatedIdentifier();
    const std::set<std::u16string> distinct{before, first, second, after};
    EXPECT_EQ(distinct.size(), 4u);
    // The shape check also catches a failed child: a single empty text would still count as
    // distinct in the set, but it does not match.
    for (const std::u16string& id : {before, first, second, after})
        EXPECT_TRUE(hasUuidShape(id)) << std::string(id.begin(), id.end());
}

TEST(EntityIdentifier, SetBeforeFirstRequestOnlyOnce) {
    ReportCapture reports;
    auto a = parameter(u"A");
    EXPECT_EQ(a->SetIdentifier(u"first"), S_OK);
    EXPECT_EQ(a->SetIdentifier(u"second"), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    // The junk text shows that GetIdentifier replaces the contents of its argument.
    std::u16string id = u"junk";
    a->GetIdentifier(id);
    EXPECT_EQ(id, u"first");
    // An empty identifier is an identifier too.
    auto b = parameter(u"B");
    EXPECT_EQ(b->SetIdentifier(u""), S_OK);
    b->GetIdentifier(id);
    EXPECT_EQ(id, u"");
    // Being set is tracked apart from the text, so an empty identifier blocks a later one just as
    // "first" did.
    EXPECT_EQ(b->SetIdentifier(u"late"), E_FAIL);
}

TEST(EntityLists, AddGetAndDuplicates) {
    ReportCapture reports;
    auto entity = parameter(u"E");
    auto p = parameter(u"P");
    auto s = ZEBTQState::create(u"S");
    EXPECT_EQ(entity->AddParameter(p), S_OK);
    EXPECT_EQ(entity->AddParameter(p), S_FALSE);
    EXPECT_EQ(entity->AddParameter(nullptr), E_FAIL);
    EXPECT_EQ(entity->AddState(s), S_OK);
    EXPECT_EQ(entity->AddState(s), S_FALSE);
    EXPECT_EQ(entity->AddState(nullptr), E_FAIL);
    EXPECT_EQ(entity->AddAggregatedElement(s), S_OK);
    EXPECT_EQ(entity->AddAggregatedElement(s), S_FALSE);
    EXPECT_EQ(entity->AddAggregatedElement(nullptr), E_FAIL);
    // The three null additions are reported; the three duplicates are not.
    EXPECT_EQ(reports.count(), 3);
    EXPECT_EQ(entity->GetParameterCount(), 1);
    EXPECT_EQ(entity->GetStateCount(), 1);
    EXPECT_EQ(entity->GetAggregatedElementCount(), 1);

    reports.reset();
    // With one entry in each list, only index 0 is valid, so these are the nearest indexes on
    // either side.
    for (int index : {-1, 1}) {
        // The handles start out filled, so finding them null proves that a failed lookup by index
        // clears its output. A failed lookup by name leaves it alone.
        QELSharedHandle<ZEBTQParameter> gotP = p;
        QELSharedHandle<ZEBTQState> gotS = s;
        QELSharedHandle<ZEBTQEntity> gotE = s;
        EXPECT_EQ(entity->GetParameter(index, gotP), E_FAIL);
        EXPECT_EQ(entity->GetState(index, gotS), E_FAIL);
        EXPECT_EQ(entity->GetAggregatedElement(index, gotE), E_FAIL);
        EXPECT_TRUE(gotP.isNull() && gotS.isNull() && gotE.isNull());
    }
    EXPECT_EQ(reports.count(), 0) << "an index out of range is not reported";
    QELSharedHandle<ZEBTQParameter> got;
    EXPECT_EQ(entity->GetParameter(0, got), S_OK);
    EXPECT_EQ(got, p);
}

// P1 (P11 (P111), P12) and P2.
struct Forest {
    QELSharedHandle<ZEBTQParameter> p1 = parameter(u"P1"), p11 = parameter(u"P11"), p111 = parameter(u"P111"),
                                    p12 = parameter(u"P12"), p2 = parameter(u"P2");
    Forest() {
        p1->AddChild(p11);
        p11->AddChild(p111);
        p1->AddChild(p12);
    }
};

TEST(EntityForest, GathersDepthFirstAndAnswersByTheLastRoot) {
    Forest f;
    auto entity = parameter(u"E");
    entity->AddParameter(f.p1);
    entity->AddParameter(f.p2);
    QELSharedVector<ZEBTQParameter> all;
    // The status depends on whether the last root has children, not on whether anything was
    // gathered. P2 has none, so the answer is S_FALSE although five parameters were found; with P1
    // last it is S_OK.
    EXPECT_EQ(entity->GetAllParameters(all), S_FALSE);
    EXPECT_EQ(names(all), (std::vector<std::string>{"P1", "P11", "P111", "P12", "P2"}));

    auto swapped = parameter(u"E2");
    swapped->AddParameter(f.p2);
    swapped->AddParameter(f.p1);
    QELSharedVector<ZEBTQParameter> more = all; // appended to, not cleared
    EXPECT_EQ(swapped->GetAllParameters(more), S_OK);
    // The five copied from the first call stay in front and five more follow, so index 5 is the
    // first of the new ones.
    EXPECT_EQ(more.size(), 10u);
    EXPECT_EQ(names(more)[5], "P2");
    EXPECT_EQ(names(more)[6], "P1");

    QELSharedVector<ZEBTQParameter> none;
    EXPECT_EQ(parameter(u"Empty")->GetAllParameters(none), S_FALSE);
    EXPECT_TRUE(none.empty());
}

TEST(EntityForest, FindsByNameInTheWholeForest) {
    Forest f;
    auto entity = parameter(u"E");
    entity->AddParameter(f.p1);
    ReportCapture reports;
    QELSharedHandle<ZEBTQParameter> found;
    // P111 lies two levels below the only root, so the search has to go past the direct children.
    EXPECT_EQ(entity->GetParameter(ZEBString("P111"), found), S_OK);
    EXPECT_EQ(found, f.p111);
    // Only P1 was added to the entity, so P2 is outside its forest. The handle must keep its old
    // value on failure.
    QELSharedHandle<ZEBTQParameter> untouched = f.p2;
    EXPECT_EQ(entity->GetParameter(ZEBString("P2"), untouched), E_FAIL);
    EXPECT_EQ(untouched, f.p2);
    EXPECT_EQ(reports.count(), 0);

    auto s = ZEBTQState::create(u"S");
    auto s1 = ZEBTQState::create(u"S1");
    s->AddChild(s1);
    entity->AddState(s);
    QELSharedHandle<ZEBTQState> state;
    EXPECT_EQ(entity->GetState(ZEBString("S1"), state), S_OK);
    EXPECT_EQ(state, s1);
}

// Chains as deep as a file can make them, each parameter held only by the one before it (as its
// child, or as an element it aggregates): a parameter forest of a million generations is gathered
// in depth-first order, and letting go of the first parameter destroys the chain, neither taking a
// call level per parameter.
TEST(EntityForest, AMillionDeepChainIsGatheredAndGoesWithoutRecursion) {
    constexpr int Depth = 1'000'000;
    // Taken before the chain is built, so that the final comparison covers each parameter and the
    // temporary entity.
    const std::int64_t live = QELDynamicObject::liveObjectCount();
    for (const bool asChildren : {true, false}) {
        SCOPED_TRACE(asChildren ? "child parameters" : "aggregated elements");
        QELSharedHandle<ZEBTQParameter> first = parameter(u"0");
        QELSharedHandle<ZEBTQParameter> last = first;
        for (int i = 1; i < Depth; ++i) {
            const QELSharedHandle<ZEBTQParameter> next = parameter(i == Depth - 1 ? u"last" : u"P");
            ASSERT_EQ(asChildren ? last->AddChild(next) : last->AddAggregatedElement(next), S_OK);
            last = next;
        }
        // The entity and the gathered list hold handles too, the list one to every parameter. They
        // go at the end of this block, so that afterwards the chain hangs on `first` and `last`
        // alone.
        if (asChildren) {
            auto entity = parameter(u"E");
            entity->AddParameter(first);
            QELSharedVector<ZEBTQParameter> all;
            EXPECT_EQ(entity->GetAllParameters(all), S_OK);
            ASSERT_EQ(all.size(), std::size_t{Depth});
            EXPECT_EQ(all.front(), first);
            EXPECT_EQ(all.back(), last);
        }
        // `last` goes first, so that clearing `first` drops the only outside hold on the chain and
        // sets off the destruction of all of it.
        last = nullptr;
        first = nullptr;
        EXPECT_EQ(QELDynamicObject::liveObjectCount(), live);
    }
}

TEST(AttributeForest, ChildrenOfTheSameKindAndNoCycles) {
    ReportCapture reports;
    Forest f;
    auto s = ZEBTQState::create(u"S");
    EXPECT_EQ(f.p1->AddChild(s), E_FAIL);
    EXPECT_EQ(s->AddChild(f.p1), E_FAIL);
    EXPECT_EQ(reports.count(), 0) << "a child of the other kind is refused without a report";
    EXPECT_EQ(f.p1->AddChild(f.p11), S_FALSE);
    EXPECT_EQ(f.p1->AddChild(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 1);

    // A child that would close a cycle is refused with a report; the forest stays finite.
    reports.reset();
    // P111 is below P1 through P11, so taking P1 as a child would close a loop. A parameter under
    // itself is the shortest such loop.
    EXPECT_EQ(f.p111->AddChild(f.p1), E_FAIL);
    EXPECT_EQ(f.p111->AddChild(f.p111), E_FAIL);
    EXPECT_EQ(reports.count(), 2);
    EXPECT_EQ(f.p111->GetChildrenCount(), 0);
    // A shared child under two parents stays allowed.
    EXPECT_EQ(f.p2->AddChild(f.p11), S_OK);
    QELSharedVector<ZEBTQAttribute> all;
    // S_FALSE comes with two gathered children, P11 and P111, so this status must not be read as
    // an empty result.
    EXPECT_EQ(f.p2->GetAllChildren(all), S_FALSE);
    EXPECT_EQ(all.size(), 2u);
}

// Random additions of children and removals of roots, against a plain reachability walk over the
// links accepted so far: every answer is the one that walk gives. Most additions go to a few
// attributes, so that some gather many parents, and removing a root makes its children forget it.
TEST(AttributeForest, CycleAnswersMatchAPlainWalk) {
    constexpr int Size = 40;
    // The fixed seed gives the same sequence on each run, so the round and step in a failure
    // message can be reached again.
    std::mt19937 random(12345);
    for (int round = 0; round < 4; ++round) {
        std::vector<QELSharedHandle<ZEBTQParameter>> live;
        for (int i = 0; i < Size; ++i)
            live.push_back(parameter(u"P"));
        // The model to compare with: children[i] holds the indexes accepted as children of
        // live[i], and must change only when the real forest does.
        std::vector<std::set<int>> children(Size);
        // Tells whether `to` can be reached from `from` by child links. `seen` lets each index in
        // once, so shared children are not walked twice. An index reaches itself at once, which
        // makes adding a parameter to itself count as a cycle.
        const auto reaches = [&](int from, int to) {
            std::vector<int> pending{from};
            std::set<int> seen{from};
            while (!pending.empty()) {
                const int at = pending.back();
                pending.pop_back();
                if (at == to)
                    return true;
                for (const int child : children[static_cast<std::size_t>(at)])
                    if (seen.insert(child).second)
                        pending.push_back(child);
            }
            return false;
        };
        // Only a parameter without a parent is removed, since then the test's handle is the last
        // one and clearing it really destroys the object. One with a parent would live on through
        // it.
        const auto hasParent = [&](int i) {
            for (const auto& list : children)
                if (list.count(i))
                    return true;
            return false;
        };
        ReportCapture reports;
        for (int step = 0; step < 800; ++step) {
            const int parent = static_cast<int>(random() % Size);
            // About half of the picks are limited to indexes 0 to 3 and the rest range over all
            // 40.
            const int child =
                random() % 2 ? static_cast<int>(random() % 4) : static_cast<int>(random() % Size);
            // Tried on steps 49, 99, 149 and so on. When the chosen parameter is gone or has a
            // parent, the step carries on as an ordinary addition.
            if (step % 50 == 49 && live[static_cast<std::size_t>(parent)] && !hasParent(parent)) {
                live[static_cast<std::size_t>(parent)] = nullptr;
                // The links of a destroyed parent vanish from the model as well; left in, they
                // would still count as parents in hasParent and as paths in reaches.
                children[static_cast<std::size_t>(parent)].clear();
                continue;
            }
            if (!live[static_cast<std::size_t>(parent)] || !live[static_cast<std::size_t>(child)])
                continue;
            auto& listed = children[static_cast<std::size_t>(parent)];
            // The duplicate is asked for first, as an existing link answers S_FALSE. A cycle
            // arises when the child already reaches the parent: with 1 above 2 and 2 above 3,
            // putting 1 under 3 finds the path from 1 to 3 and expects E_FAIL.
            const HRESULT expected = listed.count(child) ? S_FALSE : reaches(child, parent) ? E_FAIL : S_OK;
            ASSERT_EQ(live[static_cast<std::size_t>(parent)]->AddChild(live[static_cast<std::size_t>(child)]),
                      expected)
                << "round " << round << ", step " << step << ": " << parent << " <- " << child;
            if (expected == S_OK)
                listed.insert(child);
        }
    }
}

TEST(EntityWorld, FoundThroughTheBasicWorldsExtension) {
    ReportCapture reports;
    auto entity = parameter(u"E");
    // Starts as true, so that the false found below must have been written by the call.
    bool inWorld = true;
    entity->IsInWorld(inWorld);
    EXPECT_FALSE(inWorld);
    QELSharedHandle<ZEBTQWorld> world;
    EXPECT_EQ(entity->GetWorld(world), E_FAIL);
    EXPECT_EQ(reports.count(), 1);

    auto basic = QELBasicWorld::create(u"BasicWorld");
    // Being a logical child of the basic world is enough for IsInWorld, but GetWorld needs a
    // second step from there to the ZEBTQWorld attached to it, which does not exist yet.
    basic->addLogicalChild(entity);
    entity->IsInWorld(inWorld);
    EXPECT_TRUE(inWorld);
    EXPECT_EQ(entity->GetWorld(world), E_FAIL) << "a basic world without a world extension";
    EXPECT_EQ(reports.count(), 2);

    auto made = ZEBTQWorld::create(basic);
    EXPECT_EQ(entity->GetWorld(world), S_OK);
    EXPECT_EQ(world, made);
    ZEBTQWorld::destroy(made);
    EXPECT_TRUE(made.isNull());
    // destroy() was given `made` and nulled that handle. `world` is a second handle to the same
    // object, so it is detached before it serves as an output again.
    world.detach();
    EXPECT_EQ(entity->GetWorld(world), E_FAIL);
}

struct EventCounter {
    int count = 0;
    void onEvent(const QELSharedConstPointer<QELNotificationAgent>&, const QELEventMask&) { ++count; }
};

TEST(EntityNotification, NotifyUpdatePostsEvent9) {
    auto entity = parameter(u"E");
    // Event 8 is watched as a neighbour of 9, to show that the update does not reach subscribers
    // of another bit.
    EventCounter on9, on8;
    QELEventMask bit9, bit8;
    bit9.set(9);
    bit8.set(8);
    entity->addSubscriber({&on9, &EventCounter::onEvent}, bit9);
    entity->addSubscriber({&on8, &EventCounter::onEvent}, bit8);
    entity->NotifyUpdate();
    EXPECT_EQ(on9.count, 1);
    EXPECT_EQ(on8.count, 0);
}

TEST(EntityLifetime, BuildingAndDestroyingReturnsTheLiveCount) {
    const auto before = QELDynamicObject::liveObjectCount();
    {
        auto basic = QELBasicWorld::create(u"BasicWorld");
        auto world = ZEBTQWorld::create(basic);
        std::vector<QELSharedHandle<ZEBTQParameter>> all;
        for (int i = 0; i < 50; ++i) {
            auto p = parameter(u"P");
            // Each parameter holds the one before it twice, as a listed parameter and as a child,
            // so that destruction has to undo both kinds of link along a chain of 50.
            if (!all.empty()) {
                p->AddParameter(all.back());
                p->AddChild(all.back());
            }
            basic->addLogicalChild(p);
            all.push_back(p);
        }
        // Goes from the oldest on, so each one but the last is still held by its successor when it
        // is destroyed. The loop variable is a reference because destroy() takes the handle
        // itself.
        for (auto& p : all)
            ZEBTQParameter::destroy(p);
        // Destroyed parameters must also have left the child list of the basic world.
        EXPECT_EQ(basic->getLogicalChildCount(), 0);
        // Destroying the world unlinks its global body and axis system, which hold each other.
        ZEBTQWorld::destroy(world);
    }
    EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
}

} // namespace

namespace {

// The object model's duplicate completes the copy constructor's work: the copy has the source's
// name and active flag, but no identifier of the source's, no loader and no list entry.
TEST(EntityCopy, CarriesTheNameAndFlagButNoIdentifierLoaderOrLink) {
    auto source = ZEBTQParameter::create(u"Source");
    auto parameter = ZEBTQParameter::create(u"P");
    source->AddParameter(parameter);
    source->Deactivate();
    source->SetLoader(new RecordingEntityLoader);
    std::u16string sourceId;
    // The source gets its identifier before the copy is made, so that there is one which could
    // wrongly be carried over.
    source->GetIdentifier(sourceId);

    auto copy = ZEBTQParameter::clone(source, QELDynamicObject::DeepCopy);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getEntityName(0, QELBasicEntity::ExternalNameSeparator), u"Source");
    EXPECT_FALSE(copy->IsActive());
    ZEBITQEntityLoader* loader = reinterpret_cast<ZEBITQEntityLoader*>(1);
    copy->GetLoader(loader);
    EXPECT_EQ(loader, nullptr);
    // Even a deep copy takes no entries of the parameter list, neither shared nor duplicated.
    EXPECT_EQ(copy->GetParameterCount(), 0);
    std::u16string copyId;
    // The copy has no identifier yet, so this call generates one of its own.
    copy->GetIdentifier(copyId);
    EXPECT_NE(copyId, sourceId);

    ZEBTQParameter::destroy(copy);
    ZEBTQParameter::destroy(parameter);
    ZEBTQParameter::destroy(source);
}

} // namespace
