/*
 * Turns XML text into plain element trees and back. ParseXmlBridge lets pugixml split the text
 * with its own escape handling switched off, then Convert copies each element and its subtree,
 * sending names, attribute values and text through XmlBridgeDecode. WriteXmlBridge walks a tree
 * the other way and escapes with XmlBridgeSafeString. Both directions share the two entity tables,
 * so a character escaped on writing is restored on reading.
 */
#include "core/prefs/xmlbridge.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <string>

namespace {

// Entry i here belongs to entry i of kEntityNames, and the loops below count to 5: a new entity
// needs all of them changed.
char const kEntityChars[] = {'&', '<', '>', '"', '\''};
char const* const kEntityNames[] = {"amp;", "lt;", "gt;", "quot;", "apos;"};

// Runs of white space become one blank; leading and trailing white space disappears.
std::string Normalise(char const* text) {
    std::string out;
    bool blank = false;
    for (char const* p = text; *p; ++p) {
        if (std::isspace(static_cast<unsigned char>(*p))) {
            // The blank is only remembered, then written before the next visible character, so "
            // a \n b " gives "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += *p;
    }
    return out;
}

void Convert(pugi::xml_node node, TXmlBridgeElement* element) {
    element->name = XmlBridgeDecode(node.name());
    for (pugi::xml_attribute a : node.attributes())
        element->attributes.emplace_back(XmlBridgeDecode(a.name()), XmlBridgeDecode(a.value()));
    std::string content;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            element->children.emplace_back();
            Convert(child, &element->children.back());
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            // White space is trimmed before decoding, so a line break written as &#10; survives
            // while the writer's indentation goes. Text pieces split by child elements are joined
            // with one blank.
            std::string piece = Normalise(child.value());
            if (piece.empty()) continue;
            if (!content.empty()) content += ' ';
            content += piece;
        }
    }
    element->content = XmlBridgeDecode(content.c_str());
}

}  // namespace

str TXmlBridgeElement::Attribute(char const* attribute) const {
    // The first match wins. A missing attribute gives the same empty string as an empty one;
    // HasAttribute tells them apart.
    for (auto const& a : attributes)
        if (a.first == str(attribute)) return a.second;
    return str();
}

bool TXmlBridgeElement::HasAttribute(char const* attribute) const {
    for (auto const& a : attributes)
        if (a.first == str(attribute)) return true;
    return false;
}

TXmlBridgeElement const* TXmlBridgeElement::Child(char const* child) const {
    for (auto const& c : children)
        if (c.name == str(child)) return &c;
    return nullptr;
}

bool ParseXmlBridge(char const* text, unsigned long length, std::vector<TXmlBridgeElement>* topLevel) {
    std::string source(text, length);
    size_t nul = source.find('\0');
    if (nul != std::string::npos) source.resize(nul);
    size_t start = source.find_first_not_of(" \t\r\n");
    // pugixml refuses a tag without a name, so the unnamed root is cut off at both ends:
    // "<><a></a></>" becomes "<a></a>".
    if (start != std::string::npos && source.compare(start, 2, "<>") == 0) source.erase(0, start + 2);
    size_t end = source.find_last_not_of(" \t\r\n");
    if (end != std::string::npos && end >= 2 && source.compare(end - 2, 3, "</>") == 0)
        source.resize(end - 2);

    pugi::xml_document document;
    // parse_fragment admits text without a single root. Escapes stay off because XmlBridgeDecode
    // handles them; decoding in both places would turn "&amp;lt;" into "<" instead of "&lt;".
    unsigned int options = (pugi::parse_default | pugi::parse_fragment) & ~pugi::parse_escapes;
    pugi::xml_parse_result result =
        document.load_buffer(source.data(), source.size(), options, pugi::encoding_utf8);
    for (pugi::xml_node child : document.children()) {
        if (child.type() != pugi::node_element) continue;
        topLevel->emplace_back();
        Convert(child, &topLevel->back());
    }
    return static_cast<bool>(result);
}

str XmlBridgeSafeString(char const* text) {
    if (!text) return str();
    std::string out;
    for (char const* p = text; *p; ++p) {
        // The sign matters: bytes from 128 up are negative here and so take the numeric form too.
        // Byte 233 reads as -23 and becomes "&#233;".
        auto c = static_cast<signed char>(*p);
        if (c < 32) {
            out += "&#" + std::to_string(static_cast<unsigned char>(*p)) + ";";
            continue;
        }
        bool named = false;
        for (int i = 0; i < 5; ++i) {
            if (*p == kEntityChars[i]) {
                out += '&';
                out += kEntityNames[i];
                named = true;
                break;
            }
        }
        if (!named) out += *p;
    }
    return str(out.c_str());
}

str XmlBridgeDecode(char const* text) {
    std::string out;
    for (char const* p = text; *p; ++p) {
        if (*p != '&') {
            out += *p;
            continue;
        }
        bool done = false;
        for (int i = 0; i < 5 && !done; ++i) {
            size_t n = std::strlen(kEntityNames[i]);
            if (std::strncmp(p + 1, kEntityNames[i], n) == 0) {
                out += kEntityChars[i];
                // Stops on the semicolon, which the loop's ++p then passes.
                p += n;
                done = true;
            }
        }
        if (!done && p[1] == '#') {
            char const* semicolon = std::strchr(p + 2, ';');
            if (semicolon) {
                char value = static_cast<char>(std::atoi(p + 2) & 0xFF);
                // A zero byte would end the text: such references are dropped.
                if (value) out += value;
                p = semicolon;
                done = true;
            }
        }
        // An ampersand that starts no known reference stays as plain text.
        if (!done) out += '&';
    }
    return str(out.c_str());
}

void WriteXmlBridge(TXmlBridgeElement const& element, int indent, str* out) {
    str pad;
    for (int i = 0; i < indent; ++i) pad += ' ';
    *out += pad + "<" + element.name;
    for (auto const& a : element.attributes) {
        *out += "\n" + pad + "    " + XmlBridgeSafeString(a.first.c_str()) + "=\"" +
                XmlBridgeSafeString(a.second.c_str()) + "\"";
    }
    *out += ">\n";
    if (!element.content.empty()) *out += pad + XmlBridgeSafeString(element.content.c_str()) + "\n";
    for (auto const& child : element.children) WriteXmlBridge(child, indent + 4, out);
    *out += pad + "</" + XmlBridgeSafeString(element.name.c_str()) + ">\n";
}
