// Cloning a world of n bodies, each with an axis system and a point linked to it both ways:
// Clone, and CloneWithFilter with every registered entity listed, for n = 10^5 and 10^6; reported
// per entity (ns_per_entity). Run one size per process (--benchmark_filter=/100000/) and take
// the median of several processes: the machine's other load moves single runs.
#include "support/ModelBuilder.h"

#include <ZEBTQEntities/ZEBTQEntities.h>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void build(zebtq_test::Model& model, int n) {
    model.entities.reserve(model.entities.size() + 3 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto body = ZEBTQBody::create(u"Link");
        body->SetMass(1.5);
        auto axes = ZEBTQAxisSystem::create(u"Frame");
        auto point = ZEBTQPoint::create(u"Tip");
        point->SetPoint(ZEBMathPoint(i, 0, 0));
        for (const QELSharedHandle<ZEBTQGeometry>& geometry :
             {QELSharedHandle<ZEBTQGeometry>(axes), QELSharedHandle<ZEBTQGeometry>(point)}) {
            body->AddGeometry(geometry);
            geometry->SetBody(body);
            model.world->Add<ZEBTQGeometry>(geometry);
        }
        model.world->Add<ZEBTQBody>(body);
        model.entities.insert(model.entities.end(), {body, axes, point});
    }
}

QELSharedList<ZEBTQEntity> everyEntity(const ZEBTQWorld& world) {
    const std::vector<QELSharedHandle<ZEBTQEntity>> entities = zebtq_test::registeredEntities(world);
    return QELSharedList<ZEBTQEntity>(entities.begin(), entities.end());
}

template <bool Filtered> void BM_Clone(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    zebtq_test::Model model;
    build(model, n);
    const QELSharedList<ZEBTQEntity> listed =
        Filtered ? everyEntity(*model.world) : QELSharedList<ZEBTQEntity>{};
    const double entities = static_cast<double>(listed.empty() ? model.entities.size() : listed.size());
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QELSharedHandle<ZEBTQWorld> clone =
            Filtered ? model.world->CloneWithFilter(listed) : model.world->Clone();
        const auto stop = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(stop - start).count();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        benchmark::DoNotOptimize(clone.get());
        state.PauseTiming();
        zebtq_test::destroyWithEntities(clone);
        state.ResumeTiming();
    }
    state.counters["ns_per_entity"] = seconds * 1e9 / (static_cast<double>(state.iterations()) * entities);
}

BENCHMARK(BM_Clone<false>)
    ->Name("Clone")
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clone<true>)
    ->Name("CloneWithFilter")
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
