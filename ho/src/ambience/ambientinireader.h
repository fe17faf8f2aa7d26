// Reads an ambience file: sections headed "[name]", one per element (the name is also its
// sound's), with lines "key=items" for the keys volume, pan, pause, loop, fade and delay,
// items separated by "," and each a number or a range "a/b". Lines end in a line feed, with or
// without a carriage return before it; a last line without one is read too.
#pragma once

#include <memory>

#include "core/base/str.h"

class TAmbientStream;

class TAmbientINIReader {
public:
    // The keys, in the order a line is searched for them.
    static char const* const kKeys[6];

    // The file of the ambience of that name: "audio/environmental/<name>".
    static str FileOf(str const& name);
    // The file read into a new stream named name; null when the file cannot be read or holds
    // no section.
    std::unique_ptr<TAmbientStream> LoadINI(str name);
    // The same from the file's text; file names the file in log lines.
    std::unique_ptr<TAmbientStream> Parse(str const& text, str name, str file);
    // Reads the line that ends at lineEnd (the line feed's position, or the end of the text)
    // into the current key and value, and erases it with its line feed from the front of text.
    void ReadStr(str* text, unsigned int lineEnd);

    str const& GetKey() const { return mKey; }
    str const& GetValue() const { return mValue; }

private:
    str mKey = "empty";
    str mValue = "empty";
};
