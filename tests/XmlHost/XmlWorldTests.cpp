// A whole model through a real XML file: written, loaded into a new world, written again.
#include "XmlTestSupport.h"

#include "support/MemoryTree.h"
#include "support/ModelBuilder.h"
#include "support/ReportCapture.h"

#include <XmlHost/XmlReaderNode.h>
#include <XmlHost/XmlWriterNode.h>

#include <gtest/gtest.h>

namespace {

using zebtq_xml_test::ScratchFolder;

class XmlWorld : public ScratchFolder {};

// The in-memory text of a world's tree, for comparing two worlds.
std::string treeOf(const ZEBTQWorld& world) {
    zebtq_test::MemoryWriter root;
    world.Serialize(&root);
    return zebtq_test::dump(root);
}

template <class T> void adopt(zebtq_test::Model& model) {
    for (int i = 0; i < model.world->Count<T>(); ++i) {
        QELSharedHandle<T> entity;
        model.world->Get<T>(i, entity);
        model.entities.push_back(entity);
    }
}

// A chain of bodies, and one of bodies and planar bodies with their planar geometries.
TEST_F(XmlWorld, AModelSurvivesAFile) {
    const std::pair<const char*, void (*)(zebtq_test::Model&)> builds[] = {
        {"bodies", [](zebtq_test::Model& model) { zebtq_test::buildChain(model, 4); }},
        {"planar bodies",
         [](zebtq_test::Model& model) {
             zebtq_test::buildChain(model, 2);
             zebtq_test::buildPlanarChain(model, 3);
         }},
    };
    for (const auto& [name, build] : builds) {
        SCOPED_TRACE(name);
        zebtq_test::Model model;
        build(model);
        model.numberIdentifiers();
        const auto path = file("model.xml");
        zebtq_xml::XmlWriterNode root;
        ASSERT_EQ(model.world->Serialize(&root), S_OK);
        ASSERT_EQ(root.Open(ZEBFromUTF8(path.string())), S_OK);
        ASSERT_EQ(root.Close(), S_OK) << root.lastError();

        zebtq_test::Model loaded;
        zebtq_xml::XmlReaderNode reader;
        ASSERT_EQ(reader.Load(ZEBFromUTF8(path.string())), S_OK) << reader.lastError();
        zebtq_test::ReportCapture reports;
        ASSERT_EQ(loaded.world->Deserialize(&reader), S_OK);
        EXPECT_EQ(reports.count(), 0);
        adopt<ZEBTQBody>(loaded);
        adopt<ZEBTQGeometry>(loaded);
        adopt<ZEBTQVariable>(loaded);
        adopt<ZEBTQValue>(loaded);
        adopt<ZEBTQAttribute>(loaded);
        adopt<ZEBTQSupport>(loaded);
        adopt<ZEBTQSensor>(loaded);
        EXPECT_EQ(treeOf(*loaded.world), treeOf(*model.world));

        // Written again, the file is the same, byte for byte.
        const auto again = file("again.xml");
        zebtq_xml::XmlWriterNode second;
        loaded.world->Serialize(&second);
        ASSERT_EQ(second.Open(ZEBFromUTF8(again.string())), S_OK);
        ASSERT_EQ(second.Close(), S_OK);
        EXPECT_EQ(contents(again), contents(path));
    }
}

} // namespace
