// A character source that keeps a copy of what is read from another while it records, so a
// reader that tokenises can still have the text as written.
#pragma once

#include <string>

#include "core/xml/getchar.h"

class TGetCharRecorder : public TGetChar {
public:
    explicit TGetCharRecorder(TGetChar* source) : mSource(source) {}

    int DoGetChar() override {
        int c = mSource->DoGetChar();
        if (c >= 0 && mRecording) mText.push_back(static_cast<char>(c));
        return c;
    }
    int UngetChar(int c) override {
        int back = mSource->UngetChar(c);
        if (back >= 0 && mRecording && !mText.empty()) mText.pop_back();
        return back;
    }
    void Rewind() override {
        mSource->Rewind();
        mText.clear();
    }

    // Starts a fresh copy.
    void Record() {
        mRecording = true;
        mText.clear();
    }
    // The copy so far; recording stops.
    std::string Take() {
        mRecording = false;
        std::string text;
        text.swap(mText);
        return text;
    }

private:
    TGetChar* mSource;
    std::string mText;
    bool mRecording = false;
};
