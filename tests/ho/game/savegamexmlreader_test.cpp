// The whole-chapter snapshot read into a chapter that already has a room of the same name:
// the snapshot's room appended with its pictures, objects, zones and scripts, the scene shown,
// and the damaged or missing files that must change nothing they did not reach.
#include "game/savegamexmlreader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/xml/xmlnode.h"
#include "game/gamemanager.h"
#include "ho/support/postsink.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/grayobject.h"
#include "scene/greenobject.h"
#include "scene/pic.h"
#include "scene/redobject.h"
#include "scene/scene.h"
#include "scene/scriptedobject.h"
#include "scene/scriptedobjectstate.h"

namespace {

char const kSnapshot[] = R"(<saved_game>
  <chapter name="ch9" current_scene="attic">
    <scenelist>
      <scene name="attic" text="Attic" icon="icon_attic" backtex="attic_bg">
        <piclist>
          <pic name="chest_pic" visible="1" layer="3" texture="chest" ani="0">
            <drawspec x0="2" y0="0" z0="0" x1="0" y1="2" z1="0" x2="100" y2="50" z2="1" centerx="4"
                      centery="5" alpha="0.5" kusecenter="1" kfliphorizontal="0" kflipvertical="1"
                      kusesourcerect="1" blendmode="kBlendAdditiveAlpha"/>
          </pic>
          <pic name="plain_pic" visible="0" layer="1" texture="plain"/>
          <pic name="odd_pic" visible="1" layer="1"><drawspec alpha="1" blendmode="kBlendOdd"/></pic>
          <note name="skipped"/>
        </piclist>
        <objectlist>
          <grayobjectlist>
            <gray name="chest" redname="cardZ" siltex="sil" listname="Chest" listsil="lsil" listpart="p"
                  listpartn="2" listgroup="g" inzoom="1" zoomname="box" zoomoffset_x="3.5" zoomoffset_y="4"/>
            <green name="not_here"/>
          </grayobjectlist>
          <greenobjectlist>
            <green name="gem" invname="gem_item" invtext="" invtex="gem_tex" redname="cardZ"/>
            <green name="key" invname="key_item" invtext="Old key"/>
          </greenobjectlist>
          <redobjectlist>
            <red name="cardZ" listtype="2">
              <graylist><grayname>chest</grayname><grayname>bell</grayname></graylist>
              <greenlist><greenname>gem</greenname></greenlist>
            </red>
          </redobjectlist>
          <scriptobjectlist>
            <scripted name="lever" currentstate="down" stateinit="up">
              <stateslist>
                <state name="up"><onstateenter>print('up')</onstateenter></state>
                <state name="down"><onstateenter>print('down')</onstateenter>
                  <onmouseclick>print('click')</onmouseclick><onuseobject>print('use')</onuseobject></state>
              </stateslist>
            </scripted>
          </scriptobjectlist>
        </objectlist>
        <clickzonelist>
          <clickzone objectname="chest" texturename="chest_tex" active="1" hitsprite="1" picname="chest_pic"
                     cursorchanger="1" cursorname="cur_take" cursortext="take"/>
          <clickzone objectname="gem" active="0" hitsprite="0" hitrect_x0="1" hitrect_y0="2" hitrect_x1="30"
                     hitrect_y1="40" cursorname="ignored"/>
          <clickzone objectname="nobody" active="1" hitsprite="1" picname="missing_pic"/>
        </clickzonelist>
        <zoomlist><zoom name="box" appear_x="1" appear_y="2" pos_x="3" pos_y="4"/></zoomlist>
      </scene>
    </scenelist>
  </chapter>
  <gui/>
</saved_game>)";

// A chapter with one room of its own, "attic", shown.
struct TSnapshotChapter {
    TSnapshotChapter() : played(nullptr) {
        auto own = std::make_unique<TScene>(nullptr);
        own->SetName("attic");
        ownRoom = own.get();
        played.AddScene(std::move(own));
        played.SetScene("attic");
        sink.Collect();
    }
    void Read(char const* text) {
        TXmlNode document;
        document.ParseString(text);
        TSaveGameXmlReader reader(&played);
        reader.Parse(document);
    }
    TScene* SnapshotRoom() const {
        return played.GetScenes().size() > 1 ? played.GetScenes().back().get() : nullptr;
    }

    TPostSink sink;
    chapter played;
    TScene* ownRoom = nullptr;
};

template <class T>
T* Object(TScene* room, char const* name) {
    return dynamic_cast<T*>(room->GetObjectByName(name));
}

TPic const* Pic(TScene* room, char const* name) {
    for (auto const& pic : room->GetPics()) {
        if (pic->GetName() == name) return pic.get();
    }
    return nullptr;
}

TClickZone const* Zone(TScene* room, char const* name) {
    for (auto const& zone : room->GetClickZones()) {
        if (zone->GetName() == name) return zone.get();
    }
    return nullptr;
}

}  // namespace

TEST(SaveGameXmlReader, ReadsTheRoomsAfterTheChaptersOwnAndShowsTheScene) {
    TSnapshotChapter snapshot;
    snapshot.Read(kSnapshot);
    EXPECT_STREQ("ch9", snapshot.played.GetElementName().c_str());
    ASSERT_EQ(2u, snapshot.played.GetScenes().size());
    EXPECT_EQ(snapshot.ownRoom, snapshot.played.GetScenes().front().get());
    TScene* room = snapshot.SnapshotRoom();
    EXPECT_STREQ("attic", room->GetName().c_str());
    EXPECT_STREQ("Attic", room->GetText().c_str());
    EXPECT_STREQ("icon_attic", room->GetIcon().c_str());
    ASSERT_TRUE(room->GetBackdrop());
    EXPECT_EQ(TDrawSpec::kUseCenter, room->GetBackdrop()->mDrawSpec.mFlags);

    // The state's enter script is posted once as the object is read; then both rooms of the
    // name are walked and announced, the snapshot's (the last) staying on screen.
    EXPECT_EQ((std::vector<std::string>{"script[lever] print('down')", "Action/Gui/SetActiveRoom(attic,,)",
                                        "Action/Chapter/SetGlobalState(player.location,attic,)",
                                        "Action/Gui/SetActiveRoom(attic,,)",
                                        "Action/Chapter/SetGlobalState(player.location,attic,)"}),
              snapshot.sink.Collect());
    EXPECT_EQ(room, snapshot.played.GetCurrentScene());
}

TEST(SaveGameXmlReader, PicturesTakeTheirDrawSpecs) {
    TSnapshotChapter snapshot;
    snapshot.Read(kSnapshot);
    TScene* room = snapshot.SnapshotRoom();
    ASSERT_NE(nullptr, room);
    std::vector<std::string> names;
    for (auto const& pic : room->GetPics()) names.push_back(pic->GetName().c_str());
    EXPECT_EQ((std::vector<std::string>{"chest_pic", "plain_pic", "odd_pic"}), names);

    TPic const* chest = Pic(room, "chest_pic");
    TDrawSpec const& spec = chest->GetSpriteRef()->mDrawSpec;
    EXPECT_FLOAT_EQ(2.0f, spec.mMatrix[0].x);
    EXPECT_FLOAT_EQ(2.0f, spec.mMatrix[1].y);
    EXPECT_FLOAT_EQ(100.0f, spec.mMatrix[2].x);
    EXPECT_FLOAT_EQ(50.0f, spec.mMatrix[2].y);
    EXPECT_FLOAT_EQ(4.0f, spec.mCenter.x);
    EXPECT_FLOAT_EQ(5.0f, spec.mCenter.y);
    EXPECT_FLOAT_EQ(0.5f, spec.mAlpha);
    EXPECT_EQ(TDrawSpec::kUseCenter | TDrawSpec::kFlipVertical | TDrawSpec::kUseSourceRect, spec.mFlags);
    EXPECT_EQ(2, spec.mBlendMode);
    EXPECT_EQ(3, chest->GetSpriteRef()->mLayer);
    EXPECT_STREQ("chest", chest->GetTextureName().c_str());
    EXPECT_TRUE(chest->GetSpriteRef()->mVisible);

    // Without a draw spec: at the origin, opaque, no flags; an unknown blend keeps the mode.
    TDrawSpec const& plain = Pic(room, "plain_pic")->GetSpriteRef()->mDrawSpec;
    EXPECT_FLOAT_EQ(0.0f, plain.mMatrix[2].x);
    EXPECT_FLOAT_EQ(1.0f, plain.mAlpha);
    EXPECT_EQ(0u, plain.mFlags);
    EXPECT_FALSE(Pic(room, "plain_pic")->GetSpriteRef()->mVisible);
    EXPECT_EQ(-1, Pic(room, "odd_pic")->GetSpriteRef()->mDrawSpec.mBlendMode);
}

TEST(SaveGameXmlReader, ObjectsOfEveryKindAndTheirZones) {
    TSnapshotChapter snapshot;
    snapshot.Read(kSnapshot);
    TScene* room = snapshot.SnapshotRoom();
    ASSERT_NE(nullptr, room);
    std::vector<std::string> order;
    for (auto const& object : room->GetObjects()) order.push_back(object->GetName().c_str());
    EXPECT_EQ((std::vector<std::string>{"chest", "gem", "key", "cardZ", "lever"}), order);

    auto* chest = Object<TGrayObject>(room, "chest");
    ASSERT_NE(nullptr, chest);
    EXPECT_STREQ("cardZ", chest->mCardOwner.c_str());
    EXPECT_STREQ("sil", chest->mSilhouetteTexture.c_str());
    EXPECT_STREQ("Chest", chest->mListName.c_str());
    EXPECT_STREQ("2", chest->mListPartNumber.c_str());
    EXPECT_STREQ("g", chest->mListGroup.c_str());
    EXPECT_TRUE(chest->mInZoom);
    EXPECT_STREQ("box", chest->mZoomName.c_str());
    EXPECT_FLOAT_EQ(3.5f, chest->mZoomOffset.x);

    // An empty inventory text shows the inventory name.
    auto* gem = Object<TGreenObject>(room, "gem");
    ASSERT_NE(nullptr, gem);
    EXPECT_STREQ("gem_item", gem->mInventoryText.c_str());
    EXPECT_STREQ("gem_tex", gem->mInventoryTexture.c_str());
    EXPECT_FALSE(gem->mInZoom);
    EXPECT_STREQ("Old key", Object<TGreenObject>(room, "key")->mInventoryText.c_str());

    auto* card = Object<TRedObject>(room, "cardZ");
    ASSERT_NE(nullptr, card);
    EXPECT_EQ(2, card->mListType);
    EXPECT_EQ((std::list<str>{"chest", "bell"}), card->mGrayNames);
    EXPECT_EQ((std::list<str>{"gem"}), card->mGreenNames);

    auto* lever = Object<TScriptedObject>(room, "lever");
    ASSERT_NE(nullptr, lever);
    EXPECT_STREQ("down", lever->GetCurStateName().c_str());
    TScriptedObjectState* down = lever->GetCurState();
    EXPECT_STREQ("print('click')", down->GetScript(TScriptedObjectState::kOnMouseClick).c_str());
    EXPECT_STREQ("print('use')", down->GetScript(TScriptedObjectState::kOnUseObject).c_str());
    EXPECT_STREQ("", down->GetScript(TScriptedObjectState::kOnMouseOver).c_str());
    EXPECT_STREQ("lever", down->GetOwner().c_str());

    // An alpha zone on its picture, bound to its object, with its cursor.
    TClickZone const* chestZone = Zone(room, "chest");
    ASSERT_NE(nullptr, chestZone);
    EXPECT_TRUE(chestZone->IsAlphaHit());
    EXPECT_EQ(Pic(room, "chest_pic")->GetSpriteRef(), chestZone->GetSprite());
    EXPECT_EQ(chestZone, chest->GetClickZone());
    EXPECT_STREQ("chest_tex", chestZone->GetTextureName().c_str());
    EXPECT_TRUE(chestZone->IsCursorChanger());
    EXPECT_STREQ("cur_take", chestZone->GetCursorName().c_str());
    EXPECT_STREQ("take", chestZone->GetCursorText().c_str());
    // A rectangle zone, inactive; no cursor name without the changer flag.
    TClickZone const* gemZone = Zone(room, "gem");
    ASSERT_NE(nullptr, gemZone);
    EXPECT_FALSE(gemZone->IsAlphaHit());
    EXPECT_FALSE(gemZone->IsActive());
    EXPECT_EQ(TRect(1, 2, 30, 40), gemZone->GetRect());
    EXPECT_STREQ("", gemZone->GetCursorName().c_str());
    // A zone over a picture the room lacks and naming nothing: kept, bound to nothing, never hit.
    TClickZone const* stray = Zone(room, "nobody");
    ASSERT_NE(nullptr, stray);
    EXPECT_FALSE(stray->GetSprite());
    EXPECT_FALSE(stray->HitTest(TPoint(0, 0)));
    // Zones keep the file's order; the zoom windows are not rebuilt.
    EXPECT_STREQ("chest", room->GetClickZones().front()->GetName().c_str());
    EXPECT_TRUE(room->GetZoomWindows().empty());
}

TEST(SaveGameXmlReader, ReadingStopsWhereTheDocumentDoes) {
    // Without "gui" the chapter still applies; the next "saved_game" is not read.
    {
        TSnapshotChapter snapshot;
        snapshot.Read(
            R"(<saved_game><chapter name="a" current_scene="x"><scenelist><scene name="x"/></scenelist>
                         </chapter></saved_game>
                         <saved_game><chapter name="b"><scenelist><scene name="y"/></scenelist></chapter><gui/></saved_game>)");
        EXPECT_STREQ("a", snapshot.played.GetElementName().c_str());
        ASSERT_EQ(2u, snapshot.played.GetScenes().size());
        EXPECT_STREQ("x", snapshot.played.GetCurrentScene()->GetName().c_str());
    }
    // Without "chapter" nothing is read; with "gui" the next one is.
    {
        TSnapshotChapter snapshot;
        snapshot.Read(R"(<saved_game><gui/></saved_game>
                         <saved_game><chapter name="b"><scenelist><scene name="y"/></scenelist></chapter><gui/></saved_game>)");
        EXPECT_EQ(1u, snapshot.played.GetScenes().size());
        EXPECT_STREQ("", snapshot.played.GetElementName().c_str());
    }
    {
        TSnapshotChapter snapshot;
        snapshot.Read(R"(<saved_game><chapter name="a"/><gui/></saved_game>
                         <saved_game><chapter name="b"><scenelist><scene name="y"/></scenelist></chapter><gui/></saved_game>)");
        EXPECT_STREQ("b", snapshot.played.GetElementName().c_str());
        EXPECT_EQ(2u, snapshot.played.GetScenes().size());
        // An unknown current scene leaves the room on screen.
        EXPECT_EQ(snapshot.ownRoom, snapshot.played.GetCurrentScene());
    }
    // A document cut short applies what was read before the cut.
    {
        TSnapshotChapter snapshot;
        std::string cut(kSnapshot);
        cut.resize(cut.find("<objectlist>"));
        snapshot.Read(cut.c_str());
        ASSERT_EQ(2u, snapshot.played.GetScenes().size());
        EXPECT_EQ(3u, snapshot.SnapshotRoom()->GetPics().size());
        EXPECT_TRUE(snapshot.SnapshotRoom()->GetObjects().empty());
    }
}

TEST(SaveGameXmlReader, AMissingFileChangesNothing) {
    TSnapshotChapter snapshot;
    TGameManager* manager = TGameManager::GetInstance();
    manager->mLoadSnapshot = true;
    manager->LoadSaveGame(nullptr);
    EXPECT_FALSE(manager->mLoadSnapshot);
    TSaveGameXmlReader reader("desktop:no_such_snapshot.xml", nullptr);
    EXPECT_EQ(1u, snapshot.played.GetScenes().size());
    EXPECT_EQ(snapshot.ownRoom, snapshot.played.GetCurrentScene());
    TGameManager::Shutdown();
}
