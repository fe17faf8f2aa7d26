// Characters from a logical file, one at a time through the stdio-like file functions.
#pragma once

#include "core/base/str.h"
#include "core/io/file.h"
#include "core/xml/getchar.h"

class TGetCharFile : public TGetChar {
public:
    explicit TGetCharFile(char const* name);
    ~TGetCharFile() override;
    TGetCharFile(TGetCharFile const&) = delete;
    TGetCharFile& operator=(TGetCharFile const&) = delete;

    bool IsOpen() const { return mFile != nullptr; }
    TFile* Handle() { return mFile; }

    int DoGetChar() override { return qz_getc(mFile); }
    int UngetChar(int c) override;
    void Rewind() override;
    // Closes the handle and opens the same name again in mode 0.
    void ReOpenAsBinary();

private:
    TFile* mFile = nullptr;
    str mName;
};
