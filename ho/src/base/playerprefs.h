// The preferences of the player at the keyboard, for the folders below the settings that read
// and write them (the cursor's punishment flag, the chapter save): the preferences store, the
// current profile's slot, and the write of the preferences file (whose checksum record follows
// on the preferences' own save path). The settings implement it and register while they exist;
// without them Find gives null and the callers keep nothing.
#pragma once

class TPrefs;

class TPlayerPrefs {
public:
    virtual ~TPlayerPrefs() = default;

    // The preferences store; never null while registered.
    virtual TPrefs* GetPrefs() = 0;
    // The slot of the current profile; -1 (the global slot) when nobody is chosen.
    virtual int GetCurrentUser() = 0;
    // Writes the preferences file with what the store holds now; false when the write was
    // refused (the previous file is then kept).
    virtual bool SavePrefs() = 0;

    // The registered preferences, else none.
    static TPlayerPrefs* Find() { return mCurrent; }
    static void SetCurrent(TPlayerPrefs* prefs) { mCurrent = prefs; }

private:
    static inline TPlayerPrefs* mCurrent = nullptr;
};
