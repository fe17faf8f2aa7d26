/*
 * Builds an element tree from plain or compressed text and writes it back. The public parse calls
 * unpack a container if there is one and end in ParseSource, which lays a line counter, and a
 * recorder when raw text is wanted, over the characters and starts Parse. Parse reads one
 * element's content and calls ParseTag at each "<"; the two share one TParseState, whose refused
 * and cut flags end the loops of all open levels. A node owns its children, and the virtual On...
 * hooks decide what is stored.
 */
#include "core/xml/xmlnode.h"

#include <cstring>
#include <vector>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/xml/getcharfile.h"
#include "core/xml/getcharlinecounter.h"
#include "core/xml/getcharrecorder.h"
#include "core/xml/getcharstring.h"
#include "core/xml/xmltoken.h"
#include "core/xml/zxml.h"

// What a parse found wrong. A refusal (nesting too deep) leaves the node as it was; a cut (the input
// ends inside a tag or an element) keeps what was read before it.
struct TXmlNode::TParseState {
    // One buffer serves the whole recursion and is refilled for each token, so whatever is needed
    // after the next read must be copied out first.
    std::string token;
    TGetCharLineCounter* source = nullptr;
    TGetCharRecorder* recorder = nullptr;  // only when the text as written is kept
    bool refused = false;
    bool cut = false;
    std::string problem;
    int line = 0;

    bool Stopped() const { return refused || cut; }
    // The first problem stands: once the parse has stopped, later reports change neither the text
    // nor the kind of failure.
    void Refuse(char const* why) {
        if (Stopped()) return;
        refused = true;
        problem = why;
    }
    void Cut(std::string const& why) {
        if (Stopped()) return;
        cut = true;
        problem = why;
        // The line is taken at once, while the counter still stands where the input ended.
        line = source ? source->GetLine() : 0;
    }
};

namespace {

// Comments match by prefix because their first word may be joined to the dashes, as in "!--note";
// the other two names must match exactly.
bool IsSpecialName(str const& name) {
    char const* n = name.c_str();
    return std::strcmp(n, "?xml") == 0 || std::strcmp(n, "!DOCTYPE") == 0 || std::strncmp(n, "!--", 3) == 0;
}

}  // namespace

// The cursors are declared after their lists, so the lists already exist when begin() is taken.
TXmlNode::TXmlNode() : mChildCursor(mChildren.begin()), mAttributeCursor(mAttributes.begin()) {}

TXmlNode::TXmlNode(char const* name) : TXmlNode() {
    mName = name;
}

TXmlNode::~TXmlNode() {
    for (TXmlNode* child : mChildren) delete child;
}

// Both cursors are reset because they may point at list entries that have just been erased. The
// raw text setting and the size hint survive.
void TXmlNode::Clear() {
    for (TXmlNode* child : mChildren) delete child;
    mChildren.clear();
    mAttributes.clear();
    mContent = str();
    mContentLength = 0;
    mRawContent.clear();
    mName = str();
    ResetChildren();
    ResetAttributes();
}

void TXmlNode::SetContent(char const* text) {
    mContent = text;
    mContentLength = mContent.length();
}

TXmlNode* TXmlNode::GetChild(char const* name) {
    str wanted(name);
    for (TXmlNode* child : mChildren) {
        if (child->mName == wanted) return child;
    }
    return nullptr;
}

// A cursor at the end stays there when children are appended, and on a new node it starts there.
// Call ResetChildren before a walk, also after a parse or after building children by hand.
bool TXmlNode::GetNextChild(str* name, TXmlNode** child) {
    if (mChildCursor == mChildren.end()) return false;
    if (name) *name = (*mChildCursor)->mName;
    if (child) *child = *mChildCursor;
    ++mChildCursor;
    return true;
}

TXmlNode* TXmlNode::CreateChild(char const* name) {
    TXmlNode* child = new TXmlNode(name);
    mChildren.push_back(child);
    return child;
}

// The change in size shows whether the node was in this list; a node that belongs elsewhere is not
// deleted.
void TXmlNode::DeleteChild(TXmlNode* child) {
    if (!child) return;
    size_t before = mChildren.size();
    mChildren.remove(child);
    if (mChildren.size() != before) delete child;
}

bool TXmlNode::GetNextAttribute(str* name, str* value) {
    if (mAttributeCursor == mAttributes.end()) return false;
    if (name) *name = mAttributeCursor->name;
    if (value) *value = mAttributeCursor->value;
    ++mAttributeCursor;
    return true;
}

// The first match wins when a name occurs twice. For a missing name the result is empty and
// *quoted keeps its old value, so the caller should set it beforehand.
str TXmlNode::GetAttribute(char const* name, bool* quoted) const {
    str wanted(name);
    for (TAttribute const& attribute : mAttributes) {
        if (attribute.name == wanted) {
            if (quoted) *quoted = attribute.quoted;
            return attribute.value;
        }
    }
    return str();
}

void TXmlNode::SetAttribute(char const* name, char const* value) {
    str wanted(name);
    for (TAttribute& attribute : mAttributes) {
        if (attribute.name == wanted) {
            attribute.value = value;
            // Marked as quoted so that Write puts quotes around the new value, even if the one
            // read from the text had none.
            attribute.quoted = true;
            return;
        }
    }
    mAttributes.push_back(TAttribute{wanted, str(value), true});
}

void TXmlNode::SetAttribute(char const* name, int value) {
    SetAttribute(name, str::getFormatted("%d", value).c_str());
}

TXmlNode* TXmlNode::OnOpenTag(str const& name) {
    return CreateChild(name.c_str());
}

void TXmlNode::OnEndTag(str const&) {}

// mContentLength is both the text's length and the place of the next write. After "ab", adding
// "cd" puts a blank at 2, which makes the length 3, and then the word, which makes it 5.
void TXmlNode::OnContent(str const& text, int length) {
    if (length <= 0) return;
    // Appended with doubling capacity: long element text stays linear.
    if (mContentLength != 0)
        mContentLength = mContent.overlay(static_cast<int>(mContentLength), " ", 1, true);
    mContentLength = mContent.overlay(static_cast<int>(mContentLength), text.c_str(),
                                      static_cast<unsigned int>(length), true);
}

// Appends without looking for the name, so duplicates in the text are all kept and written back.
void TXmlNode::OnAttribute(str const& name, str const& value, bool quoted) {
    mAttributes.push_back(TAttribute{name, value, quoted});
}

// ---- reading ----

void TXmlNode::TakeRawText(TParseState* state, bool beforeTag) {
    if (!state->recorder) return;
    // Take also stops the recording, which keeps the characters ParseTag reads next out of the
    // element's text; Parse starts it again after the tag.
    std::string text = state->recorder->Take();
    if (beforeTag && !text.empty()) text.pop_back();
    removeXMLEscapeChars(&text, nullptr);
    mRawContent.append(text.c_str());  // a zero byte ends the text, as it ends the words
}

// Trims on reading and not while pieces are added, since blanks at the end of one piece may lie in
// the middle of the whole. For "  x = 1\n" first is 2 and last is 6, giving the 5 characters "x =
// 1".
str TXmlNode::GetRawContent() const {
    std::string const& raw = mRawContent;
    size_t const first = raw.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return str();
    size_t const last = raw.find_last_not_of(" \t\r\n");
    return str(raw.substr(first, last - first + 1).c_str());
}

// Reads the content of this element until its end tag, the end of the input or a stop. Depth is 0
// for the node the caller parses into.
void TXmlNode::Parse(TGetChar* source, int depth, TParseState* state) {
    if (state->recorder) state->recorder->Record();
    while (!state->Stopped()) {
        bool quoted = false;
        bool entityFirst = false;
        qzGetToken(source, &state->token, &quoted, &entityFirst);
        // An empty token means the end of the input unless it was quoted, as "" is.
        if (state->token.empty()) {
            if (quoted) continue;  // an empty quoted string adds nothing
            TakeRawText(state, false);
            // End tags need not match, but an element still open at the end is a cut file.
            if (depth > 0)
                state->Cut("the input ends inside the element \"" + std::string(mName.c_str()) + "\"");
            return;
        }
        // A "<" that came from an entity or from inside quotes is text, so "&lt;" does not open a
        // tag.
        if (state->token[0] == '<' && !entityFirst && !quoted) {
            TakeRawText(state, true);
            bool isEnd = false;
            TXmlNode* child = ParseTag(source, &isEnd, state);
            if (child && !state->Stopped()) {
                // Content is read for elements down to level 255; one at level 256 that would need
                // a descent refuses the parse. That child is already in the tree by then, and
                // Restore in ParseSource removes it.
                if (depth + 1 >= kMaxDepth) {
                    state->Refuse("elements nested too deeply");
                    return;
                }
                child->Parse(source, depth + 1, state);
            }
            if (isEnd) return;
            if (state->recorder) state->recorder->Record();
        } else {
            // A zero byte ends the text of a token (element text is C text).
            str text(state->token.c_str());
            OnContent(text, static_cast<int>(text.length()));
        }
    }
}

// Reads from behind "<" to ">" in three states: 0 expects the name, 1 an attribute name or "=", 2
// a value. For <a x="1"> the word a creates the child, x waits in pending, "=" leads to state 2,
// and 1 is stored under x. The result is the child whose content follows, or null when there is
// none to read.
TXmlNode* TXmlNode::ParseTag(TGetChar* source, bool* isEnd, TParseState* state) {
    int tagState = 0;
    std::string pending;
    TXmlNode* child = nullptr;
    bool special = false;
    while (true) {
        bool quoted = false;
        bool entityFirst = false;
        qzGetToken(source, &state->token, &quoted, &entityFirst);
        std::string const& token = state->token;
        // In state 2 an empty quoted token is a real value, so x="" is stored as an empty
        // attribute; in the other states it is skipped.
        if (token.empty() && !(tagState == 2 && quoted)) {
            if (quoted) continue;
            state->Cut("the input ends inside a tag");
            return child;
        }
        bool plain = !entityFirst && !quoted;  // quoted or decoded text is never markup
        if (plain && token == ">") {
            char first = pending.empty() ? '\0' : pending[0];
            // A "/" or "?" left in pending just before ">" closes the tag by itself. The child is
            // in the tree already; null merely keeps Parse from descending into it.
            if (first == '/' || first == '?' || special) {
                OnEndTag(str(">"));
                return nullptr;
            }
            return child;
        }
        if (tagState == 0) {
            if (plain && token[0] == '/') {
                // An end tag: any end tag closes the current element, whatever its name.
                *isEnd = true;
                OnEndTag(str(token.c_str()));
            } else {
                str name(token.c_str());
                child = OnOpenTag(name);
                special = IsSpecialName(name);
            }
            tagState = 1;
        } else if (tagState == 1) {
            // A word not followed by "=" is overwritten by the next one: <a b c="1"> stores c and
            // drops b.
            if (plain && token == "=")
                tagState = 2;
            else
                pending = token;
        } else {
            if (child) child->OnAttribute(str(pending.c_str()), str(token.data(), token.size()), quoted);
            // Emptied so that at ">" the test for a closing "/" or "?" sees a word behind the last
            // attribute and not that attribute's name.
            pending.clear();
            tagState = 1;
        }
    }
}

// Relies on the parse adding at the back: with 2 children before and 5 after, the last three are
// deleted and the old ones stay. The cursors go back to the start since they may point at a
// removed entry.
void TXmlNode::Restore(size_t children, size_t attributes, str const& content, unsigned int contentLength) {
    while (mChildren.size() > children) {
        delete mChildren.back();
        mChildren.pop_back();
    }
    while (mAttributes.size() > attributes) mAttributes.pop_back();
    mContent = content;
    mContentLength = contentLength;
    ResetChildren();
    ResetAttributes();
}

bool TXmlNode::ParseSource(TGetChar* source, char const* label) {
    // Taken before any reading, as a refusal has to undo what this parse added to content the node
    // may already have had.
    size_t children = mChildren.size();
    size_t attributes = mAttributes.size();
    str content = mContent;
    unsigned int contentLength = mContentLength;
    content.overlay(static_cast<int>(contentLength), "", 0, true);  // a private copy

    // The recorder sits on top of the counter, so characters pass through the counter whether or
    // not raw text is kept. The setting of this node alone counts, and the shared state carries
    // the recorder down to its descendants.
    TGetCharLineCounter lines(source);
    TGetCharRecorder recorder(&lines);
    TParseState state;
    state.source = &lines;
    if (mKeepRawText) state.recorder = &recorder;
    state.token.reserve(256);
    Parse(mKeepRawText ? static_cast<TGetChar*>(&recorder) : &lines, 0, &state);
    if (state.refused) {
        WriteDbg("XML %s refused: %s", label, state.problem.c_str());
        Restore(children, attributes, content, contentLength);
        return false;
    }
    if (state.cut) {
        // A damaged file keeps everything read before the damage.
        WriteDbg("XML %s, line %d: %s; what was read before it is kept", label, state.line,
                 state.problem.c_str());
        return false;
    }
    return true;
}

bool TXmlNode::ParseString(char const* text) {
    if (!text) return false;
    // Checked before strlen, because a container may hold zero bytes that would end the count
    // early.
    if (TZxml::IsContainer(text, 4)) return DecompressAndParse(text);
    return ParseString(text, std::strlen(text));
}

bool TXmlNode::ParseString(char const* text, unsigned long length) {
    if (!text) return false;
    if (TZxml::IsContainer(text, length)) return DecompressAndParse(text, length);
    TGetCharString source(text, length);
    return ParseSource(&source, "(text)");
}

// Works out the total size from the header: bytes 4 to 7 hold the compressed length, lowest byte
// first, so 0x10 0x02 0x00 0x00 gives 16 + 512 = 528, to which the header size is added. At least
// 8 bytes must be readable.
bool TXmlNode::DecompressAndParse(char const* data) {
    if (!data || !TZxml::IsContainer(data, 4)) return false;
    auto const* bytes = reinterpret_cast<unsigned char const*>(data);
    unsigned long compressed =
        static_cast<unsigned long>(bytes[4]) | static_cast<unsigned long>(bytes[5]) << 8 |
        static_cast<unsigned long>(bytes[6]) << 16 | static_cast<unsigned long>(bytes[7]) << 24;
    return DecompressAndParse(data, TZxml::kHeaderSize + compressed);
}

// The inflated text goes straight to ParseSource, so a container inside a container is not
// unpacked again.
bool TXmlNode::DecompressAndParse(char const* data, unsigned long size) {
    std::string text;
    if (!TZxml::Inflate(data, size, &text, "(memory)")) return false;
    TGetCharString source(text.data(), text.size());
    return ParseSource(&source, "(container)");
}

bool TXmlNode::ParseFile(char const* name) {
    if (!name) return false;
    TGetCharFile source(name);
    if (!source.IsOpen()) return false;
    char magic[4] = {0, 0, 0, 0};
    // Reads through the handle, past the reader's own buffer, to tell the two formats apart.
    unsigned long got = qz_read(source.Handle(), magic, 4);
    if (TZxml::IsContainer(magic, got)) {
        std::vector<unsigned char> bytes;
        // A stream never needs much more room than the text it holds.
        unsigned long const largest =
            TZxml::kHeaderSize + TZxml::kMaxPlainLength + TZxml::kMaxPlainLength / 100;
        if (!TFile::ReadBytes(name, &bytes, largest)) return false;
        std::string text;
        if (!TZxml::Inflate(bytes.data(), bytes.size(), &text, name)) return false;
        TGetCharString inflated(text.data(), text.size());
        return ParseSource(&inflated, name);
    }
    // Without this the reader would start behind the bytes taken for the test and lose the
    // beginning of the text.
    source.Rewind();
    return ParseSource(&source, name);
}

// ---- writing ----

void TXmlNode::Write(std::string* out, int indent) const {
    std::string pad(static_cast<size_t>(indent), ' ');
    char const* name = mName.c_str();
    // Declarations, processing instructions, document types and comments are childless:
    // they are written without an end tag, so that the text reads back to the same tree.
    bool instruction = name[0] == '?';
    // A leading "?" is enough here, so an instruction other than "?xml" is also written without
    // content or end tag.
    bool special = instruction || IsSpecialName(mName);
    out->append(pad);
    out->push_back('<');
    out->append(name);
    for (TAttribute const& attribute : mAttributes) {
        out->push_back('\n');
        out->append(pad);
        out->append("    ");
        AppendXmlSafe(out, attribute.name.c_str());
        out->push_back('=');
        // Quotes are written back just as they were read, so an unquoted value stays unquoted.
        if (attribute.quoted) out->push_back('"');
        AppendXmlSafe(out, attribute.value.c_str());
        if (attribute.quoted) out->push_back('"');
    }
    if (special) {
        out->append(instruction ? "?>\n" : ">\n");
        return;
    }
    out->append(">\n");
    // The text comes out in one piece before the children: a<b/>c is held as the content "a c" and
    // written ahead of b.
    if (mContentLength != 0) {
        out->append(pad);
        AppendXmlSafe(out, mContent.c_str());
        out->push_back('\n');
    }
    for (TXmlNode const* child : mChildren) child->Write(out, indent + 4);
    out->append(pad);
    out->append("</");
    AppendXmlSafe(out, name);
    out->append(">\n");
}

// Writes at *pos and moves it to the new end, so calls in a row append to one string. A negative
// indent counts as 0, since Write turns it into an unsigned length.
void TXmlNode::AsString(str* out, unsigned int* pos, int indent) {
    if (!out || !pos) return;
    std::string text;
    Write(&text, indent < 0 ? 0 : indent);
    *pos = out->overlay(static_cast<int>(*pos), text.data(), static_cast<unsigned int>(text.size()), true);
}

str TXmlNode::AsString() {
    str out;
    out._reserve(mSizeHint);
    unsigned int pos = 0;
    AsString(&out, &pos, 0);
    // Remembers the size for the next call: a text of 10000 characters makes it reserve 10001,
    // which spares it growing the string step by step.
    if (pos > mSizeHint) mSizeHint = pos + 1;
    return out;
}
