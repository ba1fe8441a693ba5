/*
 * Cuts a text into equation texts and later turns these into equations of a factory. Parse gathers
 * the pieces in a local vector and moves them into the model only after the last one has passed,
 * so an error midway discards the pieces already gathered.
 */
#include "Equations/ZEBHXParser.h"

#include "Equations/ZEBHXFactory.h"

#include <string>
#include <string_view>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view piece) {
    while (!piece.empty() && isSpace(piece.front()))
        piece.remove_prefix(1);
    while (!piece.empty() && isSpace(piece.back()))
        piece.remove_suffix(1);
    return piece;
}

bool bracketsBalance(std::string_view equation) {
    long depth = 0;
    for (char c : equation) {
        // Checking the depth at each closing bracket rejects ")(", whose counts match.
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

int ZEBHXModel::FillFactory(ZEBHXFactory* factory, ZEBRNQIntArray& ids, int options, void*, void*) const {
    if (!factory || options != 0)
        return -1;
    // Identifiers are added behind those already in the array: a factory holding 3 equations and a
    // model of 2 append 3 and 4.
    for (const ZEBRNQString& text : m_equations)
        ids.Append(factory->CreateEquation(text.CastToCharPtr())->GetId());
    return static_cast<int>(m_equations.size());
}

int ZEBHXParser::Parse(const char* text, ZEBHXModel& model, ZEBRNQIntArray&, ZEBHXParserMessenger& messenger,
                       void*) {
    if (!text) {
        messenger.AddMessage("no text to parse");
        return NoText;
    }
    std::vector<ZEBRNQString> equations;
    std::string_view rest(text);
    while (true) {
        // Brackets do not protect a semicolon: "(a;b)" fails on its first piece "(a". Without a
        // further semicolon the piece is the whole rest, so "a=1; ;b=2" gives "a=1" and "b=2".
        const std::size_t end = rest.find(';');
        const std::string_view equation = trimmed(rest.substr(0, end));
        if (!equation.empty()) {
            if (!bracketsBalance(equation)) {
                messenger.AddMessage(("unbalanced brackets in: " + std::string(equation)).c_str());
                return UnbalancedBrackets;
            }
            equations.emplace_back(std::string(equation).c_str());
        }
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    model.m_equations = std::move(equations);
    return 0;
}
