// Reads the game map, "gamemap.xml": the chapters, comics and Flash movies under "gamemap"
// become elements in document order, and each "element" of a later "levelmap" queues the
// element of its name. An absent attribute reads as "", flags are true only for "1", other
// element names are skipped and nothing is reported for content that does not fit.
#pragma once

#include <memory>

#include "base/telement.h"
#include "core/base/str.h"

class TXmlNode;

class TMapXmlreader {
public:
    TMapXmlreader();
    ~TMapXmlreader();
    TMapXmlreader(TMapXmlreader const&) = delete;
    TMapXmlreader& operator=(TMapXmlreader const&) = delete;

    // Reads the file, appending to both lists; false, with the lists untouched, when there is
    // no such file.
    bool ParseXml(str file, TElementList* elements, TElementQueue* queue);
    // The same from a document already read.
    void Parse(TXmlNode const& document, TElementList* elements, TElementQueue* queue);

    // The first element of that name in the elements list; null when none.
    tElement* GetFromElements(str name) const;

private:
    void LoadXml(str file);
    void ReadXml(TXmlNode const& document);
    void GameMapLoader(TXmlNode const& gamemap);
    void ChaptersLoader(TXmlNode const& chapters);
    void ComicsLoader(TXmlNode const& comics);
    void FlashLoader(TXmlNode const& flash);
    void ChapterLoader(TXmlNode const& node);
    void ComicLoader(TXmlNode const& node);
    void MovieLoader(TXmlNode const& node);
    void ResLoader(TXmlNode const& resources, tElement* element);
    void LevelLoader(TXmlNode const& levels, tElement* element);
    void QueueLoader(TXmlNode const& levelmap);
    // A new element of the kind with the node's "name" and "file".
    static std::unique_ptr<tElement> MakeElement(TXmlNode const& node, char const* type);

    std::unique_ptr<TXmlNode> mDocument;
    TElementList* mElements = nullptr;
    TElementQueue* mQueue = nullptr;
};
