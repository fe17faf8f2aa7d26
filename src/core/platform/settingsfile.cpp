#include "core/platform/settingsfile.h"

#include <pugixml.hpp>

#include <fstream>
#include <sstream>

#include "core/base/debug.h"
#include "core/platform/platform.h"

bool TSettingsFile::Apply(str const& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    return ApplyText(text.data(), text.size());
}

bool TSettingsFile::ApplyText(char const* text, unsigned long length) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text, length);
    if (!parsed) {
        WriteDbg("settings: cannot parse XML (%s at byte %ld)", parsed.description(),
                 static_cast<long>(parsed.offset));
        return false;
    }
    for (pugi::xml_node top : doc.children()) {
        if (top.type() != pugi::node_element || str(top.name()) != str("settings")) continue;
        for (pugi::xml_node entry : top.children()) {
            if (entry.type() != pugi::node_element) continue;
            TPlatform::SetConfig(entry.name(), entry.text().get());
        }
        return true;
    }
    return false;
}
