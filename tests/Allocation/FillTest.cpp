// What filling handle vectors and loading parameter forests allocate, as a measure of their cost
// that no other load on the machine disturbs.
#include "support/AllocationControl.h"
#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"

#include "World/ZEBTQRegistry.h"
#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Filling handle vectors whose final size is known: the bytes allocated per handle stay the same
// however many handles there are. A vector grown by its own steps of 32 copies itself once per 32
// handles, so the bytes it allocates grow with the square of the count.
// A fill of n handles, made ready outside the count (build) and then measured (fill); fill answers
// how many handles it gathered.
struct FillCase {
    const char* what;
    std::function<std::function<std::size_t()>(int n, std::vector<QELSharedHandle<ZEBTQEntity>>& held)> build;
};

double bytesPerHandle(const FillCase& c, int n) {
    std::vector<QELSharedHandle<ZEBTQEntity>> held;
    const std::function<std::size_t()> fill = c.build(n, held);
    const std::size_t before = zebtq_test::allocationTotals().bytes;
    const std::size_t gathered = fill();
    const std::size_t after = zebtq_test::allocationTotals().bytes;
    EXPECT_EQ(gathered, static_cast<std::size_t>(n));
    return static_cast<double>(after - before) / n;
}

// Parameters of an entity: one root above a chain, or n roots of their own.
std::function<std::size_t()> gatherParameters(const QELSharedHandle<ZEBTQParameter>& entity) {
    return [entity] {
        QELSharedVector<ZEBTQParameter> all;
        entity->GetAllParameters(all);
        return all.size();
    };
}

struct Key : ZEBBaseUnknown {};

const FillCase cases[] = {
    {"the parameters of a chain",
     [](int n, std::vector<QELSharedHandle<ZEBTQEntity>>& held) {
         const auto entity = ZEBTQParameter::create(u"E");
         QELSharedHandle<ZEBTQParameter> last;
         for (int i = 0; i < n; ++i) {
             const auto next = ZEBTQParameter::create(u"P");
             i == 0 ? entity->AddParameter(next) : last->AddChild(next);
             last = next;
             held.push_back(next);
         }
         return gatherParameters(entity);
     }},
    {"the parameters of many roots",
     [](int n, std::vector<QELSharedHandle<ZEBTQEntity>>& held) {
         const auto entity = ZEBTQParameter::create(u"E");
         for (int i = 0; i < n; ++i) {
             const auto root = ZEBTQParameter::create(u"P");
             entity->AddParameter(root);
             held.push_back(root);
         }
         return gatherParameters(entity);
     }},
    {"the entities filed under one key pair",
     [](int n, std::vector<QELSharedHandle<ZEBTQEntity>>& held) {
         auto registry = std::make_shared<ZEBTQRegistry<ZEBTQBody>>();
         ZEBBaseUnknown_var key(new Key);
         key->Release();
         ZEBBaseUnknown_var none;
         for (int i = 0; i < n; ++i) {
             const auto body = ZEBTQBody::create(u"B");
             registry->Add(key, none, body);
             held.push_back(body);
         }
         return std::function<std::size_t()>([registry, key, none]() mutable {
             QELSharedVector<ZEBTQBody> filed;
             registry->Get(key, none, filed);
             return filed.size();
         });
     }},
};

TEST(HandleFills, BytesPerHandleDoNotGrowWithTheCount) {
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.what);
        const double small = bytesPerHandle(c, 10'000);
        const double large = bytesPerHandle(c, 40'000);
        // About a hundred bytes per handle in all: the handles themselves and the walk's own stacks.
        EXPECT_LT(large, 256.0);
        EXPECT_LT(large, 1.5 * small + 16.0);
    }
}

// The allocations made by loading a world that holds a chain of n parameters, each the child of the
// one before, written root first or deepest first.
std::size_t allocationsToLoadChain(int n, bool deepestFirst) {
    zebtq_test::Model source;
    zebtq_test::addParameterChain(source, n, deepestFirst);
    source.numberIdentifiers();
    zebtq_test::MemoryWriter written;
    written.SetVersion(u"V4.1");
    source.world->Serialize(&written);
    const auto read = zebtq_test::copyTree(written);

    zebtq_test::Model target;
    const std::size_t before = zebtq_test::allocationTotals().count;
    EXPECT_EQ(target.world->Deserialize(read.get()), S_OK);
    const std::size_t allocations = zebtq_test::allocationTotals().count - before;
    EXPECT_EQ(target.world->Count<ZEBTQAttribute>(), n);
    QELSharedHandle<ZEBTQAttribute> root;
    target.world->Get<ZEBTQAttribute>(deepestFirst ? n - 1 : 0, root);
    QELSharedVector<ZEBTQAttribute> descendants;
    root->GetAllChildren(descendants);
    EXPECT_EQ(descendants.size() + 1, static_cast<std::size_t>(n)) << "the chain is read whole";
    return allocations;
}

// Refusing cycles costs the same whichever end of a chain a file lists first: checking a new child
// by walking its whole forest made each link of a chain listed deepest first walk all the links
// below it.
TEST(ParameterForestLoad, ChainListedDeepestFirstCostsAsMuchAsRootFirst) {
    constexpr int Links = 5'000;
    const std::size_t rootFirst = allocationsToLoadChain(Links, false);
    const std::size_t deepestFirst = allocationsToLoadChain(Links, true);
    EXPECT_LT(deepestFirst, 2 * rootFirst) << rootFirst << " allocations root first";
}

} // namespace
