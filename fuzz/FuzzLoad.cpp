// Arbitrary bytes are read as an XML model file by the example host; whatever tree they make is
// loaded into a fresh world, written back, and everything is destroyed again. Nothing may crash,
// hang or leak.
#include <XmlHost/XmlReaderNode.h>
#include <XmlHost/XmlWriterNode.h>
#include <ZEBTQEntities/ZEBTQEntities.h>

#include "World/ZEBTQWorldKinds.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <class T> void collect(const ZEBTQWorld& world, std::vector<QELSharedHandle<ZEBTQEntity>>& out) {
    for (int i = 0; i < world.Count<T>(); ++i) {
        QELSharedHandle<T> entity;
        world.Get<T>(i, entity);
        out.push_back(entity);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zebtq_xml::XmlReaderNode reader;
    if (FAILED(reader.LoadFromMemory(std::string_view(reinterpret_cast<const char*>(data), size))))
        return 0;
    auto basicWorld = QELBasicWorld::create(u"BasicWorld");
    auto world = ZEBTQWorld::create(basicWorld);
    try {
        world->Deserialize(&reader);
    } catch (const QELException&) {
        // A reference to an entity of the wrong kind: the host's to handle.
    }
    zebtq_xml::XmlWriterNode root;
    world->Serialize(&root);
    std::string document;
    root.WriteToMemory(document);

    std::vector<QELSharedHandle<ZEBTQEntity>> entities;
    ZEBTQWorldKinds::forEach([&]<class T>(ZEBTQKindTag<T>) { collect<T>(*world, entities); });
    QELSharedHandle<ZEBTQBody> globalBody;
    world->GetGlobalBody(globalBody);
    entities.push_back(globalBody);
    for (auto& entity : entities)
        ZEBTQEntity::destroy(entity);
    ZEBTQWorld::destroy(world);
    return 0;
}
