// Registers, looks up and removes n bodies, filed under keys of their own, for n = 10^4, 10^5 and
// 10^6, and reports the cost of each step per body: it must not grow with n.
#include <ZEBTQEntities/ZEBTQEntities.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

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

template <class F> double nanosecondsPerBody(std::size_t n, F&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(n);
}

void RegistryPerBody(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Model model(n);
    double add = 0, lookup = 0, walk = 0, remove = 0;
    for (auto _ : state) {
        ZEBTQRegistry<ZEBTQBody> registry;
        ZEBBaseUnknown_var none;
        add = nanosecondsPerBody(n, [&] {
            for (std::size_t i = 0; i < n; ++i)
                registry.Add(model.keys[i], none, model.bodies[i]);
        });
        lookup = nanosecondsPerBody(n, [&] {
            QELSharedHandle<ZEBTQBody> found;
            for (std::size_t i = 0; i < n; ++i)
                registry.Get(model.keys[i], none, found);
            benchmark::DoNotOptimize(found);
        });
        // Removing half in random order, walking what is left by index, then emptying the rest.
        remove = nanosecondsPerBody(n / 2, [&] {
            for (std::size_t i = 0; i < n / 2; ++i)
                registry.Remove(model.bodies[model.removalOrder[i]]);
        });
        walk = nanosecondsPerBody(static_cast<std::size_t>(registry.Count()), [&] {
            QELSharedHandle<ZEBTQBody> found;
            for (int i = 0; i < registry.Count(); ++i)
                registry.Get(i, found);
            benchmark::DoNotOptimize(found);
        });
        remove += nanosecondsPerBody(n - n / 2, [&] { registry.EmptyRegistry(); });
        remove /= 2;
    }
    state.counters["add_ns"] = add;
    state.counters["lookup_ns"] = lookup;
    state.counters["walk_ns"] = walk;
    state.counters["remove_ns"] = remove;
}

BENCHMARK(RegistryPerBody)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
