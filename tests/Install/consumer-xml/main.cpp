// A host outside the project that reads and writes model files through the installed XML host.
#include <XmlHost/XmlReaderNode.h>
#include <XmlHost/XmlWriterNode.h>
#include <ZEBTQEntities/ZEBTQEntities.h>

#include <cstdio>
#include <string>

// The exit code tells which stage failed: 1 for writing, 2 for reading, 3 for wrong content. The
// model file is named after the executable and lies beside it.
int main(int, char** argv) {
    const std::u16string path = ZEBFromUTF8(std::string(argv[0]) + ".xml");
    {
        // The first world is destroyed before reading starts, so what the second world holds
        // beyond its own globals comes from the file.
        auto basicWorld = QELBasicWorld::create(u"BasicWorld");
        auto world = ZEBTQWorld::create(basicWorld);
        auto body = ZEBTQBody::create(u"Arm");
        body->SetMass(2.5);
        world->Add<ZEBTQBody>(body);
        zebtq_xml::XmlWriterNode root;
        // The tree is filled before the file is opened. The chain stops at the first failure.
        if (FAILED(world->Serialize(&root)) || FAILED(root.Open(path)) || FAILED(root.Close())) {
            std::printf("cannot write: %s\n", root.lastError().c_str());
            return 1;
        }
        ZEBTQBody::destroy(body);
        ZEBTQWorld::destroy(world);
    }
    auto basicWorld = QELBasicWorld::create(u"BasicWorld");
    auto world = ZEBTQWorld::create(basicWorld);
    zebtq_xml::XmlReaderNode reader;
    if (FAILED(reader.Load(path)) || FAILED(world->Deserialize(&reader))) {
        std::printf("cannot read: %s\n", reader.lastError().c_str());
        return 2;
    }
    // The world's global body and the arm, in the order of their identifiers.
    QELSharedHandle<ZEBTQBody> arm;
    for (int i = 0; i < world->GetBodyCount(); ++i) {
        QELSharedHandle<ZEBTQBody> body;
        world->Get<ZEBTQBody>(i, body);
        if (body->getEntityName(0) == u"Arm")
            arm = body;
    }
    double mass = 0;
    // The null test must precede GetMass, which would otherwise be called through an empty handle.
    // 2.5 is exact in binary, so the comparison needs no tolerance.
    if (world->GetBodyCount() != 2 || !arm || FAILED(arm->GetMass(mass)) || mass != 2.5)
        return 3;
    std::printf("consumer: ok (%s, mass %g, through the XML host)\n",
                ZEBToUTF8(arm->getEntityName(0)).c_str(), mass);
    ZEBTQBody::destroy(arm);
    ZEBTQWorld::destroy(world);
    return 0;
}
