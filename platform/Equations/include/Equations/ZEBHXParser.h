// Parsing equation texts into models, and filling factories from models.
#pragma once

#include "Equations/ZEBRNQIntArray.h"
#include "Equations/ZEBRNQString.h"
#include "System/ZEBPlatformExport.h"

#include <cstddef>
#include <vector>

class ZEBHXFactory;

// The messages a parse leaves, in order.
class ZEB_PLATFORM_API ZEBHXParserMessenger {
public:
    void AddMessage(const char* text) { m_messages.emplace_back(text); }
    int GetMessageCount() const { return static_cast<int>(m_messages.size()); }
    // Message i, which must lie in [0, GetMessageCount()).
    const ZEBRNQString& GetMessage(int i) const { return m_messages[static_cast<std::size_t>(i)]; }
    void Clear() { m_messages.clear(); }

private:
    std::vector<ZEBRNQString> m_messages;
};

// The result of a parse: the texts of the equations found, in the order of the text.
class ZEB_PLATFORM_API ZEBHXModel {
public:
    int GetEquationCount() const { return static_cast<int>(m_equations.size()); }
    // The text of equation i, which must lie in [0, GetEquationCount()).
    const ZEBRNQString& GetEquationText(int i) const { return m_equations[static_cast<std::size_t>(i)]; }

    // Creates one equation in `factory` per equation of the model, in order, and appends their
    // identifiers to `ids`. Returns the number of equations created (0 or more), or -1, with
    // nothing created, for a null factory or `options` other than 0. `bindings` and `context` are
    // passed through by the full library to its variable binding; the stand-in ignores them.
    int FillFactory(ZEBHXFactory* factory, ZEBRNQIntArray& ids, int options, void* bindings,
                    void* context) const;

private:
    friend class ZEBHXParser;
    std::vector<ZEBRNQString> m_equations;
};

class ZEB_PLATFORM_API ZEBHXParser {
public:
    // Error results of Parse.
    enum : int { NoText = 1, UnbalancedBrackets = 2 };

    // Splits `text` at every ';' into equations, trims white space (space, tab, line breaks, form
    // feed, vertical tab) from both ends of each and drops the empty ones. Returns 0 on success:
    // `model` then holds exactly the equations of the text (a text of white space and ';' only
    // gives none). On failure it returns NoText (null text) or UnbalancedBrackets (an equation whose
    // round brackets do not pair up), adds a message to `messenger` and leaves `model` as it was.
    // `ids` is filled by the full library with the identifiers the text refers to; the stand-in
    // leaves it untouched. `blackBoxes` (external functions the text may call) is ignored.
    static int Parse(const char* text, ZEBHXModel& model, ZEBRNQIntArray& ids,
                     ZEBHXParserMessenger& messenger, void* blackBoxes);
};
