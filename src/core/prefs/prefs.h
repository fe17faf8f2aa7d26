// The persistent preferences of the game: values stored as bytes under text keys, per player
// profile (user slots) and once globally, grouped under an install key and written encrypted
// to "user:prefs.dat" as a sequence of chunks ("IKEY", "USER", "KVPR").
#pragma once

#include <map>
#include <vector>

#include "core/base/str.h"

class TEncrypt;
class TPrefsFileWatcher;

class TPrefs {
public:
    using TValue = std::vector<signed char>;
    using TSlot = std::map<str, TValue>;
    using TSlotList = std::vector<TSlot>;

    // The watcher (not owned; null: nobody) is told from the start, so that the rewrite of the
    // older file form while the file is read passes it too.
    explicit TPrefs(bool save, TPrefsFileWatcher* watcher = nullptr);
    ~TPrefs();
    TPrefs(TPrefs const&) = delete;
    TPrefs& operator=(TPrefs const&) = delete;

    // user -1 is the global slot; user n the slot of profile n.
    str GetStr(str key, str defaultValue, int user);
    int GetInt(str key, int defaultValue, int user);
    void SetStr(str key, str value, int user, bool saveNow);
    void SetInt(str key, int value, int user, bool saveNow);
    unsigned int GetNumUsers();
    void DeleteUser(unsigned int user);
    // Writes the whole store. False (with a log line) when the file could not be replaced or
    // the watcher refused the new content; the previous file is then left as it was.
    bool SavePrefs();

    // Told around each replacement of the file (null: nobody); not owned.
    void SetFileWatcher(TPrefsFileWatcher* watcher) { mWatcher = watcher; }

    str GetInstallKey() const { return mInstallKey; }
    // True when the file on the disk could not be read whole when these preferences were made.
    bool WasDamaged() const { return mDamaged; }

    static char const* const kFileName;

private:
    void LoadPrefs();
    void LoadXMLPrefs(std::vector<unsigned char> const& file);
    bool ReadChunk(std::vector<unsigned char> const& file, unsigned long* offset, TValue& payload, char* tag,
                   char const** fault);
    void GetChunk(TSlot const& slot, std::vector<unsigned char>& out);
    void AppendEncrypted(std::vector<unsigned char>& out, TValue const& payload);
    void AppendChunk(std::vector<unsigned char>& out, char const* tag, TValue const& payload);
    static TValue ToVec(str const& text);
    void UseInstallKey(str key);
    void ReportDamage(unsigned long offset, char const* fault);

    TEncrypt* mCipher;
    std::map<str, TSlotList> mInstallTable;
    TSlotList* mCurrent = nullptr;
    str mKeyText;
    str mFileName;
    str mInstallKey;
    bool mSave;
    // Set when the file on the disk could not be read whole: the next save keeps it as ".bak".
    bool mKeepBackup = false;
    bool mDamaged = false;
    TPrefsFileWatcher* mWatcher = nullptr;
};
