// Loading and saving a model file through the example XML host, against the floor of one plain
// libxml2 xmlTextReader pass over the same file. For each size (default 10^4, 10^5, 10^6 bodies of
// the chain in Chain.h), the program makes the file in a process of its own, then runs each
// measurement in a fresh process, `--runs` times (default 3), the three kinds interleaved:
//   load   read the file into a reader tree, ZEBTQWorld::Deserialize, free the tree;
//   save   (after building the chain, untimed) Serialize into a writer tree, write the file, free
//          the tree;
//   floor  one xmlTextReader pass over every node and attribute of the file.
// It prints the medians, load / floor and save / load of the medians, the medians of the same ratios
// taken run by run (each run's load, floor and save follow each other, so the machine's drift in
// speed, which is large on a shared machine, weighs less in them), and each kind's peak resident
// memory per body (the process's, world included), and the load's three steps. After its timing, each load
// also writes the loaded world to memory and checks that the document is the file again.
//
// Usage: zebtq_load_benchmark [--runs R] [--dir FOLDER] [N ...]   (files go to FOLDER, default ".")
#include "Chain.h"

#include <XmlHost/XmlReaderNode.h>
#include <XmlHost/XmlWriterNode.h>

#include <libxml/xmlreader.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- The measurements, each run in a process of its own. Each prints one line of numbers.

int make(int n, const std::string& path) {
    zebtq_bench::Chain chain;
    zebtq_bench::build(chain, n);
    zebtq_bench::numberIdentifiers(chain);
    zebtq_xml::XmlWriterNode root;
    if (FAILED(chain.world->Serialize(&root)) || FAILED(root.Open(ZEBFromUTF8(path))) ||
        FAILED(root.Close())) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), root.lastError().c_str());
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(std::filesystem::file_size(path)));
    return 0;
}

int load(const std::string& path) {
    zebtq_bench::Chain target;
    const auto start = Clock::now();
    double parsed = 0, deserialized = 0;
    {
        zebtq_xml::XmlReaderNode reader;
        if (FAILED(reader.Load(ZEBFromUTF8(path)))) {
            std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), reader.lastError().c_str());
            return 1;
        }
        parsed = since(start);
        if (FAILED(target.world->Deserialize(&reader))) {
            std::fprintf(stderr, "%s holds no model\n", path.c_str());
            return 1;
        }
        deserialized = since(start) - parsed;
    }
    const double seconds = since(start);
    const long peak = peakKilobytes();
    target.adopt<ZEBTQBody>();
    target.adopt<ZEBTQGeometry>();
    target.adopt<ZEBTQAttribute>();
    target.adopt<ZEBTQVariable>();
    std::string again;
    {
        zebtq_xml::XmlWriterNode root;
        target.world->Serialize(&root);
        root.WriteToMemory(again);
    }
    const bool same = again == contents(path);
    std::printf("%.6f %ld %d %.6f %.6f %.6f\n", seconds, peak, same ? 1 : 0, parsed, deserialized,
                seconds - parsed - deserialized);
    return 0;
}

int save(int n, const std::string& path) {
    zebtq_bench::Chain chain;
    zebtq_bench::build(chain, n);
    zebtq_bench::numberIdentifiers(chain);
    const auto start = Clock::now();
    {
        zebtq_xml::XmlWriterNode root;
        if (FAILED(chain.world->Serialize(&root)) || FAILED(root.Open(ZEBFromUTF8(path))) ||
            FAILED(root.Close())) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), root.lastError().c_str());
            return 1;
        }
    }
    std::printf("%.6f %ld\n", since(start), peakKilobytes());
    return 0;
}

int floorPass(const std::string& path) {
    const auto start = Clock::now();
    xmlTextReaderPtr reader = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET);
    if (reader == nullptr)
        return 1;
    std::size_t touched = 0;
    int status = 0;
    while ((status = xmlTextReaderRead(reader)) == 1) {
        touched += std::strlen(reinterpret_cast<const char*>(xmlTextReaderConstName(reader)));
        if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT)
            continue;
        while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
            touched += std::strlen(reinterpret_cast<const char*>(xmlTextReaderConstName(reader)));
            touched += std::strlen(reinterpret_cast<const char*>(xmlTextReaderConstValue(reader)));
        }
    }
    xmlFreeTextReader(reader);
    if (status != 0)
        return 1;
    std::printf("%.6f %ld %zu\n", since(start), peakKilobytes(), touched);
    return 0;
}

// ---- The driver.

std::string self() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Runs this program with `arguments` and reads the numbers it prints.
std::vector<double> run(const std::string& arguments) {
    const std::string command = "'" + self() + "' " + arguments;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::vector<double> numbers;
    if (pipe == nullptr)
        return numbers;
    double number = 0;
    while (std::fscanf(pipe, "%lf", &number) == 1)
        numbers.push_back(number);
    if (::pclose(pipe) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return numbers;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The memory the system can still give, in kB (MemAvailable), or 0 when unknown.
double availableKilobytes() {
    std::ifstream info("/proc/meminfo");
    std::string key;
    double value = 0;
    std::string unit;
    while (info >> key >> value >> unit) {
        if (key == "MemAvailable:")
            return value;
    }
    return 0;
}

int drive(int runs, const std::string& folder, const std::vector<int>& sizes) {
    // The largest peak per body seen so far: a size that would not fit in the memory left is skipped
    // rather than run into the machine's limit.
    double perBody = 0;
    std::printf("%9s %8s %9s %9s %10s %9s %9s %10s %10s %10s %5s\n", "bodies", "kB/body", "load_us",
                "floor_us", "load/floor", "save_us", "save/load", "load_kB", "save_kB", "floor_kB", "same");
    std::printf("%9s %8s %9s %9s %10s %9s %9s %10s %10s %10s %5s\n", "", "(file)", "per body", "per body", "",
                "per body", "", "peak/body", "peak/body", "peak/body", "");
    for (const int n : sizes) {
        const std::string file =
            (std::filesystem::path(folder) / ("zebtq_load_" + std::to_string(n) + ".xml")).string();
        const std::string quoted = " '" + file + "'";
        const double needed = 1.1 * perBody * n;
        if (needed > 0 && availableKilobytes() > 0 && needed > availableKilobytes()) {
            std::printf("%9d skipped: needs about %.1f GB at the peaks per body above, %.1f GB available\n",
                        n, needed / 1e6, availableKilobytes() / 1e6);
            continue;
        }
        const std::vector<double> made = run("--make " + std::to_string(n) + quoted);
        if (made.size() != 1)
            return 1;
        std::vector<double> loads, floors, saves, loadPeaks, floorPeaks, savePeaks, parses, deserializes,
            frees;
        bool same = true;
        for (int r = 0; r < runs; ++r) {
            const auto l = run("--load" + quoted);
            const auto f = run("--floor" + quoted);
            const auto s = run("--save " + std::to_string(n) + " '" + file + ".saved'");
            if (l.size() != 6 || f.size() != 3 || s.size() != 2)
                return 1;
            loads.push_back(l[0]);
            loadPeaks.push_back(l[1]);
            same = same && l[2] == 1;
            parses.push_back(l[3]);
            deserializes.push_back(l[4]);
            frees.push_back(l[5]);
            floors.push_back(f[0]);
            floorPeaks.push_back(f[1]);
            saves.push_back(s[0]);
            savePeaks.push_back(s[1]);
        }
        const double load = median(loads), floorTime = median(floors), saveTime = median(saves);
        perBody = std::max({perBody, median(loadPeaks) / n, median(savePeaks) / n});
        const double us = 1e6 / n;
        std::printf("%9d %8.2f %9.2f %9.2f %10.2f %9.2f %9.2f %10.2f %10.2f %10.2f %5s\n", n,
                    made[0] / 1000.0 / n, load * us, floorTime * us, load / floorTime, saveTime * us,
                    saveTime / load, median(loadPeaks) / n, median(savePeaks) / n, median(floorPeaks) / n,
                    same ? "yes" : "NO");
        std::printf(
            "%9s load, per body: reading the file into the tree %.2f us, Deserialize %.2f us, freeing "
            "the tree %.2f us\n",
            "", median(parses) * us, median(deserializes) * us, median(frees) * us);
        std::vector<double> loadFloor, saveLoad;
        for (std::size_t r = 0; r < loads.size(); ++r) {
            loadFloor.push_back(loads[r] / floors[r]);
            saveLoad.push_back(saves[r] / loads[r]);
        }
        std::printf("%9s run by run: load / floor %.2f, save / load %.2f (medians of %zu runs)\n", "",
                    median(loadFloor), median(saveLoad), loads.size());
        std::fflush(stdout);
        std::filesystem::remove(file);
        std::filesystem::remove(file + ".saved");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--make")
        return make(std::atoi(args[1].c_str()), args[2]);
    if (args.size() == 2 && args[0] == "--load")
        return load(args[1]);
    if (args.size() == 3 && args[0] == "--save")
        return save(std::atoi(args[1].c_str()), args[2]);
    if (args.size() == 2 && args[0] == "--floor")
        return floorPass(args[1]);

    int runs = 3;
    std::string folder = ".";
    std::vector<int> sizes;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--runs" && k + 1 < args.size())
            runs = std::max(1, std::atoi(args[++k].c_str()));
        else if (args[k] == "--dir" && k + 1 < args.size())
            folder = args[++k];
        else if (std::atoi(args[k].c_str()) > 0)
            sizes.push_back(std::atoi(args[k].c_str()));
        else {
            std::fprintf(stderr, "usage: %s [--runs R] [--dir FOLDER] [N ...]\n", argv[0]);
            return 2;
        }
    }
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};
    return drive(runs, folder, sizes);
}
