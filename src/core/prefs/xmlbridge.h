// A small private XML element tree for the preferences and hiscore files, read with pugixml
// and written in the engine's XML text form (every element with start and end tag, one
// attribute a line, bytes below 32 and above 127 as numeric references). It stands in until
// these readers move onto the engine's own XML tree.
#pragma once

#include <utility>
#include <vector>

#include "core/base/str.h"

struct TXmlBridgeElement {
    str name;
    std::vector<std::pair<str, str>> attributes;
    str content;
    std::vector<TXmlBridgeElement> children;

    str Attribute(char const* attribute) const;
    bool HasAttribute(char const* attribute) const;
    TXmlBridgeElement const* Child(char const* child) const;
};

// Parses text into its top-level elements. A leading "<>" and a trailing "</>" (an unnamed
// root as the writer writes it) are skipped. Returns false when the text is broken; the
// elements read before the fault are kept.
bool ParseXmlBridge(char const* text, unsigned long length, std::vector<TXmlBridgeElement>* topLevel);

// The text form of an element and its subtree, appended to out.
void WriteXmlBridge(TXmlBridgeElement const& element, int indent, str* out);

// Escapes text for writing: "&#n;" for bytes below 32 or above 127, entity names for & < > " '.
str XmlBridgeSafeString(char const* text);
// Decodes named entities and decimal references ("&#n;" gives the byte n).
str XmlBridgeDecode(char const* text);
