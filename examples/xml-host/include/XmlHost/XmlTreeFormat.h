// Limits of the example host's XML form of the serialization tree.
#pragma once

#include <cstddef>

namespace zebtq_xml {

// The deepest tree a file may hold, counting the root node as level 1. The writer refuses to write a
// deeper tree and the reader refuses to read one (at the start tag that goes too deep), so every
// file the writer makes can be read back. It stays below libxml2's limit of 256 nested XML elements
// (a tree level is one element, and format 1 adds <zebtq-tree> above the root and both formats
// <attr> below the deepest node), so that other tools read every file too.
inline constexpr int kMaxDepth = 250;

// The most text one node or attribute may hold: its name, value and version together, in bytes of
// their UTF-8 (or hexadecimal, or digits) form before escaping. The writer refuses more and the
// reader refuses a file with more. Escaping makes a byte at most six ("&quot;"), and the attributes
// written in a node's start tag are short, so every start tag stays below the 10,000,000 bytes that
// libxml2 reads without its "huge" option.
inline constexpr std::size_t kMaxTextBytes = 1'000'000;

} // namespace zebtq_xml
