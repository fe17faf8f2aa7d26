// A source of characters for the XML tokenizer.
#pragma once

class TGetChar {
public:
    virtual ~TGetChar() = default;
    // The next byte (0 to 255), or -1 at the end.
    virtual int DoGetChar() = 0;
    // Steps back one byte and returns c, or -1 when it cannot.
    virtual int UngetChar(int c) = 0;
    virtual void Rewind() = 0;
};
