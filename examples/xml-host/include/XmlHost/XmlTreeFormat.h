// Limits of the example host's XML form of the serialization tree.
#pragma once

#include <cstddef>

namespace zebtq_xml {

// The deepest tree a file may hold, counting the root node as level 1. The writer refuses to write a
// deeper tree and the reader refuses to read one, so every file the writer makes can be read back.
// It stays below libxml2's own limit of 256 nested XML elements (a tree level is one <node>, and the
// document adds <zebtq-tree> above the root and <attr> below the deepest node), so that every tree
// within it is a document libxml2 reads. (On a far deeper file libxml2, which parses ahead of the
// reader, may report its own limit first.)
inline constexpr int kMaxDepth = 250;

// The most text one node or attribute may hold: its name, value and version together, in bytes of
// their UTF-8 (or hexadecimal) form. libxml2 reads no start tag of 10,000,000 bytes or more unless
// told to read huge documents, which the reader never does; escaping makes a byte at most six
// ("&quot;"), so a start tag within this limit always stays readable. The writer refuses more.
inline constexpr std::size_t kMaxTextBytes = 1'000'000;

} // namespace zebtq_xml
