// The tokenizer and the entity handling of the XML reader and writer.
#pragma once

#include <string>

#include "core/base/str.h"

class TGetChar;

// The next token of the source: white space is skipped; each of "<", ">" and "=" is a token
// of its own; a double-quoted string is one token (without its quotes, *quoted set); any
// other run of characters ends at white space or one of "<>=" (a "/" just before ">" is a
// token of its own). Entities are decoded; *entityFirst tells that one began the token.
// An empty token without *quoted is the end of the input.
str qzGetToken(TGetChar* source, bool* quoted, bool* entityFirst, int* length);
// The same into a reusable buffer (the parser's form).
void qzGetToken(TGetChar* source, std::string* token, bool* quoted, bool* entityFirst);

// Decodes the five named entities and decimal or hexadecimal character references (each
// one byte: the low eight bits of the number) over the first *length bytes, in place.
void removeXMLEscapeChars(str& text, int* length, bool* entityFirst);
void removeXMLEscapeChars(std::string* text, bool* entityFirst);

// Text escaped for writing: control bytes and bytes 0x80 to 0xFF become numeric references,
// the five entity characters their names.
str xmlSafeString(char const* text);
void AppendXmlSafe(std::string* out, char const* text);
