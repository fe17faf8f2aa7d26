/*
 * Turns a game map document into a list of owned elements and a queue of pointers to them. ReadXml
 * takes the top level in file order: the loaders under "gamemap" build elements through
 * MakeElement and append them, and QueueLoader then looks names up in that same list. Both lists
 * belong to the caller, and the reader keeps pointers to them after a parse, so GetFromElements
 * needs the caller's list to be still alive. Either may be null: elements are then not kept, or
 * the level map is passed over.
 */
#include "game/mapxmlreader.h"

#include <set>
#include <string>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/xml/xmlnode.h"

// Constructor and destructor are defined here because the header only declares TXmlNode, and the
// unique_ptr to it needs the full type to delete it.
TMapXmlreader::TMapXmlreader() = default;

TMapXmlreader::~TMapXmlreader() = default;

void TMapXmlreader::LoadXml(str file) {
    // A new tree for each file, so nothing of an earlier one is read again.
    mDocument = std::make_unique<TXmlNode>();
    mDocument->ParseFile(file.c_str());
}

bool TMapXmlreader::ParseXml(str file, TElementList* elements, TElementQueue* queue) {
    // Only a missing file gives false; a damaged one still returns true with whatever could be
    // read.
    if (!TFile::Exists(file)) return false;
    // A cut file keeps what was read before the cut (the XML reader logs where it ends).
    mFile = file;
    LoadXml(file);
    Parse(*mDocument, elements, queue);
    return true;
}

void TMapXmlreader::Parse(TXmlNode const& document, TElementList* elements, TElementQueue* queue) {
    mElements = elements;
    mQueue = queue;
    ReadXml(document);
    // Looks at the whole queue, including entries that were there before this parse.
    if (mQueue && mQueue->empty())
        WriteDbg("Game map %s: the level map queues nothing; a new game plays nothing", mFile.c_str());
}

tElement* TMapXmlreader::GetFromElements(str name) const {
    if (!mElements) return nullptr;
    for (auto const& element : *mElements) {
        // Returns the element itself and not its place in the list, so queued pointers stay valid
        // while more elements are appended. Chapters, comics and movies share one set of names.
        if (element->mName == name) return element.get();
    }
    return nullptr;
}

void TMapXmlreader::ReadXml(TXmlNode const& document) {
    // The queue can only name elements of a "gamemap" read before it.
    for (TXmlNode const* child : document.GetChildNodes()) {
        if (child->GetName() == "gamemap") {
            GameMapLoader(*child);
        } else if (child->GetName() == "levelmap") {
            QueueLoader(*child);
        }
    }
}

void TMapXmlreader::GameMapLoader(TXmlNode const& gamemap) {
    for (TXmlNode const* child : gamemap.GetChildNodes()) {
        if (child->GetName() == "chapters") {
            ChaptersLoader(*child);
        } else if (child->GetName() == "comics") {
            ComicsLoader(*child);
        } else if (child->GetName() == "flash") {
            FlashLoader(*child);
        }
    }
}

void TMapXmlreader::ChaptersLoader(TXmlNode const& chapters) {
    for (TXmlNode const* child : chapters.GetChildNodes()) {
        if (child->GetName() == "chapter") ChapterLoader(*child);
    }
}

void TMapXmlreader::ComicsLoader(TXmlNode const& comics) {
    for (TXmlNode const* child : comics.GetChildNodes()) {
        if (child->GetName() == "comic") ComicLoader(*child);
    }
}

void TMapXmlreader::FlashLoader(TXmlNode const& flash) {
    for (TXmlNode const* child : flash.GetChildNodes()) {
        if (child->GetName() == "movie") MovieLoader(*child);
    }
}

std::unique_ptr<tElement> TMapXmlreader::MakeElement(TXmlNode const& node, char const* type) const {
    auto element = std::make_unique<tElement>();
    element->mName = node.GetAttribute("name");
    // Checked before the new element joins the list, or it would find itself. The second of two
    // equal names is still added, but no level map entry can reach it.
    if (GetFromElements(element->mName))
        WriteDbg("Game map %s: two elements are named \"%s\"; the level map finds the first", mFile.c_str(),
                 element->mName.c_str());
    element->mFile = node.GetAttribute("file");
    element->mType = type;
    return element;
}

void TMapXmlreader::ChapterLoader(TXmlNode const& node) {
    std::unique_ptr<tElement> element = MakeElement(node, "chapter");
    // Both kinds of children may repeat: every one adds; the last "levels" names the start.
    for (TXmlNode const* child : node.GetChildNodes()) {
        if (child->GetName() == "resources") {
            ResLoader(*child, element.get());
        } else if (child->GetName() == "levels") {
            // Overwritten by each "levels", even one without the attribute: start="a" followed by
            // a "levels" with no start leaves "".
            element->mStartLevel = child->GetAttribute("start");
            LevelLoader(*child, element.get());
        }
    }
    // Waits until all children are read, because the start may name a level from any of the
    // "levels" blocks.
    CheckChapter(*element);
    if (mElements) mElements->push_back(std::move(element));
}

// Only logs; a chapter with mistakes is still added to the list.
void TMapXmlreader::CheckChapter(tElement const& chapter) const {
    char const* const file = mFile.c_str();
    char const* const name = chapter.mName.c_str();
    if (chapter.mLevels.empty()) {
        WriteDbg("Game map %s: the chapter \"%s\" has no levels; it shows no room", file, name);
        // Without levels every start would be wrong as well, so one line is enough.
        return;
    }
    std::set<std::string> names;
    for (tLevel const& level : chapter.mLevels) {
        // insert reports false for a name already in the set, so a level named three times is
        // logged twice.
        if (!names.insert(level.mName.c_str()).second)
            WriteDbg("Game map %s: the chapter \"%s\" names the level \"%s\" twice", file, name,
                     level.mName.c_str());
    }
    if (names.count(chapter.mStartLevel.c_str()) == 0)
        WriteDbg("Game map %s: the chapter \"%s\" starts at \"%s\", which is none of its levels", file, name,
                 chapter.mStartLevel.c_str());
}

void TMapXmlreader::ComicLoader(TXmlNode const& node) {
    std::unique_ptr<tElement> element = MakeElement(node, "comics");
    for (TXmlNode const* child : node.GetChildNodes()) {
        if (child->GetName() == "resources") ResLoader(*child, element.get());
    }
    if (mElements) mElements->push_back(std::move(element));
}

void TMapXmlreader::MovieLoader(TXmlNode const& node) {
    // A movie loads nothing before it plays: its children are not read.
    if (mElements) mElements->push_back(MakeElement(node, "flash"));
}

// Appends, so several "resources" blocks add up, and the loading screen is given the groups in
// file order.
void TMapXmlreader::ResLoader(TXmlNode const& resources, tElement* element) {
    for (TXmlNode const* child : resources.GetChildNodes()) {
        if (child->GetName() != "resgroup") continue;
        tRes res;
        res.mName = child->GetAttribute("name");
        res.mUnload = child->GetAttribute("unload") == "1";
        element->mResources.push_back(res);
    }
}

void TMapXmlreader::LevelLoader(TXmlNode const& levels, tElement* element) {
    for (TXmlNode const* child : levels.GetChildNodes()) {
        if (child->GetName() != "level") continue;
        tLevel level;
        level.mName = child->GetAttribute("name");
        level.mFile = child->GetAttribute("file");
        level.mOpen = child->GetAttribute("open") == "1";
        // Levels of repeated "levels" blocks collect in one list, with no check here: CheckChapter
        // judges them together.
        element->mLevels.push_back(level);
    }
}

void TMapXmlreader::QueueLoader(TXmlNode const& levelmap) {
    // A parse without a queue logs nothing about the level map either.
    if (!mQueue) return;
    for (TXmlNode const* child : levelmap.GetChildNodes()) {
        str const kind = child->GetName();
        if (kind != "element") {
            // Comments and the like are read as elements whose names begin with "!" or "?".
            if (kind[0] != '!' && kind[0] != '?')
                WriteDbg("Game map %s: the level map holds <%s>, which is no \"element\"; it is skipped",
                         mFile.c_str(), kind.c_str());
            continue;
        }
        // A name that no element read so far carries is skipped.
        str const name = child->GetAttribute("name");
        if (tElement* element = GetFromElements(name)) {
            // The same name may be listed more than once; each entry queues the same element
            // again, to be played again.
            mQueue->push_back(element);
        } else {
            WriteDbg("Game map %s: the level map names \"%s\", which no element before it has; it is skipped",
                     mFile.c_str(), name.c_str());
        }
    }
}
