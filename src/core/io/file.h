// Logical file access: every file the engine reads or writes goes through TFile by a
// logical name ("assets/...", "user:", "common:", "desktop:", "::" literal paths).
#pragma once

#include <map>
#include <set>
#include <vector>

#include "core/base/str.h"

enum eFileMode {
    kFileRead = 0,
    kFileReadText = 1,
    kFileWrite = 2,
    kFileWriteText = 3,
    kFileAppend = 4,
    kFileAppendText = 5,
};

enum eFileSeek { kSeekFromCurrent = 0, kSeekFromStart = 1, kSeekFromEnd = 2 };

// A backend of an open file: a disk file, a pack-archive entry or a memory block.
class TFileData {
public:
    virtual ~TFileData() = default;
    virtual bool Open(str name, eFileMode mode) = 0;
    // True when nothing failed: for a file written, every byte reached it.
    virtual bool Close() = 0;
    virtual void Unget() = 0;
    virtual void Seek(long offset, eFileSeek origin) = 0;
    virtual unsigned long Size() = 0;
    virtual long Tell() = 0;
    virtual unsigned long Read(void* buffer, unsigned long n) = 0;
    virtual unsigned long Write(void const* buffer, unsigned long n) = 0;
    virtual bool AtEOF() = 0;
};

class TFile {
public:
    TFile() = default;
    ~TFile();
    TFile(TFile const&) = delete;
    TFile& operator=(TFile const&) = delete;

    bool Open(str name, eFileMode mode);
    // False when the backend reports a failure on closing (bytes written that did not reach
    // the file); closed either way.
    bool Close();
    bool IsOpen() const { return mData != nullptr; }
    unsigned long Read(void* buffer, unsigned long n);
    unsigned long Write(void const* buffer, unsigned long n);
    void Seek(long offset, eFileSeek origin);
    long Tell();
    unsigned long Size();
    void Unget();
    bool AtEOF();

    static bool Exists(str name);
    static bool DeleteFile(str name);
    static void AddMemoryFile(str name, void* data, unsigned int size);
    static bool GetNextFile(str folder, str* current, bool recursive);
    static void ScanForResources();
    static void ShutDownFileSystem();
    static str TranslateResource(str name, bool forReading);
    static bool InternalAddFileMask(char const* text, bool add);

    // Reads a whole file into a string (bytes after a NUL are kept in the count).
    static bool ReadAll(str name, str* contents, unsigned long* length = nullptr);
    // Reads a whole file into a byte buffer (binary safe); refuses files above maxSize bytes.
    static bool ReadBytes(str name, std::vector<unsigned char>* bytes, unsigned long maxSize = 0x7FFFFFFFul);
    // Scans one folder into the resource map (recursive); the start-up scan calls it.
    static void ScanFolderForResources(str folder, str prefix);

    static std::map<str, str> mResourceMap;
    static std::set<str> mIgnoredFiles;
    static str mUserDir;     // absolute, no trailing "/"
    static str mCommonDir;   // absolute, no trailing "/"
    static str mDesktopDir;  // absolute, no trailing "/"
    static bool mFirstPeek;

private:
    enum eBackend { kBackendNone, kBackendDisk, kBackendPack, kBackendMemory };
    // Resolves a name and says which backend the branch that produced it stands for.
    static str Resolve(str name, bool forReading, eBackend* backend);
    // Drops the loose files of ignored names that an earlier scan put into the map.
    static void ForgetIgnoredFiles();

    TFileData* mData = nullptr;
};

// A stdio-like function set over TFile handles.
TFile* qz_open(char const* name, eFileMode mode);
void qz_close(TFile* handle);
unsigned long qz_read(TFile* handle, void* buffer, unsigned long n);
unsigned long qz_write(TFile* handle, void const* buffer, unsigned long n);
void qz_seek(TFile* handle, long offset, eFileSeek origin);
long qz_tell(TFile* handle);
int qz_getc(TFile* handle);
void qz_ungetc(TFile* handle);
bool qz_eof(TFile* handle);
bool qz_error(TFile* handle);
