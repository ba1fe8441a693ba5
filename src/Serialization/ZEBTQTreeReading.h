// Reading a reader tree from inside the library without the copies that the public getters make:
// names are views, children are spans of the node's own array and texts are views of the tree's.
#pragma once

#include "ZEBTQEntities/ZEBTQDeserializer.h"

#include <span>
#include <string_view>

struct ZEBTQTreeReading {
    using Children = std::span<ZEBTQDeserializer* const>;

    // Every child, as GetElements (children) lists them: names in order, within a name the order of
    // addition. No cursor moves. The span holds until a child is added to the node.
    static Children All(const ZEBTQDeserializer& node);
    // The children of that name, as GetElements (name, begin, end) hands them out (empty when there
    // is none). No cursor moves. The span holds until a child is added to the node.
    static Children Named(const ZEBTQDeserializer& node, std::u16string_view name);
    // The next child of that name, as GetElement (name, child) hands it out; null when there is none.
    static ZEBTQDeserializer* Next(const ZEBTQDeserializer& node, std::u16string_view name) {
        return node.NextChild(name);
    }
    // The text of the String attribute of that name, which holds until the tree is freed. A missing
    // attribute or one of another type is reported as GetAttribute (name, text) reports it, and fails.
    static bool Text(const ZEBTQDeserializer& node, std::u16string_view name, std::u16string_view& text);
};
