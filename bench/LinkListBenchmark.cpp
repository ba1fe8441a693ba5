// Links n points to one body and takes them out again one by one, for n = 10^5 and 10^6, and
// reports the cost of each step per link (the median of the iterations): it must not grow with n.
// Run each size in a process of its own (--benchmark_filter=n:100000/ ...) for steady figures.
//
// "link_ns" appends a link, "forward_ns" and "reverse_ns" take the links out in link order and in
// reverse; "walk_ns" and "random_ns" get each link by index, in order and in random order, once
// every other link has been taken out (so that the list has gaps). "touch_ns" is what merely copying
// the handles of those points costs in the same random order, with no list at all: once the points
// no longer fit in the caches, every operation that takes a point's handle pays about that much.
#include <ZEBTQEntities/ZEBTQEntities.h>

#include "Timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using zebtq_bench::median;
using zebtq_bench::nanosecondsPer;

void LinkListPerLink(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const QELSharedHandle<ZEBTQBody> hub = ZEBTQBody::create(u"Hub");
    std::vector<QELSharedHandle<ZEBTQGeometry>> points;
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        points.push_back(ZEBTQPoint::create(u"P"));
    std::vector<int> randomOrder(n / 2);
    for (std::size_t i = 0; i < randomOrder.size(); ++i)
        randomOrder[i] = static_cast<int>(i);
    std::shuffle(randomOrder.begin(), randomOrder.end(), std::mt19937(42));
    const auto linkAll = [&] {
        for (const auto& point : points)
            hub->AddGeometry(point);
    };
    std::vector<double> link, forward, reverse, walk, random, touch;
    for (auto _ : state) {
        link.push_back(nanosecondsPer(n, linkAll));
        forward.push_back(nanosecondsPer(n, [&] {
            for (const auto& point : points)
                hub->RemoveGeometry(point);
        }));
        linkAll();
        reverse.push_back(nanosecondsPer(n, [&] {
            for (auto point = points.rbegin(); point != points.rend(); ++point)
                hub->RemoveGeometry(*point);
        }));
        linkAll();
        for (std::size_t i = 0; i < n; i += 2)
            hub->RemoveGeometry(points[i]);
        const int left = hub->GetGeometryCount();
        QELSharedHandle<ZEBTQGeometry> found;
        walk.push_back(nanosecondsPer(static_cast<std::size_t>(left), [&] {
            for (int i = 0; i < left; ++i)
                hub->GetGeometry(i, found);
        }));
        random.push_back(nanosecondsPer(randomOrder.size(), [&] {
            for (int i : randomOrder)
                hub->GetGeometry(i, found);
        }));
        touch.push_back(nanosecondsPer(randomOrder.size(), [&] {
            for (int i : randomOrder)
                found = points[2 * static_cast<std::size_t>(i) + 1];
        }));
        benchmark::DoNotOptimize(found);
        for (std::size_t i = 1; i < n; i += 2)
            hub->RemoveGeometry(points[i]);
        if (hub->GetGeometryCount() != 0)
            state.SkipWithError("links left over");
    }
    state.counters["link_ns"] = median(link);
    state.counters["forward_ns"] = median(forward);
    state.counters["reverse_ns"] = median(reverse);
    state.counters["walk_ns"] = median(walk);
    state.counters["random_ns"] = median(random);
    state.counters["touch_ns"] = median(touch);
}

BENCHMARK(LinkListPerLink)
    ->ArgName("n")
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
