// A whole world with modeller geometry and stream-backed shapes, written and loaded in memory.
#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"
#include "support/ModellerSamples.h"
#include "support/PlatformLeakTest.h"
#include "support/ReportCapture.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// Every test of these suites leaves the platform's objects as it found them.
using StreamWorld = PlatformLeakTest;

// Builds a model of chains and stream-backed shapes, writes its world to memory, loads it into a
// second world and compares the two. The comparison is made twice: as dumped trees, which covers
// the format, and as platform objects, which covers what the streams restored. Entities are paired
// by their index in each world, so loading has to keep the order. The loaded entities must be
// adopted into their model so that they are cleaned up with it.
template <class T> std::vector<QELSharedHandle<T>> all(const ZEBTQWorld& world) {
    std::vector<QELSharedHandle<T>> out;
    for (int i = 0; i < world.Count<T>(); ++i) {
        QELSharedHandle<T> entity;
        world.Get<T>(i, entity);
        out.push_back(entity);
    }
    return out;
}

// What loading made goes with the model.
void adopt(Model& model) {
    // One loop for each kind of entity that is collected; a kind without a loop here would not
    // enter the model's list.
    for (const auto& e : all<ZEBTQBody>(*model.world))
        model.entities.push_back(e);
    for (const auto& e : all<ZEBTQGeometry>(*model.world))
        model.entities.push_back(e);
    for (const auto& e : all<ZEBTQShape>(*model.world))
        model.entities.push_back(e);
    for (const auto& e : all<ZEBTQSensor>(*model.world))
        model.entities.push_back(e);
    for (const auto& e : all<ZEBTQVariable>(*model.world))
        model.entities.push_back(e);
    for (const auto& e : all<ZEBTQValue>(*model.world))
        model.entities.push_back(e);
    for (const auto& e : all<ZEBTQAttribute>(*model.world))
        model.entities.push_back(e);
    for (const auto& e : all<ZEBTQSupport>(*model.world))
        model.entities.push_back(e);
}

// Whether the platform object held by two loaded entities of the same place is equal.
void expectEqualObjects(const QELSharedHandle<ZEBTQEntity>& written,
                        const QELSharedHandle<ZEBTQEntity>& loaded) {
    // The std::string makes this a comparison of text and not of two character pointers. A
    // mismatch leaves the function, so the casts below can rely on both entities having the same
    // class.
    ASSERT_EQ(written->getClassName(), std::string(loaded->getClassName()));
    if (written->isInstanceOf(ZEBTQCurve::ClassInfo())) {
        QELSharedHandle<ZEBTQCurve> a(written), b(loaded);
        ASSERT_EQ(a->GetCurveCount(), b->GetCurveCount());
        for (int i = 0; i < a->GetCurveCount(); ++i) {
            ZEBBaseUnknown *x = nullptr, *y = nullptr;
            void *lx = nullptr, *ly = nullptr;
            ZEBTQCurveOrientation::Enum ox{}, oy{};
            a->GetCurve(i, x, ox, lx);
            b->GetCurve(i, y, oy, ly);
            EXPECT_EQ(ox, oy);
            // The curves are handed out as base interfaces, so they are cast to the type that
            // offers IsEqual.
            EXPECT_TRUE(ZEBSysDynamicCast<ZEBIPLXObject>(x)->IsEqual(*ZEBSysDynamicCast<ZEBIPLXObject>(y)));
        }
    } else if (written->isInstanceOf(ZEBTQCurve2D::ClassInfo())) {
        // Curves of this kind do not come back: the written entity holds one and the loaded entity
        // none. Geometry that matches no branch is compared by class name alone.
        EXPECT_EQ(QELSharedHandle<ZEBTQCurve2D>(written)->GetCurveCount(), 1);
        EXPECT_EQ(QELSharedHandle<ZEBTQCurve2D>(loaded)->GetCurveCount(), 0);
    } else if (written->isInstanceOf(ZEBTQSurface::ClassInfo())) {
        ZEBBaseUnknown *x = nullptr, *y = nullptr;
        QELSharedHandle<ZEBTQSurface>(written)->GetSurface(x);
        QELSharedHandle<ZEBTQSurface>(loaded)->GetSurface(y);
        EXPECT_TRUE(ZEBSysDynamicCast<ZEBIPLXObject>(x)->IsEqual(*ZEBSysDynamicCast<ZEBIPLXObject>(y)));
    } else if (written->isInstanceOf(ZEBTQ3DRep::ClassInfo())) {
        EXPECT_TRUE(QELSharedHandle<ZEBTQ3DRep>(written)->Get3DRep()->IsEqual(
            *QELSharedHandle<ZEBTQ3DRep>(loaded)->Get3DRep()));
    } else if (written->isInstanceOf(ZEBTQShapeBody::ClassInfo())) {
        EXPECT_TRUE(QELSharedHandle<ZEBTQShapeBody>(written)->GetBody()->IsEqual(
            *QELSharedHandle<ZEBTQShapeBody>(loaded)->GetBody()));
    }
}

TEST_F(StreamWorld, AWholeModelComesBackWithEqualObjects) {
    {
        // The block ends both models before the fixture compares its counts.
        Model model;
        buildChain(model, 3);
        buildPlanarChain(model, 2);
        addStreamBacked(model);
        // Has to come before writing, because the references in the tree are resolved through
        // these identifiers on loading.
        model.numberIdentifiers();
        MemoryWriter root;
        ASSERT_EQ(model.world->Serialize(&root), S_OK);
        const auto reader = copyTree(root);

        Model loaded;
        ReportCapture reports;
        ASSERT_EQ(loaded.world->Deserialize(reader.get()), S_OK);
        EXPECT_EQ(reports.count(), 0);
        // Done before the remaining checks, since a failing ASSERT returns at once and the loaded
        // entities would then not belong to the model.
        adopt(loaded);
        MemoryWriter again;
        loaded.world->Serialize(&again);
        EXPECT_EQ(firstDifference(dump(root), dump(again)), "");

        const auto geometries = all<ZEBTQGeometry>(*model.world);
        const auto loadedGeometries = all<ZEBTQGeometry>(*loaded.world);
        ASSERT_EQ(geometries.size(), loadedGeometries.size());
        for (std::size_t i = 0; i < geometries.size(); ++i)
            expectEqualObjects(geometries[i], loadedGeometries[i]);
        const auto shapes = all<ZEBTQShape>(*model.world);
        const auto loadedShapes = all<ZEBTQShape>(*loaded.world);
        // A fixed number beside the size comparison, so that losing shapes in both worlds alike is
        // noticed. It depends on the builder calls above and changes with them.
        ASSERT_EQ(shapes.size(), 5u);
        ASSERT_EQ(shapes.size(), loadedShapes.size());
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            expectEqualObjects(shapes[i], loadedShapes[i]);
            // The link between shape and body is restored as well, not just the object in the
            // stream.
            EXPECT_EQ(loadedShapes[i]->GetLinkedBodyCount(), 1);
        }
    }
    // Both worlds gone: every object, factory, limits block and representation with them.
}

} // namespace
