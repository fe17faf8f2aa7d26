/*
 * Keeps one chapter's progress as an XML tree and moves it to and from the player's preferences as
 * text. The constructor fills the tree from the stored text, Load hands it on to the game, and
 * SaveAll gathers the game's state into it and ends in Store. A text that does not parse whole is
 * restored as far as it reads, and its original waits in mDamagedText until the first Store puts
 * it aside. The look-ups at the end share the tree and mostly create what they do not find, so
 * reading through them can also add elements.
 */
#include "save/savesystem.h"

#include <cstring>
#include <string>

#include "base/playerprefs.h"
#include "base/wiseguy.h"
#include "core/base/debug.h"
#include "core/prefs/prefs.h"
#include "core/xml/xmlnode.h"
#include "core/xml/zxml.h"
#include "save/savetextscan.h"
#include "scene/chapter.h"
#include "scene/scene.h"

// The HUD is taken once, here, and stays null without a registry. The result of the read is not
// needed: with nothing stored, the tree is just an empty root.
TSaveSystem::TSaveSystem(chapter* owner) : mOwner(owner) {
    TWiseGuy* registry = TWiseGuy::PeekInstance();
    mGui = registry ? registry->mGui : nullptr;
    ReadFromPrefs();
}

std::unique_ptr<TChapterSaver> TSaveSystem::MakeFor(chapter* owner) {
    return std::make_unique<TSaveSystem>(owner);
}

// The script functions are taken back first, while the object and its tree still exist.
TSaveSystem::~TSaveSystem() {
    UnbindScripts();
    if (mTree) mTree->Clear();
}

// A chapter named "chapter2" gets "chapter2.save"; EraseStored builds the same key by hand, so the
// two must agree.
str TSaveSystem::GetKey() const {
    return (mOwner ? mOwner->GetElementName() : str()) + ".save";
}

TPrefs* TSaveSystem::PlayerPrefs() {
    TPlayerPrefs* player = TPlayerPrefs::Find();
    return player ? player->GetPrefs() : nullptr;
}

bool TSaveSystem::WritePrefs() {
    TPlayerPrefs* player = TPlayerPrefs::Find();
    return player && player->SavePrefs();
}

int TSaveSystem::UserSlot() {
    TPrefs* prefs = PlayerPrefs();
    return prefs ? prefs->GetInt("curuser", -1, -1) : -1;
}

// The tree is made before the early returns, so it exists even when nothing could be read. True
// means a text was found, not that it was undamaged.
bool TSaveSystem::ReadFromPrefs() {
    if (!mTree) mTree = std::make_unique<TXmlNode>("save");
    TPrefs* prefs = PlayerPrefs();
    if (!prefs) return false;
    str const text = prefs->GetStr(GetKey(), str(), UserSlot());
    if (text.empty()) return false;
    if (!ParseWhole(text, mTree.get())) RestoreDamaged(text);
    return true;
}

bool TSaveSystem::ParseWhole(str const& text, TXmlNode* tree) {
    tree->Clear();
    tree->SetName("save");
    // The sized form: a compressed text is inflated within its own bytes and the bound.
    bool const whole = tree->ParseString(text.c_str(), text.length());
    // A text that parses but holds no "chapter" element counts as damaged too.
    return whole && tree->GetChild("chapter");
}

void TSaveSystem::RestoreDamaged(str const& text) {
    // The failed parse may have left part of its elements behind, so the tree starts again from an
    // empty root.
    mTree->Clear();
    mTree->SetName("save");
    // A compressed text is followed in its inflated form; one that does not inflate gives nothing.
    std::string plain;
    if (TZxml::IsContainer(text.c_str(), text.length())) {
        TZxml::Inflate(text.c_str(), text.length(), &plain, GetKey().c_str());
    } else {
        plain.assign(text.c_str(), text.length());
    }
    size_t const length = plain.size();
    TSaveTextScan::TResult const scan = TSaveTextScan::Scan(plain.data(), length);
    if (scan.keep > 0) {
        // The top element's start tag and its elements read to their end, closed again.
        std::string prefix(plain.data(), scan.keep);
        // The scan cut the text inside the chapter, so its end tag is missing; without it the
        // prefix would not parse.
        if (!scan.whole) prefix += "</chapter>";
        mTree->ParseString(prefix.c_str(), prefix.size());
    }
    // Without anything to keep there is no chapter element, and the log line then reports 0 bytes
    // and 0 elements.
    TXmlNode* kept = mTree->GetChild("chapter");
    int const elements = kept ? static_cast<int>(kept->GetChildNodes().size()) : 0;
    WriteDbg(
        "Chapter save \"%s\" is damaged at byte %lu of %lu: restoring its first %lu bytes (%d elements of "
        "the chapter); the stored text is kept as \"%s.bak\"",
        GetKey().c_str(), static_cast<unsigned long>(scan.fault), static_cast<unsigned long>(length),
        static_cast<unsigned long>(kept ? scan.keep : 0), elements, GetKey().c_str());
    // The text is kept as it was stored, still compressed if it was, and not in the inflated form
    // scanned above.
    mDamagedText = text;
}

void TSaveSystem::KeepDamagedText() {
    if (mDamagedText.empty()) return;
    TPrefs* prefs = PlayerPrefs();
    // Without preferences the text stays in memory, so a later store can still keep it.
    if (!prefs) return;
    prefs->SetStr(GetKey() + ".bak", mDamagedText, UserSlot(), false);
    // Emptied so that later stores do not write the copy again.
    mDamagedText = str();
}

bool TSaveSystem::Store(str const& text) {
    TPrefs* prefs = PlayerPrefs();
    if (!prefs) {
        WriteDbg("Chapter save \"%s\": no preferences to store it in", GetKey().c_str());
        return false;
    }
    // This must come before the new text takes the key's place.
    KeepDamagedText();
    // One write of the file for the text (and the kept copy).
    prefs->SetStr(GetKey(), text, UserSlot(), false);
    if (!WritePrefs()) {
        WriteDbg("Chapter save \"%s\": the preferences could not be written", GetKey().c_str());
        return false;
    }
    return true;
}

bool TSaveSystem::SaveToPrefs() {
    if (!mTree) return false;
    TXmlNode* chapterNode = mTree->GetChild("chapter");
    if (!chapterNode) return false;
    // The root "save" is not part of the stored text; ParseWhole supplies it again when reading.
    return Store(chapterNode->AsString());
}

void TSaveSystem::SaveAll() {
    SaveLocation();
    SaveCards();
    SaveInventory();
    SaveGlobalStates();
    SaveRooms();
    // The empties are cleared after the save steps and before the write, which stores the tree as
    // it stands at that moment.
    ClearEmpties();
    SaveToPrefs();
}

// Works from the tree in memory, which the constructor has already read; the preferences are not
// read again at this point.
void TSaveSystem::Load() {
    LoadCards();
    LoadInventory();
    LoadGlobalStates();
    LoadLocation();
    LoadRooms();
    LoadAchievements();
}

void TSaveSystem::FlushAll() {
    // An empty text reads back as no save, and a damaged text still waiting is kept aside by the
    // same call.
    Store(str());
    if (!mTree) mTree = std::make_unique<TXmlNode>("save");
    // The root stays, without its elements.
    while (!mTree->GetChildNodes().empty()) mTree->DeleteChild(mTree->GetChildNodes().front());
}

// Needs no save system for the chapter, so it does its own check for damage on a throwaway tree.
void TSaveSystem::EraseStored(str const& chapterName) {
    TPrefs* prefs = PlayerPrefs();
    if (!prefs) return;
    str const key = chapterName + ".save";
    int const slot = UserSlot();
    str const stored = prefs->GetStr(key, str(), slot);
    if (stored.empty()) return;
    // A damaged save nobody continued is kept aside as a continued one would have been.
    TXmlNode probe("save");
    if (!ParseWhole(stored, &probe)) {
        WriteDbg("Chapter save \"%s\" is damaged; a new game keeps it as \"%s.bak\"", key.c_str(),
                 key.c_str());
        prefs->SetStr(key + ".bak", stored, slot, false);
    }
    prefs->SetStr(key, str(), slot, false);
    if (!WritePrefs()) WriteDbg("Chapter save \"%s\": the preferences could not be written", key.c_str());
}

void TSaveSystem::SetAchievement(str room, str achievement) {
    // The look-up gives null only when the name is new, but by then it has already created the
    // room's scene and achievements elements.
    if (GetAchiNode(room, achievement, nullptr)) return;
    TXmlNode* node = GetAchisNode(room, nullptr)->CreateChild("achievement");
    node->SetAttribute("name", achievement.c_str());
}

void TSaveSystem::CorrectSceneBeforeSendingToGui(TScene* room) {
    CorrectSceneCardsBeforeSendingToGui(room);
}

TScene* TSaveSystem::GetScene(str room) {
    return mOwner ? mOwner->GetScene(room) : nullptr;
}

// ---- look-ups ----

TXmlNode* TSaveSystem::GetChapterNode() {
    if (!mTree) mTree = std::make_unique<TXmlNode>("save");
    if (TXmlNode* found = mTree->GetChild("chapter")) return found;
    TXmlNode* made = mTree->CreateChild("chapter");
    made->SetAttribute("name", mOwner ? mOwner->GetElementName().c_str() : "");
    return made;
}

TXmlNode* TSaveSystem::GetSceneNode(str room) {
    TXmlNode* chapterNode = GetChapterNode();
    TXmlNode* found = nullptr;
    for (TXmlNode* child : chapterNode->GetChildNodes()) {
        // The loop runs to its end, so of several scenes with the same name the last one is used.
        if (child->GetName() == "scene" && child->GetAttribute("name") == room) found = child;
    }
    if (found) return found;
    TXmlNode* made = chapterNode->CreateChild("scene");
    made->SetAttribute("name", room.c_str());
    return made;
}

// Gives null for a missing card, yet a null scene is looked up by room and created if missing. Of
// cards with the same name the last one counts.
TXmlNode* TSaveSystem::GetCardNode(str room, str card, TXmlNode* scene) {
    if (!scene) scene = GetSceneNode(room);
    TXmlNode* found = nullptr;
    for (TXmlNode* child : scene->GetChildNodes()) {
        if (child->GetName() == "card" && child->GetAttribute("name") == card) found = child;
    }
    return found;
}

TXmlNode* TSaveSystem::GetAchisNode(str room, TXmlNode* scene) {
    if (!scene) scene = GetSceneNode(room);
    if (TXmlNode* found = scene->GetChild("achievements")) return found;
    return scene->CreateChild("achievements");
}

// Unlike the card look-up, this returns the first match.
TXmlNode* TSaveSystem::GetAchiNode(str room, str achievement, TXmlNode* achievements) {
    if (!achievements) achievements = GetAchisNode(room, nullptr);
    for (TXmlNode* child : achievements->GetChildNodes()) {
        if (child->GetName() == "achievement" && child->GetAttribute("name") == achievement) return child;
    }
    return nullptr;
}

// Creates the element on first use, as the two look-ups below do, so callers need no check for a
// missing one.
TXmlNode* TSaveSystem::GetInventoryNode() {
    TXmlNode* chapterNode = GetChapterNode();
    if (TXmlNode* found = chapterNode->GetChild("inventory")) return found;
    return chapterNode->CreateChild("inventory");
}

TXmlNode* TSaveSystem::GetGlobalStatesNode() {
    TXmlNode* chapterNode = GetChapterNode();
    if (TXmlNode* found = chapterNode->GetChild("globalstates")) return found;
    return chapterNode->CreateChild("globalstates");
}

TXmlNode* TSaveSystem::GetRoomsNode() {
    TXmlNode* chapterNode = GetChapterNode();
    if (TXmlNode* found = chapterNode->GetChild("roomlist")) return found;
    return chapterNode->CreateChild("roomlist");
}
