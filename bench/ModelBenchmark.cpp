// The whole-model steps for a chain of n bodies, each with an axis system, a parameter and a
// variable, for n = 10^3, 10^4 and 10^5: build, write to the in-memory tree, copy it to a reader
// tree, load, and the XML host's write and read. Each is reported per entity, with the bytes per
// tree node and the process's peak memory.
#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"

#include <XmlHost/XmlReaderNode.h>
#include <XmlHost/XmlWriterNode.h>
#include <ZEBTQEntities/ZEBTQEntities.h>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

struct Chain {
    QELSharedHandle<QELBasicWorld> basicWorld = QELBasicWorld::create(u"BasicWorld");
    QELSharedHandle<ZEBTQWorld> world = ZEBTQWorld::create(basicWorld);
    std::vector<QELSharedHandle<ZEBTQEntity>> entities;

    ~Chain() {
        for (auto& entity : entities)
            ZEBTQEntity::destroy(entity);
        ZEBTQWorld::destroy(world);
    }
    template <class T> void adopt() {
        for (int i = 0; i < world->Count<T>(); ++i) {
            QELSharedHandle<T> entity;
            world->Get<T>(i, entity);
            entities.push_back(entity);
        }
    }
};

void build(Chain& chain, int n) {
    QELSharedHandle<ZEBTQBody> previous;
    for (int i = 0; i < n; ++i) {
        auto body = ZEBTQBody::create(u"Link");
        body->SetPosition(
            ZEBMathTransformation(ZEBMath3x3Matrix(0, -1, 0, 1, 0, 0, 0, 0, 1), ZEBMathVector(i, 0, 0)), 0);
        body->SetMass(1.5);
        auto axes = ZEBTQAxisSystem::create(u"Frame");
        body->AddGeometry(axes);
        axes->SetBody(body);
        auto parameter = ZEBTQParameter::create(u"Length");
        body->AddParameter(parameter);
        auto variable = ZEBTQVariable::create(u"Angle");
        variable->SetValue(0.5);
        if (previous)
            previous->AddImpactedChildBody(body);
        previous = body;
        chain.world->Add<ZEBTQBody>(body);
        chain.world->Add<ZEBTQGeometry>(axes);
        chain.world->Add<ZEBTQAttribute>(parameter);
        chain.world->Add<ZEBTQVariable>(variable);
        chain.entities.insert(chain.entities.end(), {body, axes, parameter, variable});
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

void ModelSteps(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double entities = 4.0 * n;
    double buildNs = 0, writeNs = 0, copyNs = 0, loadNs = 0, xmlWriteNs = 0, xmlReadNs = 0, bytesPerNode = 0;
    for (auto _ : state) {
        Chain source;
        buildNs = nanoseconds([&] { build(source, n); });
        // Each tree goes as soon as the next step has it, as a host's would.
        const std::size_t heapBefore = mallinfo2().uordblks;
        auto root = std::make_unique<zebtq_test::MemoryWriter>();
        writeNs = nanoseconds([&] { source.world->Serialize(root.get()); });
        bytesPerNode =
            static_cast<double>(mallinfo2().uordblks - heapBefore) / static_cast<double>(countNodes(*root));
        std::unique_ptr<zebtq_test::MemoryReader> reader;
        copyNs = nanoseconds([&] { reader = zebtq_test::copyTree(*root); });
        root.reset();
        Chain target;
        loadNs = nanoseconds([&] { target.world->Deserialize(reader.get()); });
        reader.reset();
        target.adopt<ZEBTQBody>();
        target.adopt<ZEBTQGeometry>();
        target.adopt<ZEBTQAttribute>();
        target.adopt<ZEBTQVariable>();

        std::string document;
        xmlWriteNs = nanoseconds([&] {
            zebtq_xml::XmlWriterNode xmlRoot;
            source.world->Serialize(&xmlRoot);
            xmlRoot.WriteToMemory(document);
        });
        xmlReadNs = nanoseconds([&] {
            zebtq_xml::XmlReaderNode xmlReader;
            xmlReader.LoadFromMemory(document);
        });
        benchmark::DoNotOptimize(document);
    }
    state.counters["build_ns"] = buildNs / entities;
    state.counters["write_ns"] = writeNs / entities;
    state.counters["copy_ns"] = copyNs / entities;
    state.counters["load_ns"] = loadNs / entities;
    state.counters["xml_write_ns"] = xmlWriteNs / entities;
    state.counters["xml_read_ns"] = xmlReadNs / entities;
    state.counters["bytes_per_node"] = bytesPerNode;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(ModelSteps)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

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
