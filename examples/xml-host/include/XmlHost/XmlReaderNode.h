// A reader node that builds the serialization tree from an XML file.
#pragma once

#include "ZEBTQEntities/ZEBTQDeserializer.h"

#include <memory>
#include <string>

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
// Neither load keeps state between calls or touches any process-wide setting beyond libxml2's own
// one-time initialisation, and their work is linear in the size of the input with the nesting
// bounded by kMaxDepth, so LoadFromMemory suits fuzzing.
class XmlReaderNode : public ZEBTQDeserializer {
public:
    XmlReaderNode() = default;

    // Reads the regular file at `source` (a path, UTF-16 here, UTF-8 for the file system).
    HRESULT Load(const std::u16string& source) override;
    // Reads a document held in memory.
    HRESULT LoadFromMemory(const std::string& document);

    // Why the last load failed, with the line of the document where it could tell; empty after a
    // load that succeeded.
    const std::string& lastError() const;

private:
    // Reads the document through libxml2's reader and builds the nodes; defined with the reader.
    class Builder;

    HRESULT fail(std::string message);

    // Made by the first failure, so that the nodes below a root carry one pointer.
    std::unique_ptr<std::string> m_error;
    bool m_holdsTree = false;
};

} // namespace zebtq_xml
