#include "core/platform/settingsfile.h"

#include <pugixml.hpp>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/platform.h"

namespace {

// An element's own text: its text pieces in order, one blank between two pieces.
str ElementText(pugi::xml_node element) {
    str text;
    for (pugi::xml_node piece : element.children()) {
        if (piece.type() != pugi::node_pcdata && piece.type() != pugi::node_cdata) continue;
        if (!text.empty()) text += ' ';
        text += str(piece.value());
    }
    return text;
}

}  // namespace

bool TSettingsFile::Apply(str const& path) {
    str text;
    unsigned long length = 0;
    if (!TFile::ReadAll(path, &text, &length)) return false;  // no settings file: nothing changes
    return ApplyText(text.c_str(), length);
}

bool TSettingsFile::ApplyText(char const* text, unsigned long length) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text, length);
    if (!parsed) {
        WriteDbg("settings: cannot parse XML (%s at byte %ld); settings unchanged", parsed.description(),
                 static_cast<long>(parsed.offset));
        return false;
    }
    // Only a top-level "settings" element counts (the document element or a sibling of it).
    for (pugi::xml_node top : doc.children()) {
        if (top.type() != pugi::node_element || str(top.name()) != str("settings")) continue;
        for (pugi::xml_node entry : top.children()) {
            if (entry.type() != pugi::node_element) continue;
            TPlatform::SetConfig(entry.name(), ElementText(entry));
        }
        return true;
    }
    return false;
}
