// The host's nodes live in slabs shared by the nodes made one after another. A tree made in one
// thread and freed in another gives its slabs back, and loading and freeing trees over and over
// keeps no more than a slab or two.
#include <XmlHost/XmlReaderNode.h>
#include <XmlHost/XmlWriterNode.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace {

// A root with `count` leaves, each with a double; more nodes than one slab holds.
std::string wideDocument(int count) {
    std::string document = "<zebtq-tree format=\"2\" n=\"Root\">\n";
    for (int i = 0; i < count; ++i)
        document += "<Leaf d=\"" + std::to_string(i) + "\"/>";
    document += "\n</zebtq-tree>\n";
    return document;
}

constexpr int kLeaves = 60000;

TEST(XmlNodeSlabs, ATreeMadeInOneThreadIsReadAndFreedInAnother) {
    const std::string document = wideDocument(kLeaves);
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<zebtq_xml::XmlReaderNode> reader;
        std::unique_ptr<zebtq_xml::XmlWriterNode> writer;
        std::thread maker([&] {
            reader = std::make_unique<zebtq_xml::XmlReaderNode>();
            ASSERT_EQ(reader->LoadFromMemory(document), S_OK) << reader->lastError();
            writer = std::make_unique<zebtq_xml::XmlWriterNode>();
            for (int i = 0; i < kLeaves; ++i) {
                ZEBTQSerializer* child = nullptr;
                ASSERT_EQ(writer->AddElement(u"Leaf", child, 0.5 * i), S_OK);
            }
        });
        maker.join();
        ASSERT_TRUE(reader && writer);
        std::thread user([&] {
            ZEBTQDeserializer::ChildList leaves;
            reader->GetElements(leaves);
            ASSERT_EQ(leaves.size(), static_cast<std::size_t>(kLeaves));
            double last = 0;
            ASSERT_EQ(leaves.back()->GetValue(last), S_OK);
            EXPECT_EQ(last, kLeaves - 1);
            std::string written;
            ASSERT_EQ(writer->WriteToMemory(written), S_OK) << writer->lastError();
            std::size_t leaves_written = 0;
            for (std::size_t at = written.find("<Leaf "); at != std::string::npos;
                 at = written.find("<Leaf ", at + 1))
                ++leaves_written;
            EXPECT_EQ(leaves_written, static_cast<std::size_t>(kLeaves));
            reader.reset();
            writer.reset();
        });
        user.join();
    }
}

TEST(XmlNodeSlabs, LoadingAndFreeingTreesOverAndOverKeepsNoMoreThanAFewSlabs) {
    const std::string document = wideDocument(kLeaves);
    // The heap's bytes in use, mapped chunks included.
    const auto mapped = [] {
        const auto info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    double first = 0;
    for (int round = 0; round < 20; ++round) {
        {
            zebtq_xml::XmlReaderNode reader;
            ASSERT_EQ(reader.LoadFromMemory(document), S_OK) << reader.lastError();
        }
        if (round == 0)
            first = mapped();
        // A slab is 2 MiB; the thread's current one stays.
        EXPECT_LE(mapped(), first + 3 * 2.1e6) << "round " << round;
    }
}

} // namespace
