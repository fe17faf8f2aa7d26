// A character source that counts the lines read from another, for messages that point into the text.
#pragma once

#include "core/xml/getchar.h"

class TGetCharLineCounter : public TGetChar {
public:
    explicit TGetCharLineCounter(TGetChar* source) : mSource(source) {}

    int DoGetChar() override {
        int c = mSource->DoGetChar();
        if (c >= 0) mLast = c;
        if (c == '\n') ++mNewlines;
        return c;
    }
    int UngetChar(int c) override {
        int back = mSource->UngetChar(c);
        if (back == '\n') --mNewlines;
        return back;
    }
    void Rewind() override {
        mSource->Rewind();
        mNewlines = 0;
        mLast = -1;
    }

    // Counted from 1: once the input has ended, the line of its last character (a line feed belongs
    // to the line it ends).
    int GetLine() const { return 1 + mNewlines - (mLast == '\n' ? 1 : 0); }

private:
    TGetChar* mSource;
    int mNewlines = 0;
    int mLast = -1;
};
