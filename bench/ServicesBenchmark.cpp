// The world's bulk services over n free bodies and n controlled variables, each with a loader that
// only counts the calls it receives, for n = 10^4, 10^5 and 10^6: the cost of each service per entity
// (the median of the iterations) must not grow with n. Run each size in a process of its own
// (--benchmark_filter=/100000/ ...) and take the median of several processes.
#include <ZEBTQEntities/ZEBTQEntities.h>

#include "Timing.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Counts {
    long fix = 0;
    long unfix = 0;
};

// A loader of the interface L (a body or a variable loader) that counts its Fix and Unfix calls and
// does nothing else.
template <class L> class CountingLoader : public L {
public:
    explicit CountingLoader(Counts& counts) : m_counts(counts) {}
    HRESULT Activate() override { return S_OK; }
    HRESULT Deactivate() override { return S_OK; }
    HRESULT Fix() override {
        ++m_counts.fix;
        return S_OK;
    }
    HRESULT Unfix() override {
        ++m_counts.unfix;
        return S_OK;
    }

private:
    Counts& m_counts;
};

class CountingBodyLoader : public CountingLoader<ZEBITQBodyLoader> {
public:
    using CountingLoader::CountingLoader;
    HRESULT ApplyTransfo(const ZEBMathTransformation&) override { return S_OK; }
    HRESULT SetVelocity(const ZEBMathVector&, const ZEBMathVector&) override { return S_OK; }
    HRESULT GetVelocity(ZEBMathVector&, ZEBMathVector&, ZEBMathPoint&) override { return S_OK; }
    HRESULT GetAcceleration(ZEBMathVector&, ZEBMathVector&, ZEBMathPoint&) override { return S_OK; }
    HRESULT GetVelocityAndAcceleration(ZEBMathVector&, ZEBMathVector&, ZEBMathVector&, ZEBMathVector&,
                                       ZEBMathPoint&, unsigned char&, ZEBMathLine&,
                                       PointWhereToComputeVelAndAcc, const ZEBMathPoint*,
                                       QELSharedHandle<ZEBTQBody>, const ZEBMathAxis*) override {
        return S_OK;
    }
};

class CountingVariableLoader : public CountingLoader<ZEBITQVariableLoader> {
public:
    using CountingLoader::CountingLoader;
    HRESULT SetValue(double) override { return S_OK; }
    HRESULT SetMinValue(double) override { return S_OK; }
    HRESULT SetMaxValue(double) override { return S_OK; }
};

// A world of n free bodies and n controlled variables with values, each with its counting loader.
struct Model {
    QELSharedHandle<QELBasicWorld> basicWorld = QELBasicWorld::create(u"BasicWorld");
    QELSharedHandle<ZEBTQWorld> world = ZEBTQWorld::create(basicWorld);
    Counts bodies, variables;
    explicit Model(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            auto body = ZEBTQBody::create(u"B");
            body->SetLoader(new CountingBodyLoader(bodies));
            world->Add<ZEBTQBody>(body);
            auto variable = ZEBTQVariable::create(u"V");
            variable->SetType(ZEBTQVariableType::Controlled);
            variable->SetValue(1.0);
            variable->SetLoader(new CountingVariableLoader(variables));
            world->Add<ZEBTQVariable>(variable);
        }
    }
    ~Model() {
        world->EmptyWorld();
        ZEBTQWorld::destroy(world);
    }
};

using zebtq_bench::median;
using zebtq_bench::nanosecondsPer;

void ServicesPerEntity(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Model model(n);
    ZEBTQWorld& world = *model.world;
    std::vector<double> fixBodies, unfixBodies, fixVariables, unfixVariables;
    long rounds = 0;
    for (auto _ : state) {
        fixBodies.push_back(nanosecondsPer(n, [&] { world.FixAllFreeBodies(); }));
        unfixBodies.push_back(nanosecondsPer(n, [&] { world.UnfixAllFreeBodies(); }));
        fixVariables.push_back(nanosecondsPer(n, [&] { world.FixAllControlledVariables(); }));
        unfixVariables.push_back(nanosecondsPer(n, [&] { world.UnfixAllControlledVariables(); }));
        ++rounds;
    }
    // Every loader heard each call once per round (the global body is fixed and has no loader).
    const long expected = rounds * static_cast<long>(n);
    if (model.bodies.fix != expected || model.bodies.unfix != expected || model.variables.fix != expected ||
        model.variables.unfix != expected)
        state.SkipWithError("a loader missed a call");
    state.counters["fix_bodies_ns"] = median(fixBodies);
    state.counters["unfix_bodies_ns"] = median(unfixBodies);
    state.counters["fix_variables_ns"] = median(fixVariables);
    state.counters["unfix_variables_ns"] = median(unfixVariables);
}

BENCHMARK(ServicesPerEntity)
    ->ArgName("n")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
