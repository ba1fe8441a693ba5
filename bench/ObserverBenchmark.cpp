// Moves every one of n bodies of a world that an observer watches, for n = 10^4 and 10^5, one step
// after another (Reset, then every body moved once), and reports the cost per moved body
// (move_ns): it must not grow with n. Beside it: the same step before the observer subscribed
// (unobserved_move_ns, the bodies' own cost), the first step after the subscription, where both
// views grow (first_move_ns), and Subscribe(world) per entity (subscribe_ns).
#include <ZEBTQEntities/ZEBTQEntities.h>

#include "Timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using zebtq_bench::nanosecondsPer;

void ObserverStepPerBody(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    QELSharedHandle<ZEBTQWorld> world = ZEBTQWorld::create(QELBasicWorld::create(u"BasicWorld"));
    std::vector<QELSharedHandle<ZEBTQBody>> bodies;
    bodies.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        bodies.push_back(ZEBTQBody::create(u"B"));
        world->Add<ZEBTQBody>(bodies.back());
    }
    const ZEBMathTransformation motion(ZEBMath3x3Matrix(), ZEBMathVector(1, 0, 0));
    const auto moveAll = [&] {
        for (const auto& body : bodies)
            body->UpdatePosition(motion, false);
    };

    const QELSharedHandle<ZEBTQObserver> observer = ZEBTQObserver::create();
    double unobserved = 0;
    const int unobservedSteps = 3;
    for (int i = 0; i < unobservedSteps; ++i)
        unobserved += nanosecondsPer(n, moveAll);
    const double subscribe = nanosecondsPer(n, [&] { observer->Subscribe(world); });
    const double first = nanosecondsPer(n, moveAll);
    double step = 0;
    for (auto _ : state) {
        step += nanosecondsPer(n, [&] {
            observer->Reset();
            moveAll();
        });
    }
    if (observer->GetMovingBodyCount(ZEBTQObserver::SinceReset) != n)
        state.SkipWithError("not every moved body was recorded");
    state.counters["move_ns"] = step / static_cast<double>(state.iterations());
    state.counters["unobserved_move_ns"] = unobserved / unobservedSteps;
    state.counters["first_move_ns"] = first;
    state.counters["subscribe_ns"] = subscribe;
    observer->Unsubscribe();
    ZEBTQWorld::destroy(world);
}

double minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// The same number of moves for both sizes, five runs each; the machine may be shared, so the
// least of the runs is reported beside the median.
BENCHMARK(ObserverStepPerBody)
    ->Arg(10000)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", minimum)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ObserverStepPerBody)
    ->Arg(100000)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", minimum)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
