#include "support/CountingFactory.h"

#include <gtest/gtest.h>

#include <memory>

using zebtq_test::CountingFactory;

namespace {

// Deleted through the base class, as owners of a factory delete it, a counting factory counts once
// and deletes what it made (LeakSanitizer sees the rest).
TEST(CountingFactory, CountsEachDeletionThroughTheBase) {
    const long before = CountingFactory::deletions();
    ZEBHXFactory* factory = new CountingFactory;
    ASSERT_NE(factory->CreateEquation("x = 1"), nullptr);
    ASSERT_NE(factory->CreateVariable("x"), nullptr);
    EXPECT_EQ(CountingFactory::deletions(), before);
    delete factory;
    EXPECT_EQ(CountingFactory::deletions(), before + 1);
    {
        const std::unique_ptr<ZEBHXFactory> owned = std::make_unique<CountingFactory>();
        const ZEBHXFactory plain; // not counted
    }
    EXPECT_EQ(CountingFactory::deletions(), before + 2);
}

} // namespace
