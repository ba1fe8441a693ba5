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

// Every kind the chain model registers.
void adoptAll(zebtq_test::Model& model) {
    adopt<ZEBTQBody>(model);
    adopt<ZEBTQGeometry>(model);
    adopt<ZEBTQVariable>(model);
    adopt<ZEBTQValue>(model);
    adopt<ZEBTQAttribute>(model);
    adopt<ZEBTQSupport>(model);
    adopt<ZEBTQSensor>(model);
    adopt<ZEBTQShape>(model);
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
        {"modeller geometry and stream-backed shapes",
         [](zebtq_test::Model& model) {
             zebtq_test::buildChain(model, 2);
             zebtq_test::buildPlanarChain(model, 2);
             zebtq_test::addStreamBacked(model);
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
        adoptAll(loaded);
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

// An older file, in format 1, loads the same world; saving that world writes format 2.
TEST_F(XmlWorld, AFormatOneFileLoadsTheSameModel) {
    zebtq_test::Model model;
    zebtq_test::buildChain(model, 3);
    model.numberIdentifiers();
    zebtq_test::MemoryWriter tree;
    ASSERT_EQ(model.world->Serialize(&tree), S_OK);
    const auto older = file("older.xml");
    store(older, zebtq_xml_test::formatOne(tree));

    zebtq_test::Model loaded;
    zebtq_xml::XmlReaderNode reader;
    ASSERT_EQ(reader.Load(ZEBFromUTF8(older.string())), S_OK) << reader.lastError();
    ASSERT_EQ(loaded.world->Deserialize(&reader), S_OK);
    adoptAll(loaded);
    EXPECT_EQ(treeOf(*loaded.world), zebtq_test::dump(tree));

    zebtq_xml::XmlWriterNode root;
    loaded.world->Serialize(&root);
    std::string document;
    ASSERT_EQ(root.WriteToMemory(document), S_OK);
    EXPECT_EQ(document.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zebtq-tree format=\"2\" ", 0), 0u)
        << document.substr(0, 200);
}

} // namespace
