// A small host: it builds a slider-crank mechanism, saves it as an XML file through the example XML
// host, loads the file into a new world, saves that world again and checks that both files are the
// same. Usage: zebtq_demo [folder]: the two files, zebtq_demo_model.xml and
// zebtq_demo_model.again.xml, go into the folder (default: the build folder the demo was built in).
// The demo reads only the file it wrote; a path that is not a folder is refused, never written over.
#include "DemoMechanism.h"

#include <XmlHost/XmlReaderNode.h>
#include <XmlHost/XmlWriterNode.h>
#include <ZEBTQEntities/ZEBTQEntities.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using zebtq_demo::Mechanism;

bool save(const ZEBTQWorld& world, const std::string& path) {
    zebtq_xml::XmlWriterNode root;
    if (FAILED(world.Serialize(&root)) || FAILED(root.Open(ZEBFromUTF8(path))) || FAILED(root.Close())) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), root.lastError().c_str());
        return false;
    }
    return true;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [folder]\n", argv[0]);
        return 1;
    }
    const std::filesystem::path folder = argc > 1 ? argv[1] : ZEBTQ_DEMO_OUTPUT_DIR;
    std::error_code failure;
    if (!std::filesystem::is_directory(folder, failure)) {
        std::fprintf(stderr, "%s is not a folder: give the folder to write the demo's two files into\n",
                     folder.string().c_str());
        return 1;
    }
    const std::string path = (folder / "zebtq_demo_model.xml").string();
    const std::string again = (folder / "zebtq_demo_model.again.xml").string();

    Mechanism original;
    zebtq_demo::build(original);
    if (!save(*original.world, path))
        return 1;

    Mechanism loaded;
    zebtq_xml::XmlReaderNode reader;
    if (FAILED(reader.Load(ZEBFromUTF8(path)))) {
        std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), reader.lastError().c_str());
        return 1;
    }
    try {
        if (FAILED(loaded.world->Deserialize(&reader))) {
            std::fprintf(stderr, "%s holds no model\n", path.c_str());
            return 1;
        }
    } catch (const QELException& error) {
        std::fprintf(stderr, "%s refers to an entity of the wrong kind: %s\n", path.c_str(), error.what());
        return 1;
    }
    loaded.adoptLoaded();
    if (!save(*loaded.world, again))
        return 1;

    const bool same = contents(path) == contents(again);
    std::printf("model written to %s\n", path.c_str());
    std::printf("  bodies %d, geometries %d, variables %d, values %d, attributes %d\n",
                loaded.world->GetBodyCount(), loaded.world->Count<ZEBTQGeometry>(),
                loaded.world->Count<ZEBTQVariable>(), loaded.world->Count<ZEBTQValue>(),
                loaded.world->Count<ZEBTQAttribute>());
    for (int i = 0; i < loaded.world->GetBodyCount(); ++i) {
        QELSharedHandle<ZEBTQBody> body;
        loaded.world->Get<ZEBTQBody>(i, body);
        double mass = 0;
        body->GetMass(mass);
        std::printf("  body %-12s mass %-5g geometries %d%s\n", ZEBToUTF8(body->getEntityName(0)).c_str(),
                    mass, body->GetGeometryCount(), body->IsFixed() ? "  (fixed)" : "");
    }
    std::printf("loaded and written again to %s: %s\n", again.c_str(), same ? "identical" : "DIFFERENT");
    return same ? 0 : 2;
}
