// Provisional disk-only backend: names resolve to disk paths under the working folder and
// the data folders. The full resolver (pack archives, memory blocks, the resource map and
// the ignore lists) replaces this file.
#include "core/io/file.h"

#include <cstdio>

std::map<str, str> TFile::mResourceMap;
std::set<str> TFile::mIgnoredFiles;
str TFile::mUserDir;
str TFile::mCommonDir;
str TFile::mDesktopDir;
bool TFile::mFirstPeek = false;

namespace {

class TDiskFileData : public TFileData {
public:
    ~TDiskFileData() override { Close(); }
    bool Open(str name, eFileMode mode) override {
        char const* how = mode <= kFileReadText ? "rb" : (mode <= kFileWriteText ? "wb" : "ab");
        mStream = std::fopen(name.c_str(), how);
        return mStream != nullptr;
    }
    void Close() override {
        if (mStream) std::fclose(mStream);
        mStream = nullptr;
    }
    void Unget() override {
        if (mStream) std::fseek(mStream, -1, SEEK_CUR);
    }
    void Seek(long offset, eFileSeek origin) override {
        int whence = origin == kSeekFromStart ? SEEK_SET : (origin == kSeekFromEnd ? SEEK_END : SEEK_CUR);
        std::fseek(mStream, offset, whence);
    }
    unsigned long Size() override {
        long here = std::ftell(mStream);
        std::fseek(mStream, 0, SEEK_END);
        long size = std::ftell(mStream);
        std::fseek(mStream, here, SEEK_SET);
        return size < 0 ? 0 : static_cast<unsigned long>(size);
    }
    long Tell() override { return std::ftell(mStream); }
    unsigned long Read(void* buffer, unsigned long n) override { return std::fread(buffer, 1, n, mStream); }
    unsigned long Write(void const* buffer, unsigned long n) override { return std::fwrite(buffer, 1, n, mStream); }
    bool AtEOF() override { return std::feof(mStream) != 0; }

private:
    FILE* mStream = nullptr;
};

}  // namespace

TFile::~TFile() { Close(); }

bool TFile::Open(str name, eFileMode mode) {
    Close();
    str path = TranslateResource(name, mode <= kFileReadText);
    if (path.empty()) return false;
    auto* data = new TDiskFileData;
    if (!data->Open(path, mode)) {
        delete data;
        return false;
    }
    mData = data;
    return true;
}

void TFile::Close() {
    delete mData;
    mData = nullptr;
}

unsigned long TFile::Read(void* buffer, unsigned long n) { return mData ? mData->Read(buffer, n) : 0; }
unsigned long TFile::Write(void const* buffer, unsigned long n) { return mData ? mData->Write(buffer, n) : 0; }
void TFile::Seek(long offset, eFileSeek origin) {
    if (mData) mData->Seek(offset, origin);
}
long TFile::Tell() { return mData ? mData->Tell() : -1; }
unsigned long TFile::Size() { return mData ? mData->Size() : 0; }
void TFile::Unget() {
    if (mData) mData->Unget();
}
bool TFile::AtEOF() { return mData ? mData->AtEOF() : true; }

str TFile::TranslateResource(str name, bool) {
    str lower = name;
    lower.downcase();
    if (lower.find(str("::")) == 0) return name.substr(2);
    if (lower.find(str("user:")) == 0) return mUserDir + "/" + lower.substr(5);
    if (lower.find(str("common:")) == 0) return mCommonDir + "/" + lower.substr(7);
    if (lower.find(str("desktop:")) == 0) return mDesktopDir + "/" + lower.substr(8);
    if (lower.find(str("assets/")) == 0) return lower;
    return str("assets/") + lower;
}

bool TFile::Exists(str name) {
    TFile f;
    return f.Open(name, kFileRead);
}

bool TFile::DeleteFile(str name) { return std::remove(TranslateResource(name, false).c_str()) == 0; }
void TFile::AddMemoryFile(str, void*, unsigned int) {}
bool TFile::GetNextFile(str, str*, bool) { return false; }
void TFile::ScanForResources() {}
void TFile::ShutDownFileSystem() { mResourceMap.clear(); }
bool TFile::InternalAddFileMask(char const*, bool) { return false; }

bool TFile::ReadAll(str name, str* contents, unsigned long* length) {
    TFile f;
    if (!f.Open(name, kFileRead)) return false;
    unsigned long size = f.Size();
    str data;
    data._reserve(static_cast<unsigned int>(size + 1));
    unsigned long got = f.Read(const_cast<char*>(data.c_str()), size);
    data.overlay(static_cast<int>(got), "", 0, true);
    if (contents) *contents = data;
    if (length) *length = got;
    return true;
}

TFile* qz_open(char const* name, eFileMode mode) {
    TFile* f = new TFile;
    if (!f->Open(name, mode)) {
        delete f;
        return nullptr;
    }
    return f;
}
void qz_close(TFile* handle) { delete handle; }
unsigned long qz_read(TFile* handle, void* buffer, unsigned long n) { return handle ? handle->Read(buffer, n) : 0; }
unsigned long qz_write(TFile* handle, void const* buffer, unsigned long n) {
    return handle ? handle->Write(buffer, n) : 0;
}
void qz_seek(TFile* handle, long offset, eFileSeek origin) {
    if (handle) handle->Seek(offset, origin);
}
long qz_tell(TFile* handle) { return handle ? handle->Tell() : -1; }
int qz_getc(TFile* handle) {
    unsigned char c;
    if (!handle || handle->Read(&c, 1) != 1) return -1;
    return c;
}
void qz_ungetc(TFile* handle) {
    if (handle) handle->Unget();
}
bool qz_eof(TFile* handle) { return handle ? handle->AtEOF() : true; }
bool qz_error(TFile* handle) { return !handle || !handle->IsOpen(); }
