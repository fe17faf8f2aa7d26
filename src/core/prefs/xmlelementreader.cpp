#include "core/prefs/xmlelementreader.h"

#include <cstring>

bool TXmlElementReader::Read(char const* text, unsigned long length) {
    mElements.clear();
    mOpen.reset();
    if (!text) return false;
    if (void const* zero = std::memchr(text, 0, length)) length = static_cast<char const*>(zero) - text;
    bool const whole = ParseString(text, length);
    // After a refusal the element still open is the one the fault cut short.
    if (whole && mOpen) mElements.push_back(std::move(mOpen));
    mOpen.reset();
    return whole;
}

TXmlNode* TXmlElementReader::OnOpenTag(str const& name) {
    // Only this reader's own level calls here: the element before has been read to its end.
    if (mOpen) mElements.push_back(std::move(mOpen));
    mOpen = std::make_unique<TXmlNode>(name.c_str());
    return mOpen.get();
}

bool HasXmlAttribute(TXmlNode* element, char const* name) {
    if (!element) return false;
    str const wanted(name);
    str attribute;
    element->ResetAttributes();
    while (element->GetNextAttribute(&attribute, nullptr)) {
        if (attribute == wanted) return true;
    }
    return false;
}
