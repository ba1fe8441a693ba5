// Reading a reader tree from inside the library without the copies that the public getters make:
// names are views, children are spans of the node's own array and texts are views of the tree's.
#pragma once

#include "ZEBTQEntities/ZEBTQDeserializer.h"

#include <cstdint>
#include <span>
#include <string>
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
    // Whether there is a child of that name, as HasElement tells.
    static bool Has(const ZEBTQDeserializer& node, std::u16string_view name) {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        return node.FindRun(name, begin, end);
    }
    // The next child of that name and its value, as GetElement (name, child, value) gives them.
    static HRESULT Element(const ZEBTQDeserializer& node, std::u16string_view name, ZEBTQDeserializer*& child,
                           int& value);
    static HRESULT Element(const ZEBTQDeserializer& node, std::u16string_view name, ZEBTQDeserializer*& child,
                           double& value);
    static HRESULT Element(const ZEBTQDeserializer& node, std::u16string_view name, ZEBTQDeserializer*& child,
                           bool& value);
    static HRESULT Element(const ZEBTQDeserializer& node, std::u16string_view name, ZEBTQDeserializer*& child,
                           std::u16string& value);
    // The attribute of that name, as GetAttribute (name, value) gives it.
    static HRESULT Attribute(const ZEBTQDeserializer& node, std::u16string_view name, int& value);
    static HRESULT Attribute(const ZEBTQDeserializer& node, std::u16string_view name, double& value);
    static HRESULT Attribute(const ZEBTQDeserializer& node, std::u16string_view name, bool& value);
    static HRESULT Attribute(const ZEBTQDeserializer& node, std::u16string_view name, std::u16string& value);
    // The text of the String attribute of that name, which holds until the tree is freed. A missing
    // attribute or one of another type is reported as GetAttribute (name, text) reports it, and fails.
    static bool Text(const ZEBTQDeserializer& node, std::u16string_view name, std::u16string_view& text);
};
