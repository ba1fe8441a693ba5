// Registers, looks up and removes n bodies, filed under keys of their own, for n = 10^4, 10^5 and
// 10^6, and reports the cost of each step per body (the median of the iterations): it must not grow
// with n. Run each size in a process of its own (--benchmark_filter=/10000/ ...) for steady figures.
//
// Each size runs twice. With a second argument of 0 the caches are left as the previous step left
// them, so at 10^4 the bodies and the registry sit in the caches from one step to the next. With 1,
// every step starts with cold caches, as it would in a host that does other work between calls on
// its model: the steps then differ only by what grows with n.
//
// "touch_ns" is what merely copying each body's handle costs in the removal order, with no registry
// at all: once the bodies no longer fit in the caches, every operation that takes a body's handle
// pays about that much, so it shows how much of any growth is the memory's and not the registry's.
#include <ZEBTQEntities/ZEBTQEntities.h>

#include "World/ZEBTQRegistry.h"

#include "Timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using zebtq_bench::median;

struct Key : ZEBBaseUnknown {};

struct Model {
    std::vector<QELSharedHandle<ZEBTQBody>> bodies;
    std::vector<ZEBBaseUnknown_var> keys;
    std::vector<std::size_t> removalOrder;
    explicit Model(std::size_t n) {
        bodies.reserve(n);
        keys.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            bodies.push_back(ZEBTQBody::create(u"B"));
            ZEBBaseUnknown_var key(new Key);
            key->Release();
            keys.push_back(key);
        }
        removalOrder.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            removalOrder[i] = i;
        std::shuffle(removalOrder.begin(), removalOrder.end(), std::mt19937(42));
    }
};

// Writing a buffer larger than the last-level cache pushes out whatever the caches held.
void evictCaches() {
    static std::vector<char> buffer(256u << 20);
    for (std::size_t i = 0; i < buffer.size(); i += 64)
        buffer[i] = static_cast<char>(buffer[i] + 1);
    benchmark::ClobberMemory();
}

bool coldCaches = false;

template <class F> double nanosecondsPerBody(std::size_t n, F&& step) {
    if (coldCaches)
        evictCaches();
    return zebtq_bench::nanosecondsPer(n, step);
}

void RegistryPerBody(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    coldCaches = state.range(1) != 0;
    Model model(n);
    std::vector<double> add, lookup, walk, remove, touch;
    for (auto _ : state) {
        ZEBTQRegistry<ZEBTQBody> registry;
        ZEBBaseUnknown_var none;
        add.push_back(nanosecondsPerBody(n, [&] {
            for (std::size_t i = 0; i < n; ++i)
                registry.Add(model.keys[i], none, model.bodies[i]);
        }));
        lookup.push_back(nanosecondsPerBody(n, [&] {
            QELSharedHandle<ZEBTQBody> found;
            for (std::size_t i = 0; i < n; ++i)
                registry.Get(model.keys[i], none, found);
            benchmark::DoNotOptimize(found);
        }));
        // Removing half in random order, walking what is left by index, then emptying the rest.
        double removed = nanosecondsPerBody(n / 2, [&] {
            for (std::size_t i = 0; i < n / 2; ++i)
                registry.Remove(model.bodies[model.removalOrder[i]]);
        });
        walk.push_back(nanosecondsPerBody(static_cast<std::size_t>(registry.Count()), [&] {
            QELSharedHandle<ZEBTQBody> found;
            for (int i = 0; i < registry.Count(); ++i)
                registry.Get(i, found);
            benchmark::DoNotOptimize(found);
        }));
        removed += nanosecondsPerBody(n - n / 2, [&] { registry.EmptyRegistry(); });
        remove.push_back(removed / 2);
        touch.push_back(nanosecondsPerBody(n, [&] {
            for (std::size_t i = 0; i < n; ++i) {
                QELSharedHandle<ZEBTQBody> handle = model.bodies[model.removalOrder[i]];
                benchmark::DoNotOptimize(handle);
            }
        }));
    }
    state.counters["add_ns"] = median(add);
    state.counters["lookup_ns"] = median(lookup);
    state.counters["walk_ns"] = median(walk);
    state.counters["remove_ns"] = median(remove);
    state.counters["touch_ns"] = median(touch);
}

BENCHMARK(RegistryPerBody)
    ->ArgNames({"n", "cold"})
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
