// A writer node that stores the finished serialization tree in an XML file.
#pragma once

#include "ZEBTQEntities/ZEBTQSerializer.h"

#include <cstddef>
#include <memory>
#include <string>

namespace zebtq_xml {

// The writer side of the example host. The host makes a root XmlWriterNode, optionally sets its
// version, calls Open with the file to write, hands the root to the model's Serialize operations and
// calls Close, which writes the whole tree below this node as one XML document (see README.md in
// this folder for the format). Every node of the tree is an XmlWriterNode made by CreateChild.
//
// The document is format 2 of README.md. Close never leaves a broken file behind: the document goes to
// "<target>.partial" first, which replaces the target only once it is complete; on any failure the partial
// file is removed and an earlier file at the target stays as it was.
class XmlWriterNode : public ZEBTQSerializer {
public:
    XmlWriterNode() = default;
    ~XmlWriterNode() override;

    // The nodes of a tree are cut from slabs shared by the nodes made one after another, rather than
    // taken from the heap one by one (a type derived from this one with members of its own still
    // gets its nodes from the heap).
    static void* operator new(std::size_t bytes);
    static void operator delete(void* node, std::size_t bytes) noexcept;

    // Remembers the file that Close writes (a path, UTF-16 here, UTF-8 for the file system). Fails
    // for an empty path, a path with a NUL or one with no UTF-8 form (a lone surrogate).
    HRESULT Open(const std::u16string& target) override;
    // Writes the tree to the file given to Open and ends the Open: S_OK, or E_FAIL with lastError()
    // telling why (no Open, a tree deeper than kMaxDepth, a text longer than kMaxTextBytes, a node
    // that is not an XmlWriterNode, a file system error).
    HRESULT Close() override;
    ZEBTQSerializer* CreateChild() override;

    // The same document as Close writes, into `document` (untouched on failure). Needs no Open.
    HRESULT WriteToMemory(std::string& document);

    // Why the last Open, Close or WriteToMemory failed; empty after one that succeeded.
    const std::string& lastError() const;

private:
    // Walks the tree and writes the document into a buffer; defined with the writer.
    class Emitter;
    // The nodes below a root, made by CreateChild.
    class Part;
    // The file of an Open and the message of a failure, for the nodes that have either.
    class Sessions;

    HRESULT fail(std::string message);

    // A node keeps nothing of its own beyond the tree's record: the file of an Open and the message of
    // a failure are kept beside the nodes, by address, for the few nodes that have either (see
    // XmlWriterNode.cpp).
};

} // namespace zebtq_xml
