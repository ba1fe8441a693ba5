// Helpers of the XML host's tests: comparing a loaded reader tree with the writer tree it came from,
// and a scratch folder for files.
#pragma once

#include "support/MemoryTree.h"

#include "ZEBTQEntities/ZEBTQDeserializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zebtq_xml_test {

// What a reader tree should hold for a writer tree: each node's name, version and value (type and
// value, doubles bit for bit), the last attribute of each name, and the children of each name in the
// order of addition. Failures name the path of the node.
void expectSameTree(const zebtq_test::MemoryWriter& expected, const ZEBTQDeserializer& actual);

// The type and value of a reader node's own value, or of one of its attributes ("missing" when it
// has none of that name), found through the public getters: "None", "Bool true", "Int 3",
// "Double 0.1 (0x3fb999999999999a)", "String u\"a\\u0000b\"".
std::string describeValue(const ZEBTQDeserializer& node);
std::string describeAttribute(const ZEBTQDeserializer& node, const std::u16string& name);

// The children of a reader node, without moving cursors or versions.
std::size_t childCount(const ZEBTQDeserializer& node);
// The nth child of that name, or null.
const ZEBTQDeserializer* childOf(const ZEBTQDeserializer& node, const std::u16string& name,
                                 std::size_t nth = 0);

// A reader node that holds nothing: no name, value, children, and the default version.
void expectEmpty(const ZEBTQDeserializer& node);

// The tree in format 1 (README.md of the host), written through libxml2's text writer with its own
// escaping, as the host wrote that format: what older files hold.
std::string formatOne(const zebtq_test::MemoryWriter& root);

// A fresh folder under the system's temporary folder for each test, removed afterwards.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path file(const std::string& name) const { return m_folder / name; }
    static std::string contents(const std::filesystem::path& path);
    static void store(const std::filesystem::path& path, const std::string& text);
    // Every entry of the folder, sorted by name.
    std::vector<std::string> entries() const;

private:
    std::filesystem::path m_folder;
};

} // namespace zebtq_xml_test
