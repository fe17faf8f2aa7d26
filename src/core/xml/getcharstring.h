// Characters from text in memory (not owned). Every byte is a byte: 0x80 to 0xFF do not
// end the input.
#pragma once

#include "core/xml/getchar.h"

class TGetCharString : public TGetChar {
public:
    TGetCharString(char const* text, unsigned long length) : mText(text), mLength(length) {}

    int DoGetChar() override {
        if (mPosition >= mLength) return -1;
        return static_cast<unsigned char>(mText[mPosition++]);
    }
    int UngetChar(int c) override {
        if (mPosition == 0) return -1;
        --mPosition;
        return c;
    }
    void Rewind() override { mPosition = 0; }

private:
    char const* mText;
    unsigned long mPosition = 0;
    unsigned long mLength;
};
