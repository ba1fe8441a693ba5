// What a serialization tree costs on the heap. This program replaces the global allocation
// functions to count the blocks and bytes in use (through malloc, so the sanitizers still see every
// block): a tree of n nodes holds about n blocks (its nodes) and a few for its store, and stays
// under 100 bytes per node on both sides.
#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

namespace {

long blocksInUse = 0;
long bytesInUse = 0;

void* allocate(std::size_t size) {
    void* memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    ++blocksInUse;
    bytesInUse += static_cast<long>(malloc_usable_size(memory));
    return memory;
}

void release(void* memory) {
    if (!memory)
        return;
    --blocksInUse;
    bytesInUse -= static_cast<long>(malloc_usable_size(memory));
    std::free(memory);
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    release(memory);
}
void operator delete[](void* memory) noexcept {
    release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    release(memory);
}

namespace {

struct InUse {
    long blocks = blocksInUse;
    long bytes = bytesInUse;
};

std::size_t countNodes(const zebtq_test::MemoryWriter& root) {
    std::size_t count = 0;
    std::vector<const zebtq_test::MemoryWriter*> pending{&root};
    while (!pending.empty()) {
        const zebtq_test::MemoryWriter* node = pending.back();
        pending.pop_back();
        ++count;
        for (std::size_t i = 0; i < node->childCount(); ++i)
            pending.push_back(node->child(i));
    }
    return count;
}

TEST(TreeMemory, AModelTreeHoldsAboutOneBlockAndUnder100BytesPerNode) {
    zebtq_test::Model model;
    zebtq_test::buildChain(model, 2000);
    model.numberIdentifiers();
    {
        // The first writing may leave what entities make once (texts they keep).
        zebtq_test::MemoryWriter warmUp;
        model.world->Serialize(&warmUp);
    }
    const InUse before;
    auto writer = std::make_unique<zebtq_test::MemoryWriter>();
    ASSERT_EQ(model.world->Serialize(writer.get()), S_OK);
    const InUse written;
    const auto nodes = static_cast<double>(countNodes(*writer));
    ASSERT_GT(nodes, 2000 * 50.0);
    const double writerBlocks = static_cast<double>(written.blocks - before.blocks) / nodes;
    const double writerBytes = static_cast<double>(written.bytes - before.bytes) / nodes;
    EXPECT_LT(writerBlocks, 1.01);
    EXPECT_LT(writerBytes, 100.0);

    const std::unique_ptr<zebtq_test::MemoryReader> reader = zebtq_test::copyTree(*writer);
    const InUse copied;
    const double readerBlocks = static_cast<double>(copied.blocks - written.blocks) / nodes;
    const double readerBytes = static_cast<double>(copied.bytes - written.bytes) / nodes;
    EXPECT_LT(readerBlocks, 1.01);
    EXPECT_LT(readerBytes, 100.0);

    writer.reset();
    const InUse freed;
    EXPECT_EQ(freed.blocks, copied.blocks - (written.blocks - before.blocks))
        << "the writer tree is all gone";
    EXPECT_EQ(freed.bytes, copied.bytes - (written.bytes - before.bytes));
    std::printf("per node: writer %.3f blocks %.1f bytes, reader %.3f blocks %.1f bytes\n", writerBlocks,
                writerBytes, readerBlocks, readerBytes);
}

// A reader tree built bottom-up, every node complete before it joins its parent, ends as lean as
// one built top-down: the stores of the parts are freed as they join.
TEST(TreeMemory, ABottomUpReaderTreeKeepsNoStoreOfItsParts) {
    const auto build = [](bool bottomUp) {
        auto root = std::make_unique<zebtq_test::MemoryReader>();
        for (int i = 0; i < 3000; ++i) {
            auto* body = new zebtq_test::MemoryReader;
            if (!bottomUp)
                root->addChild(u"Body", body);
            body->setName(u"Body");
            body->addAttribute(u"id", u"identifier");
            for (const char16_t* name : {u"Vx", u"Vy", u"Vz"}) {
                auto* leaf = new zebtq_test::MemoryReader;
                leaf->setName(name);
                leaf->setValue(0.5 * i);
                body->addChild(name, leaf);
            }
            if (bottomUp)
                root->addChild(u"Body", body);
        }
        return root;
    };
    InUse before;
    auto topDown = build(false);
    const InUse afterTopDown;
    auto bottomUp = build(true);
    const InUse afterBottomUp;
    const long topDownBlocks = afterTopDown.blocks - before.blocks;
    const long bottomUpBlocks = afterBottomUp.blocks - afterTopDown.blocks;
    EXPECT_LT(topDownBlocks, 3000 * 4 + 50);
    EXPECT_LT(bottomUpBlocks, topDownBlocks + 50);
    EXPECT_LT(afterBottomUp.bytes - afterTopDown.bytes, (afterTopDown.bytes - before.bytes) * 11 / 10);
}

} // namespace
