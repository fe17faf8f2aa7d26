// The preferences of the player at the keyboard, for the folders below the settings that read
// and write them (the cursor's punishment flag, the chapter save): the preferences store, the
// current profile's slot, and the renewal of the preferences' checksum record that every writer
// owes after its write. The settings implement it and register while they exist; without them
// Find gives null and the callers keep nothing.
#pragma once

class TPrefs;

class TPlayerPrefs {
public:
    virtual ~TPlayerPrefs() = default;

    // The preferences store; never null while registered.
    virtual TPrefs* GetPrefs() = 0;
    // The slot of the current profile; -1 (the global slot) when nobody is chosen.
    virtual int GetCurrentUser() = 0;
    // Renews the checksum record after a write of the preferences file; false when it could
    // not be written.
    virtual bool SavePrefsChecksum() = 0;

    // The registered preferences, else none.
    static TPlayerPrefs* Find() { return mCurrent; }
    static void SetCurrent(TPlayerPrefs* prefs) { mCurrent = prefs; }

private:
    static inline TPlayerPrefs* mCurrent = nullptr;
};
