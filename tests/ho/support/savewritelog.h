// The chapter's stored save as each write of the preferences file leaves it. Once installed it
// is the player's preferences the game's writers use (it passes everything on to the settings)
// and, at every write they report, notes what the current player's preferences hold under
// "<chapter>.save": a saved chapter's text, or "" where the save was cleared. It stays in place
// until the settings are made again; while no settings exist it offers no preferences.
#pragma once

#include <string>
#include <vector>

#include "base/playerprefs.h"
#include "core/prefs/prefs.h"
#include "frontend/settings.h"

class TSaveWriteLog : public TPlayerPrefs {
public:
    explicit TSaveWriteLog(std::string const& chapterName) : mKey(chapterName + ".save") {}
    ~TSaveWriteLog() override {
        if (Find() == this) SetCurrent(TSettings::GetInstance());
    }
    TSaveWriteLog(TSaveWriteLog const&) = delete;
    TSaveWriteLog& operator=(TSaveWriteLog const&) = delete;

    // From now on the writes are noted; the ones before are forgotten.
    void Install() {
        writes.clear();
        SetCurrent(this);
    }

    TPrefs* GetPrefs() override {
        TSettings* settings = TSettings::GetInstance();
        return settings ? settings->GetPrefs() : nullptr;
    }
    int GetCurrentUser() override {
        TSettings* settings = TSettings::GetInstance();
        return settings ? settings->GetCurrentUser() : -1;
    }
    bool SavePrefs() override {
        TSettings* settings = TSettings::GetInstance();
        if (!settings || !settings->SavePrefs()) return false;
        writes.push_back(Stored());
        return true;
    }

    // What the current player's preferences hold under the chapter's key now.
    std::string Stored() {
        TPrefs* prefs = GetPrefs();
        if (!prefs) return std::string();
        return prefs->GetStr(mKey.c_str(), str(), prefs->GetInt("curuser", -1, -1)).c_str();
    }
    // The writes that stored a chapter's text, and those that left the save empty.
    int Saves() const { return Count(false); }
    int Clears() const { return Count(true); }

    std::vector<std::string> writes;

private:
    int Count(bool empty) const {
        int count = 0;
        for (std::string const& text : writes) count += text.empty() == empty ? 1 : 0;
        return count;
    }

    std::string mKey;
};
