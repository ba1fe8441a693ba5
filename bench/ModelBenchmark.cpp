// The whole-model steps for a chain of n bodies, each with an axis system, a parameter and a
// variable, and for a chain of n planar bodies on one sketch, each with a planar point and a planar
// circle, and for a chain of n entities carrying streams (a body with a modeller curve of two
// segments and a modeller surface, and a modeller-body shape), for n = 10^3, 10^4 and 10^5: build, write to
// the in-memory tree, copy it to a reader tree, load, and the XML host's write and read. Each is reported per
// entity, with the heap bytes per node of each of the four trees (in-memory and XML, writer and reader:
// everything the tree holds, host nodes included), the nodes per body and the process's peak memory.
//
// Moves: a chain of n bodies (3D or planar), each the previous one's impacted child, moved at its
// root, for n = 10^4, 10^5 and 10^6; reported per body.
#include "Chain.h"
#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"
#include "support/ModellerSamples.h"

#include <XmlHost/XmlReaderNode.h>
#include <XmlHost/XmlWriterNode.h>
#include <ZEBTQEntities/ZEBTQEntities.h>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using zebtq_bench::Chain;

// The planar chain: entities per link (the body, its point and its circle), and the sketch.
constexpr double PlanarEntitiesPerLink = 3.0;

void buildPlanar(Chain& chain, int n) {
    auto sketch = ZEBTQSketch::create(u"Sketch");
    chain.world->Add<ZEBTQGeometry>(sketch);
    chain.entities.push_back(sketch);
    QELSharedHandle<ZEBTQBody2D> previous;
    for (int i = 0; i < n; ++i) {
        auto body = ZEBTQBody2D::create(u"Slider");
        body->SetPosition(ZEBMathTransformation2D(ZEBMath2x2Matrix(0, -1, 1, 0), ZEBMathVector2D(i, 0)));
        body->SetMass(1.5);
        body->SetSketch(sketch);
        auto point = ZEBTQPoint2D::create(u"Pivot");
        point->SetPoint(ZEBMathPoint2D(i, 0.5));
        auto circle = ZEBTQCircle2D::create(u"Rim");
        circle->SetRadius(0.25);
        for (const QELSharedHandle<ZEBTQGeometry2D>& geometry :
             {QELSharedHandle<ZEBTQGeometry2D>(point), QELSharedHandle<ZEBTQGeometry2D>(circle)}) {
            body->AddGeometry(geometry);
            geometry->SetBody(body);
            geometry->SetSketch(sketch);
            chain.world->Add<ZEBTQGeometry>(geometry);
        }
        if (previous)
            previous->AddImpactedChildBody(body);
        previous = body;
        chain.world->Add<ZEBTQBody>(body);
        chain.entities.insert(chain.entities.end(), {body, point, circle});
    }
}

// The chain of entities carrying streams: per link a body with a modeller curve of two segments and
// a modeller surface, and a modeller-body shape.
constexpr double StreamEntitiesPerLink = 4.0;

void buildStreams(Chain& chain, int n) {
    for (int i = 0; i < n; ++i) {
        auto body = ZEBTQBody::create(u"Link");
        body->SetPosition(ZEBMathTransformation(ZEBMath3x3Matrix(), ZEBMathVector(i, 0, 0)), 0);
        auto curve = ZEBTQCurve::create(u"Cam");
        ZEBPolylineCurve* first = zebtq_test::newCurve(i, 3);
        ZEBPolylineCurve* second = zebtq_test::newCurve(i + 2, 2);
        curve->AddCurve(first, ZEBTQCurveOrientation::Positive, zebtq_test::newLimits(*first, 0.25, 1.5));
        curve->AddCurve(second, ZEBTQCurveOrientation::Negative, zebtq_test::newLimits(*second, 0, 0.75));
        curve->DeleteCurveLimitsAtEnd(true);
        first->Release();
        second->Release();
        auto surface = ZEBTQSurface::create(u"Face");
        ZEBPlaneSurface* plane = zebtq_test::newPlane(i);
        surface->SetSurface(plane);
        plane->Release();
        auto shape = ZEBTQShapeBody::create(u"Solid");
        ZEBBody* solid = zebtq_test::newBody(1 + i);
        shape->SetBody(solid);
        solid->Release();
        for (const QELSharedHandle<ZEBTQGeometry>& geometry :
             {QELSharedHandle<ZEBTQGeometry>(curve), QELSharedHandle<ZEBTQGeometry>(surface)}) {
            body->AddGeometry(geometry);
            geometry->SetBody(body);
            chain.world->Add<ZEBTQGeometry>(geometry);
        }
        chain.world->Add<ZEBTQBody>(body);
        chain.world->Add<ZEBTQShape>(shape);
        chain.entities.insert(chain.entities.end(), {body, curve, surface, shape});
    }
}

template <class F> double nanoseconds(F&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

std::size_t countNodes(const zebtq_test::MemoryWriter& node) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        count += countNodes(*node.child(i));
    return count;
}

void Steps(benchmark::State& state, void (*buildChain)(Chain&, int), double entitiesPerLink) {
    const int n = static_cast<int>(state.range(0));
    const double entities = entitiesPerLink * n;
    double buildNs = 0, writeNs = 0, copyNs = 0, loadNs = 0, xmlWriteNs = 0, xmlReadNs = 0;
    double writerBytes = 0, readerBytes = 0, xmlWriterBytes = 0, xmlReaderBytes = 0, nodes = 0;
    // Chunks in use, those that malloc maps on their own included.
    const auto heap = [] {
        const auto info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    for (auto _ : state) {
        Chain source;
        buildNs = nanoseconds([&] { buildChain(source, n); });
        // Each tree goes as soon as the next step has it, as a host's would.
        double before = heap();
        auto root = std::make_unique<zebtq_test::MemoryWriter>();
        writeNs = nanoseconds([&] { source.world->Serialize(root.get()); });
        nodes = static_cast<double>(countNodes(*root));
        writerBytes = (heap() - before) / nodes;
        std::unique_ptr<zebtq_test::MemoryReader> reader;
        before = heap();
        copyNs = nanoseconds([&] { reader = zebtq_test::copyTree(*root); });
        readerBytes = (heap() - before) / nodes;
        root.reset();
        Chain target;
        loadNs = nanoseconds([&] { target.world->Deserialize(reader.get()); });
        reader.reset();
        target.adopt<ZEBTQBody>();
        target.adopt<ZEBTQGeometry>();
        target.adopt<ZEBTQAttribute>();
        target.adopt<ZEBTQVariable>();
        target.adopt<ZEBTQSensor>();
        target.adopt<ZEBTQShape>();

        std::string document;
        xmlWriteNs = nanoseconds([&] {
            zebtq_xml::XmlWriterNode xmlRoot;
            const double start = heap();
            source.world->Serialize(&xmlRoot);
            xmlWriterBytes = (heap() - start) / nodes;
            xmlRoot.WriteToMemory(document);
        });
        xmlReadNs = nanoseconds([&] {
            zebtq_xml::XmlReaderNode xmlReader;
            const double start = heap();
            xmlReader.LoadFromMemory(document);
            xmlReaderBytes = (heap() - start) / nodes;
        });
        benchmark::DoNotOptimize(document);
    }
    state.counters["build_ns"] = buildNs / entities;
    state.counters["write_ns"] = writeNs / entities;
    state.counters["copy_ns"] = copyNs / entities;
    state.counters["load_ns"] = loadNs / entities;
    state.counters["xml_write_ns"] = xmlWriteNs / entities;
    state.counters["xml_read_ns"] = xmlReadNs / entities;
    state.counters["writer_B_node"] = writerBytes;
    state.counters["reader_B_node"] = readerBytes;
    state.counters["xml_writer_B_node"] = xmlWriterBytes;
    state.counters["xml_reader_B_node"] = xmlReaderBytes;
    state.counters["nodes_body"] = nodes / n;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ModelSteps(benchmark::State& state) {
    Steps(state, zebtq_bench::build, 4.0);
}

void PlanarModelSteps(benchmark::State& state) {
    Steps(state, buildPlanar, PlanarEntitiesPerLink);
}

void StreamModelSteps(benchmark::State& state) {
    Steps(state, buildStreams, StreamEntitiesPerLink);
}

// A chain of n bodies of kind B, each held by the previous one as an impacted child, moved at its
// root: the move reaches every body (its placement, its event) on the walk's own stack.
template <class B, class Motion> void Moves(benchmark::State& state, const Motion& motion) {
    const int n = static_cast<int>(state.range(0));
    std::vector<QELSharedHandle<B>> bodies;
    bodies.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        bodies.push_back(B::create(u"Link"));
        if (i > 0)
            bodies[static_cast<std::size_t>(i - 1)]->AddImpactedChildBody(bodies.back());
    }
    std::vector<double> moveNs;
    for (auto _ : state)
        moveNs.push_back(nanoseconds([&] { bodies.front()->UpdatePosition(motion, false); }));
    std::sort(moveNs.begin(), moveNs.end());
    state.counters["move_ns_per_body"] = moveNs[moveNs.size() / 2] / n;
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it)
        B::destroy(*it);
}

void BodyChainMoves(benchmark::State& state) {
    Moves<ZEBTQBody>(state,
                     ZEBMathTransformation(ZEBMath3x3Matrix(0, -1, 0, 1, 0, 0, 0, 0, 1), ZEBMathVector()));
}

void PlanarBodyChainMoves(benchmark::State& state) {
    Moves<ZEBTQBody2D>(state, ZEBMathTransformation2D(ZEBMath2x2Matrix(0, -1, 1, 0), ZEBMathVector2D()));
}

BENCHMARK(ModelSteps)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanarModelSteps)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamModelSteps)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BodyChainMoves)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlanarBodyChainMoves)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Loading a world that holds a chain of n parameters, each the child of the one before, written root
// first (0) or deepest first (1): the load time per parameter, which should not depend on the order.
void ParameterChainLoad(benchmark::State& state) {
    const bool deepestFirst = state.range(0) != 0;
    const int n = static_cast<int>(state.range(1));
    zebtq_test::Model source;
    zebtq_test::addParameterChain(source, n, deepestFirst);
    zebtq_test::MemoryWriter root;
    source.world->Serialize(&root);
    const auto reader = zebtq_test::copyTree(root);
    double loadNs = 0;
    for (auto _ : state) {
        zebtq_test::Model target;
        loadNs = nanoseconds([&] { target.world->Deserialize(reader.get()); });
    }
    state.counters["load_ns"] = loadNs / n;
}

BENCHMARK(ParameterChainLoad)
    ->ArgsProduct({{0, 1}, {5000, 20000}})
    ->ArgNames({"deepest_first", "n"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
