/*
 * Exercises counted handles, run-time class checks, the shared vector, event subscription and
 * object extensions, using small classes defined on the spot. Shape counts its live instances, and
 * a test compares that count before and after a scope to see that the handles released what they
 * held. Circle and Square are siblings under Shape, which gives the conversion and class tests
 * both a matching and a mismatched target. Listener logs what an agent delivers, while Remover
 * changes the subscriptions in the middle of a delivery. Host and Plugin cover both ends of an
 * extension's link, whichever of the two goes first.
 */
#include "ObjectModel/QELExtension.h"
#include "ObjectModel/QELNotificationAgent.h"
#include "ObjectModel/QELSharedHandle.h"

#include <gtest/gtest.h>

namespace {

// Small classes of the object model's own, so that these tests depend on nothing else.
class Shape : public QELSharedObject {
    QEL_DECLARE_PLATFORM_CLASS(Shape)
public:
    // Creating a Circle or Square also runs Shape's constructor, so one counter covers the whole
    // family. It lives as long as the process, so a test has to compare with an earlier reading,
    // not with zero.
    static int& alive() {
        static int n = 0;
        return n;
    }
    Shape() { ++alive(); }
    ~Shape() override { --alive(); }
};
class Circle : public Shape {
    QEL_DECLARE_PLATFORM_CLASS(Circle)
};
class Square : public Shape {
    QEL_DECLARE_PLATFORM_CLASS(Square)
};
// The second argument names the parent, which is the link isDerivedFrom climbs. Each identifier
// must differ, because extensions are looked up by ClassID_.
QEL_DEFINE_PLATFORM_CLASS(Shape, QELSharedObject, "11111111-0000-0000-0000-000000000001")
QEL_DEFINE_PLATFORM_CLASS(Circle, Shape, "11111111-0000-0000-0000-000000000002")
QEL_DEFINE_PLATFORM_CLASS(Square, Shape, "11111111-0000-0000-0000-000000000003")

// A class holding a handle to a class that is only declared here.
class Incomplete;
struct Holder {
    QELSharedHandle<Incomplete> handle;
};

TEST(SharedHandle, CountsReferencesAndDeletesWithTheLast) {
    const int before = Shape::alive();
    {
        QELSharedHandle<Circle> a(new Circle);
        EXPECT_EQ(a->getRefCount(), 1);
        QELSharedHandle<Circle> b = a;
        // A copy with a second argument still takes one reference: a, b and c make 3.
        QELSharedHandle<Circle> c(a, 2);
        EXPECT_EQ(a->getRefCount(), 3);
        b.detach();
        EXPECT_TRUE(b.isNull());
        EXPECT_EQ(a->getRefCount(), 2);
        // A handle made from the object itself shares the count.
        QELSharedHandle<Circle> fromThis(a.get());
        // Now a, c and fromThis hold the circle. Had the raw pointer started a count of its own,
        // the circle would be deleted twice at the closing brace.
        EXPECT_EQ(a->getRefCount(), 3);
        EXPECT_EQ(fromThis, a);
    }
    EXPECT_EQ(Shape::alive(), before);
    Holder holder; // compiles and destroys with an incomplete referent class
    EXPECT_TRUE(holder.handle.isNull());
}

TEST(SharedHandle, ConversionChecksTheReferentClass) {
    QELSharedHandle<Shape> shape(new Circle);
    QELSharedHandle<Circle> circle = shape;
    EXPECT_EQ(circle, shape);
    try {
        // This compiles because Square derives from Shape; the mismatch shows up at run time,
        // since the object was created as a Circle. FAIL() is reached if nothing is thrown.
        QELSharedHandle<Square> square = shape;
        FAIL() << "a circle converted to a square";
    } catch (const QELEInvalidCast& error) {
        EXPECT_STREQ(error.what(), "The source and target handles have incompatible referent types");
    }
    QELSharedHandle<Shape> none;
    // With no object there is no class to compare, so a null handle converts to null instead of
    // throwing.
    QELSharedHandle<Square> stillNone = none;
    EXPECT_TRUE(stillNone.isNull());
    // Up-conversion needs no check.
    QELSharedHandle<QELSharedObject> base = circle;
    // The holders are shape, circle and base. A reference leaked by the failed conversion to
    // Square would make this 4.
    EXPECT_EQ(base->getRefCount(), 3);
}

TEST(ClassInfo, WalksTheParentChain) {
    Circle circle;
    EXPECT_TRUE(circle.isDerivedFrom(Circle::ClassInfo_));
    EXPECT_TRUE(circle.isDerivedFrom(Shape::ClassInfo_));
    EXPECT_TRUE(circle.isDerivedFrom(QELCountedObject::ClassInfo_));
    EXPECT_TRUE(circle.isDerivedFrom(QELDynamicObject::ClassInfo_));
    EXPECT_FALSE(circle.isDerivedFrom(Square::ClassInfo_));
    // isInstanceOf wants the exact class, so a Circle is derived from Shape but is not an instance
    // of it.
    EXPECT_TRUE(circle.isInstanceOf(Circle::ClassInfo_));
    EXPECT_FALSE(circle.isInstanceOf(Shape::ClassInfo_));
    EXPECT_STREQ(circle.getClassName(), "Circle");
    EXPECT_NE(Circle::ClassID_, Square::ClassID_);
    EXPECT_EQ(QELUUID("11111111-0000-0000-0000-000000000002"), Circle::ClassID_);
}

TEST(SharedVector, GrowsInStepsOf32) {
    QELSharedVector<Shape> v;
    // Growth happens when an addition needs more than the capacity.
    const std::pair<int, std::size_t> steps[] = {{1, 32}, {32, 32}, {33, 64}, {64, 64}, {65, 96}};
    int size = 0;
    for (const auto& [target, capacity] : steps) {
        while (size < target) {
            v.push_back(QELSharedHandle<Shape>(new Circle));
            ++size;
        }
        EXPECT_EQ(v.capacity(), capacity) << "at size " << target;
    }
    // A vector that needs 32 elements at once gets room for 64.
    QELSharedVector<Shape> w;
    // The 32 single additions above stay at capacity 32, but one request for 32 goes a step
    // further: (32 / 32 + 1) * 32 = 64.
    w.resize(32);
    EXPECT_EQ(w.capacity(), 64u);
}

struct Listener {
    std::vector<std::string> heard;
    std::string tag;
    void onEvent(const QELSharedConstPointer<QELNotificationAgent>& source, const QELEventMask& events) {
        // The mask is logged as a number: bit 9 gives 512 and bit 3 gives 8. A null source would
        // append "?", so the expected strings also prove that a source was passed.
        heard.push_back(tag + ":" + std::to_string(events.to_ullong()) + (source ? "" : "?"));
    }
    void other(const QELSharedConstPointer<QELNotificationAgent>&, const QELEventMask&) {}
};

class Agent : public QELNotificationAgent {};

TEST(NotificationAgent, DeliversInSubscriptionOrderByMask) {
    QELSharedHandle<Agent> agent(new Agent);
    Listener a{{}, "a"}, b{{}, "b"};
    QELEventMask only9, only3;
    only9.set(9);
    only3.set(3);
    agent->addSubscriber({&b, &Listener::onEvent}, only9);
    agent->addSubscriber({&a, &Listener::onEvent}, only9 | only3, 0); // put first
    agent->postEvent(9);
    agent->postEvent(3);
    // Bit 5 is in neither mask, so this event must leave both logs unchanged.
    agent->postEvent(5);
    EXPECT_EQ(a.heard, (std::vector<std::string>{"a:512", "a:8"}));
    EXPECT_EQ(b.heard, (std::vector<std::string>{"b:512"}));

    // Equal functors: same object, same member.
    EXPECT_THROW(agent->addSubscriber({&a, &Listener::onEvent}, only9), QELEAlreadyRegistered);
    // The same object with another member counts as a separate subscription, and it survives the
    // removal of onEvent below.
    EXPECT_NO_THROW(agent->addSubscriber({&a, &Listener::other}, only9));
    EXPECT_TRUE(agent->removeSubscriber({&a, &Listener::onEvent}));
    EXPECT_FALSE(agent->removeSubscriber({&a, &Listener::onEvent}));
    agent->postEvent(9);
    // Still the two entries from before: this event reached a through other, which logs nothing.
    EXPECT_EQ(a.heard.size(), 2u);
    EXPECT_EQ(b.heard.size(), 2u);
}

// A subscriber that unsubscribes a later one while it is called: delivery walks a snapshot.
struct Remover {
    QELNotificationAgent* agent;
    Listener* victim;
    void onEvent(const QELSharedConstPointer<QELNotificationAgent>&, const QELEventMask&) {
        // On the second event the victim is already gone; removeSubscriber then returns false,
        // which is ignored here.
        agent->removeSubscriber({victim, &Listener::onEvent});
    }
};

TEST(NotificationAgent, DeliveryUsesASnapshot) {
    QELSharedHandle<Agent> agent(new Agent);
    Listener victim{{}, "v"};
    Remover remover{agent.get(), &victim};
    QELEventMask mask;
    mask.set(9);
    // The remover must subscribe first. If the victim came earlier, it would be called before its
    // removal and the test would prove nothing about the snapshot.
    agent->addSubscriber({&remover, &Remover::onEvent}, mask);
    agent->addSubscriber({&victim, &Listener::onEvent}, mask);
    agent->postEvent(9);
    EXPECT_EQ(victim.heard.size(), 1u);
    agent->postEvent(9);
    EXPECT_EQ(victim.heard.size(), 1u);
}

class Host : public QELExtendibleObject {};
class Plugin : public QELExtensionObject {
    QEL_DECLARE_PLATFORM_CLASS(Plugin)
public:
    static int& alive() {
        static int n = 0;
        return n;
    }
    Plugin() { ++alive(); }
    ~Plugin() override { --alive(); }
    void orphan() { orphanObject(); }
};
QEL_DEFINE_PLATFORM_CLASS(Plugin, QELExtensionObject, "11111111-0000-0000-0000-000000000010")

TEST(Extension, IsFoundByClassIdentifierAndOwnedByItsExtendible) {
    const int before = Plugin::alive();
    QELSharedHandle<Host> host(new Host);
    {
        QELSharedHandle<Plugin> plugin(new Plugin);
        plugin->bindExtension(host);
        EXPECT_EQ(plugin->getExtendible(), host);
    }
    // The host keeps the extension alive.
    ASSERT_TRUE(host->hasExtension(Plugin::ClassID_));
    EXPECT_FALSE(host->hasExtension(Circle::ClassID_));
    // This reference keeps the first plugin alive after it is replaced, so its cleared link can
    // still be examined.
    QELSharedHandle<Plugin> found = host->getExtension(Plugin::ClassID_);
    ASSERT_TRUE(found);
    // A second extension of the same class replaces the first.
    QELSharedHandle<Plugin> second(new Plugin);
    second->bindExtension(host);
    EXPECT_EQ(host->getExtension(Plugin::ClassID_), second);
    EXPECT_TRUE(found->getExtendible().isNull());
    // Orphaning an extension unbinds it.
    second->orphan();
    EXPECT_FALSE(host->hasExtension(Plugin::ClassID_));
    EXPECT_TRUE(second->isOrphaned());
    // The host is still in scope here, so a count back at its old value shows that it kept neither
    // plugin.
    found.detach();
    second.detach();
    EXPECT_EQ(Plugin::alive(), before);
}

TEST(Extension, OutlivesItsExtendibleSafely) {
    QELSharedHandle<Plugin> plugin(new Plugin);
    {
        QELSharedHandle<Host> host(new Host);
        plugin->bindExtension(host);
    }
    EXPECT_TRUE(plugin->getExtendible().isNull());
    // Binding to nothing when bound to nothing is harmless, even for an object no handle holds.
    plugin->bindExtension(nullptr);
    auto* loose = new Plugin;
    // If the call wrapped the object in a temporary handle, releasing that handle would delete it,
    // and the delete below would be a second one.
    loose->bindExtension(nullptr);
    delete loose;
}

} // namespace
