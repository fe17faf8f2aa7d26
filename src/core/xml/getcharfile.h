// Characters from a logical file, read through a buffer of its own: one read call fills the
// buffer, and a step back stays inside it (the tokenizer steps back a byte or two at a time), so
// the reader makes no system call per character.
#pragma once

#include <memory>

#include "core/base/str.h"
#include "core/io/file.h"
#include "core/xml/getchar.h"

class TGetCharFile : public TGetChar {
public:
    // Bytes read at once, and bytes kept before them for steps back across a refill.
    static constexpr unsigned long kBufferSize = 64 * 1024;
    static constexpr unsigned long kPushback = 16;

    explicit TGetCharFile(char const* name);
    ~TGetCharFile() override;
    TGetCharFile(TGetCharFile const&) = delete;
    TGetCharFile& operator=(TGetCharFile const&) = delete;

    bool IsOpen() const { return mFile != nullptr; }
    // The handle, for reading past this reader; Rewind before reading through it again.
    TFile* Handle() { return mFile; }

    int DoGetChar() override { return mPos < mEnd ? mBuffer[mPos++] : Refill(); }
    // Steps back within what was read: at most kPushback bytes behind a refill; -1 at the start
    // of the file or beyond that.
    int UngetChar(int c) override;
    // Back to the start of the file.
    void Rewind() override;
    // Closes the handle and opens the same name again in mode 0.
    void ReOpenAsBinary();

private:
    // Keeps the last kPushback bytes, reads the next block behind them and returns its first
    // byte (-1 at the end).
    int Refill();

    TFile* mFile = nullptr;
    str mName;
    std::unique_ptr<unsigned char[]> mBuffer;
    unsigned long mPos = 0;  // the next byte
    unsigned long mEnd = 0;  // behind the last byte read
    bool mEnded = false;     // a read found the end: no more reads until a rewind
};
