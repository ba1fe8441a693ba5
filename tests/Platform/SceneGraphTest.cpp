/*
 * Checks that scene graphs survive writing and reading, that damaged blocks are refused or read
 * without leaks, and that bags keep a strict tree. The tests build a graph, write it to a byte
 * buffer through a shared helper, read it back and compare. Graphs are freed by calling Destroy on
 * the root, which takes the children along. LiveCount, read at the start and end of a test, shows
 * whether a representation was left behind.
 */
#include "SceneGraph/ZEB3DRep.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bag holding a leaf and a bag that holds another leaf.
ZEB3DBagRep* sampleGraph() {
    ZEB3DBagRep* root = ZEB3DBagRep::CreateRep();
    root->AddChild(new ZEB3DRep("wheel", {0, 1, 2, 3.5f, -0.0f, 1e30f}));
    auto* inner = new ZEB3DBagRep("axle");
    // An empty name and an empty coordinate list make the reader and writer handle zero lengths.
    inner->AddChild(new ZEB3DRep("", {}));
    root->AddChild(inner);
    return root;
}

std::vector<unsigned char> written(const ZEB3DRep* rep, bool structureOnly = false) {
    std::vector<unsigned char> buffer;
    // EXPECT is needed here: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a vector.
    EXPECT_EQ(structureOnly ? ZEBWriteSceneGraph(rep, buffer, ZEBSettingVbfExchange)
                            : ZEBWriteVbf(rep, buffer, ZEBSettingVbfExchange, nullptr, 0),
              S_OK);
    return buffer;
}

TEST(SceneGraph, WrittenGraphsReadBackEqual) {
    const long before = ZEB3DRep::LiveCount();
    {
        ZEB3DBagRep* graph = sampleGraph();
        // The root, the wheel, the axle bag and its unnamed leaf make 4.
        EXPECT_EQ(ZEB3DRep::LiveCount(), before + 4);
        const std::vector<unsigned char> bytes = written(graph);
        ZEBSettingVbf setting{};
        // Starts at a value the header is not expected to hold, so the 0 checked below must have
        // come from the read.
        int content = -1;
        ASSERT_EQ(ZEBReadVbfHeader(bytes.data(), static_cast<int>(bytes.size()), setting, content), S_OK);
        EXPECT_EQ(setting, 71);
        EXPECT_EQ(content, 0);
        ZEB3DRep* back = ZEBReadVbf(bytes.data(), static_cast<int>(bytes.size()));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsEqual(*graph));
        EXPECT_TRUE(back->IsBag());
        back->Destroy();

        // The scene graph alone keeps the structure, not the coordinates.
        const std::vector<unsigned char> structure = written(graph, true);
        ZEBReadVbfHeader(structure.data(), static_cast<int>(structure.size()), setting, content);
        EXPECT_EQ(content, 1);
        back = ZEBReadVbf(structure.data(), static_cast<int>(structure.size()));
        ASSERT_NE(back, nullptr);
        // The wheel's six coordinates are gone, so the graphs differ although the root still has
        // both children.
        EXPECT_FALSE(back->IsEqual(*graph));
        EXPECT_EQ(static_cast<ZEB3DBagRep*>(back)->GetChildCount(), 2);
        back->Destroy();

        // A leaf alone.
        auto* leaf = new ZEB3DRep("pin", {1, 2, 3});
        const std::vector<unsigned char> one = written(leaf);
        back = ZEBReadVbf(one.data(), static_cast<int>(one.size()));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsEqual(*leaf));
        EXPECT_FALSE(back->IsEqual(*graph));
        back->Destroy();
        leaf->Destroy();
        graph->Destroy();
    }
    EXPECT_EQ(ZEB3DRep::LiveCount(), before);
    // Starts with one byte, so the check for emptiness proves that a failed write clears the
    // buffer.
    std::vector<unsigned char> buffer{1};
    EXPECT_EQ(ZEBWriteVbf(nullptr, buffer, ZEBSettingVbfExchange, nullptr, 0), E_FAIL);
    EXPECT_TRUE(buffer.empty());
}

TEST(SceneGraph, UntrustedBytesNeverReadPastTheBlock) {
    const long before = ZEB3DRep::LiveCount();
    ZEB3DBagRep* graph = sampleGraph();
    const std::vector<unsigned char> bytes = written(graph);
    graph->Destroy();
    // Tries every shorter length from 0 up; no prefix may pass for a complete graph.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_EQ(ZEBReadVbf(bytes.data(), static_cast<int>(size)), nullptr) << size;
    std::vector<unsigned char> longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(ZEBReadVbf(longer.data(), static_cast<int>(longer.size())), nullptr);
    EXPECT_EQ(ZEBReadVbf(nullptr, 10), nullptr);
    EXPECT_EQ(ZEBReadVbf(bytes.data(), -1), nullptr);
    // Some changed blocks remain readable, for instance when the new value equals the old one, so
    // the result itself is not checked. What is read must be destroyed, or the final count would
    // be off.
    for (std::size_t at = 0; at < bytes.size(); ++at)
        for (unsigned char value : {0x00, 0x01, 0x02, 0x7F, 0xFF}) {
            std::vector<unsigned char> changed = bytes;
            changed[at] = value;
            if (ZEB3DRep* rep = ZEBReadVbf(changed.data(), static_cast<int>(changed.size())))
                rep->Destroy();
        }
    // This also covers refused blocks: nodes built before a read failed must have been freed.
    EXPECT_EQ(ZEB3DRep::LiveCount(), before);
}

TEST(SceneGraph, BagsHoldEachRepresentationOnce) {
    const long before = ZEB3DRep::LiveCount();
    ZEB3DBagRep* bag = ZEB3DBagRep::CreateRep();
    ZEB3DBagRep* other = ZEB3DBagRep::CreateRep();
    auto* rep = new ZEB3DRep("r");
    EXPECT_EQ(bag->AddChild(nullptr), E_FAIL);
    EXPECT_EQ(bag->AddChild(bag), E_FAIL);
    EXPECT_EQ(bag->AddChild(rep), S_OK);
    EXPECT_EQ(bag->AddChild(rep), E_FAIL);
    // A representation that already has a parent is refused, not moved.
    EXPECT_EQ(other->AddChild(rep), E_FAIL);
    EXPECT_EQ(bag->GetChildCount(), 1);
    EXPECT_EQ(rep->GetParent(), bag);
    EXPECT_EQ(other->AddChild(bag), S_OK);
    EXPECT_EQ(bag->AddChild(other), E_FAIL); // no cycle
    // The leaf lies below other but is not its direct child, so nothing is removed and the answer
    // is S_FALSE, not an error.
    EXPECT_EQ(other->RemoveChild(rep), S_FALSE);
    // Destroying a child takes it out of its bag.
    rep->Destroy();
    EXPECT_EQ(bag->GetChildCount(), 0);
    EXPECT_EQ(bag->GetChild(0), nullptr);
    // The bag is a child of other by now and goes with it; destroying it separately would free it
    // twice.
    other->Destroy();
    EXPECT_EQ(ZEB3DRep::LiveCount(), before);
}

TEST(SceneGraph, DeepGraphsTakeNoCallLevelPerBag) {
    const long before = ZEB3DRep::LiveCount();
    // Built from the deepest bag up, each bag put into a new one.
    ZEB3DBagRep* root = ZEB3DBagRep::CreateRep();
    // Gives a chain of 1000001 bags. Writing, reading, comparing or destroying it with one call
    // level per bag would risk running out of stack.
    for (int i = 0; i < 1000000; ++i) {
        ZEB3DBagRep* next = ZEB3DBagRep::CreateRep();
        ASSERT_EQ(next->AddChild(root), S_OK);
        root = next;
    }
    const std::vector<unsigned char> bytes = written(root);
    ZEB3DRep* back = ZEBReadVbf(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEqual(*root));
    back->Destroy();
    root->Destroy();
    EXPECT_EQ(ZEB3DRep::LiveCount(), before);
}

} // namespace
