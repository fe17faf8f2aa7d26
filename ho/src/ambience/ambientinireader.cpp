/*
 * Turns the text of an ambience file into a stream of elements. LoadINI fetches the text for
 * Parse, which eats it line by line from the front: ReadStr leaves each line's key and value in
 * mKey and mValue, and Parse acts on them. A header hands the finished element to the stream and
 * begins the next; the other keys give the current element a value list. The last element is
 * handed over once the text is used up.
 */
#include "ambience/ambientinireader.h"

#include "ambience/ambientelement.h"
#include "ambience/ambientstream.h"
#include "ambience/selementparam.h"
#include "core/base/debug.h"
#include "core/io/file.h"

char const* const TAmbientINIReader::kKeys[6] = {"volume", "pan", "pause", "loop", "fade", "delay"};

namespace {
constexpr unsigned int kAmbientNotFound = str::npos;
}  // namespace

str TAmbientINIReader::FileOf(str const& name) {
    return str("audio/environmental/") + name;
}

std::unique_ptr<TAmbientStream> TAmbientINIReader::LoadINI(str name) {
    str const file = FileOf(name);
    str text;
    if (!TFile::ReadAll(file, &text)) {
        WriteDbg("Ambience: \"%s\" cannot be read; the ambience \"%s\" has no sounds", file.c_str(),
                 name.c_str());
        return nullptr;
    }
    return Parse(text, name, file);
}

std::unique_ptr<TAmbientStream> TAmbientINIReader::Parse(str const& source, str name, str file) {
    str text = source;
    auto stream = std::make_unique<TAmbientStream>(name);
    std::unique_ptr<TAmbientElement> current;
    bool sections = false;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        unsigned int lineEnd = text.find('\n');
        if (lineEnd == kAmbientNotFound) lineEnd = text.length();
        // Reset for each line, or a blank or unknown line would apply the previous key again:
        // ReadStr leaves both alone when it finds no key.
        mKey = "empty";
        mValue = "empty";
        ReadStr(&text, lineEnd);
        if (mKey == "empty") continue;
        if (mKey == "name") {
            if (current) stream->AddElement(std::move(current));
            current = std::make_unique<TAmbientElement>();
            current->Create(mValue, name);
            sections = true;
            continue;
        }
        if (!current) {
            WriteDbg("Ambience \"%s\", line %d: \"%s\" comes before the first section and is skipped",
                     file.c_str(), lineNumber, mKey.c_str());
            continue;
        }
        // The value ends in ",": every item, the last one too, ends at a comma.
        sElementParam param;
        str item;
        for (unsigned int i = 0; i < mValue.length(); ++i) {
            char const c = mValue[i];
            if (c == ',') {
                param.AddValue(item);
                item = str();
            } else {
                item += c;
            }
        }
        current->AddParam(mKey, param);
    }
    if (current) stream->AddElement(std::move(current));
    if (!sections) {
        WriteDbg("Ambience \"%s\" holds no section; the ambience \"%s\" has no sounds", file.c_str(),
                 name.c_str());
        return nullptr;
    }
    return stream;
}

void TAmbientINIReader::ReadStr(str* text, unsigned int lineEnd) {
    unsigned int length = lineEnd;
    if (length > 0 && (*text)[length - 1] == '\r') --length;
    str const line = text->substr(0, static_cast<int>(length));
    unsigned int const open = line.find('[');
    if (open != kAmbientNotFound) {
        mKey = "name";
        unsigned int const close = line.find(']', 0, open + 1);
        // A header without "]" takes the rest of the line.
        mValue = close == kAmbientNotFound ? line.substr(open + 1)
                                           : line.substr(open + 1, static_cast<int>(close - open - 1));
    } else {
        // Keys are tried in list order and found anywhere in the line, so a line holding two of
        // them goes to the one listed first, not the leftmost.
        for (char const* key : kKeys) {
            unsigned int const at = line.find(str(key));
            if (at == kAmbientNotFound) continue;
            mKey = key;
            // The one character after the key ("=") is skipped.
            unsigned int const start = at + str(key).length() + 1;
            // "pause=5/10,20" gives start 6 and the value "5/10,20,", which Parse cuts into two
            // items. With nothing after the key the value is just "," and yields one empty item.
            mValue = (start < line.length() ? line.substr(start) : str()) + ',';
            break;
        }
    }
    // Counted from lineEnd, not length, so a carriage return goes with its line.
    text->erase(0, lineEnd < text->length() ? static_cast<int>(lineEnd + 1) : -1);
}
