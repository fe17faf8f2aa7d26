// The XML reader on text: parse, walk the tree, write it out and read the written text back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/xml/xmlnode.h"
#include "support/fuzzfile.h"

namespace {

void Walk(TXmlNode* node, int depth) {
    if (depth > TXmlNode::kMaxDepth + 1) std::abort();  // the reader promised a bounded depth
    str name;
    str value;
    node->ResetAttributes();
    while (node->GetNextAttribute(&name, &value)) node->GetAttribute(name.c_str());
    node->GetContent();
    TXmlNode* child = nullptr;
    node->ResetChildren();
    while (node->GetNextChild(&name, &child)) Walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    // A cut input keeps what was read before the cut: whole or not, the tree is walked and written.
    TXmlNode document;
    document.ParseString(reinterpret_cast<char const*>(data), static_cast<unsigned long>(size));
    Walk(&document, 0);
    str written = document.AsString();
    TXmlNode again;
    again.ParseString(written.c_str(), written.length());
    // The same bytes as a file, the way assets are read.
    TFuzzFile file("fuzz.xml", data, size);
    TXmlNode fromFile;
    fromFile.ParseFile(file.Name());
    Walk(&fromFile, 0);
    return 0;
}
