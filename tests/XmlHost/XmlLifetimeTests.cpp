// Files whose links point back at their own entities (fuzz/regressions): loaded into a world, written
// back, then every entity and the world destroyed, as the fuzz target does. Nothing may stay alive.
#include "support/ReportCapture.h"

#include <XmlHost/XmlReaderNode.h>
#include <XmlHost/XmlWriterNode.h>
#include <ZEBTQEntities/ZEBTQEntities.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs one test over a table of regression files, each paired with a check on the links its load
// must produce. For each file the test notes the number of live objects, loads and writes a world
// in an inner scope, destroys the entities and then the world, and compares the number after that
// scope has closed. Handles of several entity types are first gathered into one list of base
// handles, so the destroying loop does not depend on indices into a world that is being emptied.
template <class T> void collect(const ZEBTQWorld& world, std::vector<QELSharedHandle<ZEBTQEntity>>& out) {
    for (int i = 0; i < world.Count<T>(); ++i) {
        QELSharedHandle<T> entity;
        world.Get<T>(i, entity);
        out.push_back(entity);
    }
}

struct LoopFile {
    const char* file;
    // What the load must have linked, so that the file still holds the loop it is named after.
    bool (*linked)(const ZEBTQWorld& world);
};

// Gives back an empty handle when the world has no such support or GetTarget sets nothing; the
// result code is not looked at, so callers judge by the handle alone.
QELSharedHandle<ZEBTQEntity> target(const ZEBTQWorld& world, int support) {
    QELSharedHandle<ZEBTQSupport> s;
    QELSharedHandle<ZEBTQEntity> t;
    world.Get<ZEBTQSupport>(support, s);
    if (s)
        s->GetTarget(t);
    return t;
}

const LoopFile loopFiles[] = {
    {"constant-aggregates-itself.xml",
     [](const ZEBTQWorld& w) {
         QELSharedHandle<ZEBTQValue> c;
         QELSharedHandle<ZEBTQEntity> e;
         w.Get<ZEBTQValue>(0, c);
         return c && SUCCEEDED(c->GetAggregatedElement(0, e)) && e == c;
     }},
    {"parameter-lists-itself.xml",
     [](const ZEBTQWorld& w) {
         QELSharedHandle<ZEBTQAttribute> p;
         QELSharedHandle<ZEBTQParameter> listed;
         w.Get<ZEBTQAttribute>(0, p);
         return p && SUCCEEDED(p->GetParameter(0, listed)) && listed == p;
     }},
    {"support-targets-itself.xml",
     [](const ZEBTQWorld& w) {
         QELSharedHandle<ZEBTQSupport> s;
         w.Get<ZEBTQSupport>(0, s);
         // The test of s comes first so that a file that loaded no support cannot pass by
         // comparing two empty handles.
         return s && target(w, 0) == s;
     }},
    {"supports-target-each-other.xml",
     [](const ZEBTQWorld& w) {
         QELSharedHandle<ZEBTQSupport> a, b;
         w.Get<ZEBTQSupport>(0, a);
         w.Get<ZEBTQSupport>(1, b);
         // Each support is checked against the other's index: 0 must target b and 1 must target a,
         // so one link alone is not enough.
         return a && b && target(w, 0) == b && target(w, 1) == a;
     }},
    {"support-and-parameter-hold-each-other.xml",
     [](const ZEBTQWorld& w) {
         QELSharedHandle<ZEBTQAttribute> a;
         QELSharedHandle<ZEBTQSupport> s;
         w.Get<ZEBTQAttribute>(0, a);
         const QELSharedHandle<ZEBTQParameter> p(a);
         return p && SUCCEEDED(p->GetSupport(0, s)) && target(w, 0) == p;
     }},
};

TEST(XmlLifetimes, FilesWhoseLinksLoopBackLoadAndUnloadWithoutALeak) {
    for (const LoopFile& loop : loopFiles) {
        SCOPED_TRACE(loop.file);
        // Taken before the reader exists, so objects already alive in the process do not count as
        // leaks.
        const auto before = QELDynamicObject::liveObjectCount();
        {
            zebtq_xml::XmlReaderNode reader;
            ASSERT_EQ(reader.Load(ZEBFromUTF8(std::string(ZEBTQ_REGRESSIONS_DIR) + "/" + loop.file)), S_OK)
                << reader.lastError();
            auto basicWorld = QELBasicWorld::create(u"BasicWorld");
            auto world = ZEBTQWorld::create(basicWorld);
            zebtq_test::ReportCapture reports; // the files leave out what the loops do not need
            ASSERT_EQ(world->Deserialize(&reader), S_OK);
            // An EXPECT, unlike the ASSERTs above, lets the teardown below still run when the loop
            // is missing.
            EXPECT_TRUE(loop.linked(*world));
            zebtq_xml::XmlWriterNode root;
            world->Serialize(&root);
            std::string document;
            EXPECT_EQ(root.WriteToMemory(document), S_OK);

            // Only the types collected here are destroyed one by one; a new file with another
            // entity type needs its own collect call.
            std::vector<QELSharedHandle<ZEBTQEntity>> entities;
            collect<ZEBTQValue>(*world, entities);
            collect<ZEBTQAttribute>(*world, entities);
            collect<ZEBTQSupport>(*world, entities);
            collect<ZEBTQBody>(*world, entities);
            for (auto& entity : entities)
                ZEBTQEntity::destroy(entity);
            ZEBTQWorld::destroy(world);
        }
        // Must stay outside the scope, since the handles in the list would otherwise still hold
        // their objects.
        EXPECT_EQ(QELDynamicObject::liveObjectCount(), before);
    }
}

} // namespace
