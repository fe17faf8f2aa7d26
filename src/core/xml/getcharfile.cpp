#include "core/xml/getcharfile.h"

TGetCharFile::TGetCharFile(char const* name) : mName(name) {
    if (name) mFile = qz_open(name, kFileRead);
}

TGetCharFile::~TGetCharFile() {
    qz_close(mFile);
}

int TGetCharFile::UngetChar(int c) {
    if (!mFile || qz_tell(mFile) <= 0) return -1;
    qz_seek(mFile, -1, kSeekFromCurrent);
    return c;
}

void TGetCharFile::Rewind() {
    qz_seek(mFile, 0, kSeekFromStart);
}

void TGetCharFile::ReOpenAsBinary() {
    qz_close(mFile);
    mFile = qz_open(mName.c_str(), kFileRead);
}
