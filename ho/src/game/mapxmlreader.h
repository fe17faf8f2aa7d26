// Reads the game map, "gamemap.xml": the chapters, comics and Flash movies under "gamemap"
// become elements in document order, and each "element" of a later "levelmap" queues the
// element of its name. An absent attribute reads as "", flags are true only for "1", and other
// element names are skipped. An author's mistakes are logged (one line each, naming the file
// and the name) and the reading goes on: two elements of one name (the first is queued), a
// chapter without levels, one whose start names none of its levels or that names a level twice,
// a level map entry that is no "element" or names no element read before it, and a level map
// that queues nothing.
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
    std::unique_ptr<tElement> MakeElement(TXmlNode const& node, char const* type) const;
    // The chapter's levels and start, checked once it is read.
    void CheckChapter(tElement const& chapter) const;

    std::unique_ptr<TXmlNode> mDocument;
    str mFile = "(document)";
    TElementList* mElements = nullptr;
    TElementQueue* mQueue = nullptr;
};
