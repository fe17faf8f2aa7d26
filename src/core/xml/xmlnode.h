// The XML element tree of the program: settings, string tables, preferences, hiscores and
// game data are read into it, navigated, built and written back as text.
//
// The reader is lenient: end tags need not match, element text is read as words joined with
// single blanks (runs of blanks and line breaks become one blank, "=" is a word of its own, a
// double-quoted word loses its quotes), and declarations, processing instructions and comments
// become childless pseudo-elements ("?xml", "!DOCTYPE", "!--..."). A reader that needs element
// text as written (Lua scripts) asks for it before parsing. Input that ends inside a tag or with
// elements still open (a cut file) gives the tree read up to the cut, with a log line naming
// the file and line. It refuses, with a log line, nesting deeper than kMaxDepth and broken
// "ZXML" containers.
#pragma once

#include <list>
#include <string>

#include "core/base/str.h"

class TGetChar;

class TXmlNode {
public:
    // Elements nested deeper than this are not read (the whole parse is refused).
    static int const kMaxDepth = 256;

    TXmlNode();
    explicit TXmlNode(char const* name);
    virtual ~TXmlNode();
    TXmlNode(TXmlNode const&) = delete;
    TXmlNode& operator=(TXmlNode const&) = delete;

    // Each parses into this node: the top-level elements become its children. True when the
    // whole input was read. False for a cut input, which keeps what was read before the cut,
    // and for a refusal, which leaves the node as it was before the call.
    bool ParseFile(char const* name);
    bool ParseString(char const* text);
    bool ParseString(char const* text, unsigned long length);
    // A container in memory; the sized form never reads past size bytes, the other trusts
    // the lengths of the header (for containers the program made itself).
    bool DecompressAndParse(char const* data);
    bool DecompressAndParse(char const* data, unsigned long size);

    str AsString();
    void AsString(str* out, unsigned int* pos, int indent);

    void SetName(char const* name) { mName = name; }
    str GetName() const { return mName; }
    str GetContent() const { return mContent; }
    void SetContent(char const* text);
    // Set before a parse, every element the parse reads keeps its text as written as well:
    // entities decoded, blanks and line breaks kept (except at its two ends), the text between
    // its children joined without anything added.
    void KeepRawText(bool keep) { mKeepRawText = keep; }
    // The text as written; empty unless the parse kept it.
    str GetRawContent() const;
    bool HasChildren() const { return !mChildren.empty(); }
    // The child elements in document order, for readers that walk a tree they do not change.
    std::list<TXmlNode*> const& GetChildNodes() const { return mChildren; }
    TXmlNode* GetChild(char const* name);
    void ResetChildren() { mChildCursor = mChildren.begin(); }
    bool GetNextChild(str* name, TXmlNode** child);
    TXmlNode* CreateChild(char const* name);
    void DeleteChild(TXmlNode* child);
    void Clear();

    void ResetAttributes() { mAttributeCursor = mAttributes.begin(); }
    bool GetNextAttribute(str* name, str* value);
    str GetAttribute(char const* name, bool* quoted = nullptr) const;
    void SetAttribute(char const* name, char const* value);
    void SetAttribute(char const* name, int value);

protected:
    virtual TXmlNode* OnOpenTag(str const& name);
    virtual void OnEndTag(str const& token);
    virtual void OnContent(str const& text, int length);
    virtual void OnAttribute(str const& name, str const& value, bool quoted);

private:
    struct TAttribute {
        str name;
        str value;
        bool quoted;
    };
    struct TParseState;

    bool ParseSource(TGetChar* source, char const* label);
    void Parse(TGetChar* source, int depth, TParseState* state);
    TXmlNode* ParseTag(TGetChar* source, bool* isEnd, TParseState* state);
    void Write(std::string* out, int indent) const;
    void Restore(size_t children, size_t attributes, str const& content, unsigned int contentLength);
    // The text recorded since the last tag joins the element's raw text (without the "<" that
    // ends it when a tag follows).
    void TakeRawText(TParseState* state, bool beforeTag);

    str mContent;
    unsigned int mContentLength = 0;
    // Grows by a piece between every two children: a std::string keeps that linear.
    std::string mRawContent;
    bool mKeepRawText = false;
    unsigned int mSizeHint = 4096;
    str mName;
    std::list<TXmlNode*> mChildren;
    std::list<TXmlNode*>::iterator mChildCursor;
    std::list<TAttribute> mAttributes;
    std::list<TAttribute>::iterator mAttributeCursor;
};
