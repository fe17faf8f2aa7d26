// Reads the top-level elements of an XML text as element trees, for the files a player's
// progress lives in: when the text is cut or broken, the elements completed before the fault
// are still read, so one damaged byte never loses everything before it.
#pragma once

#include <memory>
#include <vector>

#include "core/xml/xmlnode.h"

class TXmlElementReader : public TXmlNode {
public:
    // True when the whole text was read. The text ends at its first zero byte. Either way
    // Elements() holds every top-level element that was read to its end.
    bool Read(char const* text, unsigned long length);
    std::vector<std::unique_ptr<TXmlNode>> const& Elements() const { return mElements; }

protected:
    TXmlNode* OnOpenTag(str const& name) override;

private:
    std::vector<std::unique_ptr<TXmlNode>> mElements;
    // The top-level element being read: complete once the next one opens or the text ends well.
    std::unique_ptr<TXmlNode> mOpen;
};

// Whether the element carries the attribute (GetAttribute cannot tell an empty one apart).
bool HasXmlAttribute(TXmlNode* element, char const* name);
