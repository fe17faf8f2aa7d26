#include "core/platform/settingsfile.h"

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/xml/xmlnode.h"

bool TSettingsFile::Apply(str const& name) {
    TXmlNode document;
    if (!document.ParseFile(name.c_str())) {
        // Half a settings file is not applied: a value cut short could be taken for a whole one.
        if (TFile::Exists(name)) WriteDbg("Settings file %s refused: it was not read whole", name.c_str());
        return false;
    }
    return ApplyTree(document);
}

bool TSettingsFile::ApplyText(char const* text, unsigned long length) {
    TXmlNode document;
    if (!document.ParseString(text, length)) {
        WriteDbg("Settings text refused: it was not read whole");
        return false;
    }
    return ApplyTree(document);
}

bool TSettingsFile::ApplyTree(TXmlNode& document) {
    TXmlNode* settings = document.GetChild("settings");
    if (!settings) return false;
    settings->ResetChildren();
    str name;
    TXmlNode* entry = nullptr;
    while (settings->GetNextChild(&name, &entry)) {
        // Comments and declarations inside the element are not settings.
        if (name[0] == '!' || name[0] == '?' || name.empty()) continue;
        TPlatform::SetConfig(name, entry->GetContent());
    }
    return true;
}
