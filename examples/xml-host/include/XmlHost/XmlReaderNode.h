// A reader node that builds the serialization tree from an XML file.
#pragma once

#include "ZEBTQEntities/ZEBTQDeserializer.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zebtq_xml {

// The reader side of the example host. The host makes a root XmlReaderNode, calls Load with the
// file that an XmlWriterNode wrote (see README.md in this folder for the format) and hands the root
// to the model's Deserialize operations. Every node below the root is an XmlReaderNode.
//
// A load either builds the whole tree or nothing: on any failure the node stays as it was (empty,
// for a fresh node), lastError() tells why, and nothing read so far is kept. The reader reads
// nothing but the document itself: no network, no external entities, no document type
// declaration. A node holds one tree: a second load into a node that holds one fails.
//
// Both formats of README.md load (a file written today is format 2). Neither load keeps state
// between calls or touches any process-wide setting, and their work is linear in the size of the
// input with the nesting bounded by kMaxDepth, so LoadFromMemory suits fuzzing.
class XmlReaderNode : public ZEBTQDeserializer {
public:
    XmlReaderNode() = default;
    ~XmlReaderNode() override;

    // The nodes of a tree are cut from slabs shared by the nodes made one after another, rather than
    // taken from the heap one by one (a type derived from this one with members of its own still
    // gets its nodes from the heap).
    static void* operator new(std::size_t bytes);
    static void operator delete(void* node, std::size_t bytes) noexcept;

    // Reads the regular file at `source` (a path, UTF-16 here, UTF-8 for the file system).
    HRESULT Load(const std::u16string& source) override;
    // Reads a document held in memory.
    HRESULT LoadFromMemory(std::string_view document);

    // Why the last load failed, with the line of the document where it could tell; empty after a
    // load that succeeded.
    const std::string& lastError() const;

private:
    // Reads the document's tags and builds the nodes; defined with the reader.
    class Builder;
    // The nodes below a root, made by the reader: each holds a tree by its type.
    class Part;

    HRESULT fail(std::string message);
    bool holdsTree() const;
    void setHoldsTree();
    void clearError();

    // A node keeps nothing of its own beyond the tree's record: whether a root holds a tree and the
    // message of a failed load are kept beside the nodes, by address, for the few nodes that have
    // either (see XmlReaderNode.cpp).
};

} // namespace zebtq_xml
