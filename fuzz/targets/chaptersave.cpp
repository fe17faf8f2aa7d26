// A chapter save as the game restores it: the input is the "<chapter>.save" text stored in the
// current profile's preferences (a whole text, a damaged one, or a compressed one), read by the
// save system of a chapter with two small rooms: the rooms' clue cards corrected from it, the
// whole restore, then the save steps that rebuild the tree for the next save. Nothing is
// written to the disk per input: the text lives in the preferences in memory.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/prefs/prefs.h"
#include "core/xml/xmlnode.h"
#include "frontend/settings.h"
#include "save/savesystem.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "scene/scenexmlreader.h"

namespace {

char const kParlour[] = R"(<scene name="parlour">
  <objects>
    <gray_objects>
      <gray_object name="vase" list_name="obj_vase"/>
      <gray_object name="clock" list_name="obj_clock"/>
    </gray_objects>
    <red_objects>
      <red_object name="cardA" list_type="0" random_gray_objects="1">
        <green_object name="ring" inv_name="ring" inv_text="obj_ring"/>
      </red_object>
    </red_objects>
  </objects>
  <savedinfo>
    <achievement name="lamp_lit" priority="5"><script>Replay('lamp_lit')</script></achievement>
  </savedinfo>
</scene>)";

char const kCellar[] = R"(<scene name="cellar">
  <objects>
    <red_objects>
      <red_object name="cardC" list_type="0">
        <gray_object name="barrel" list_name="obj_barrel"/>
      </red_object>
    </red_objects>
  </objects>
  <savedinfo>
    <achievement name="door_open" priority="-3"><script>Replay('door_open')</script></achievement>
  </savedinfo>
</scene>)";

char const* const kParlourFile = "rooms/fz_parlour.xml";
char const* const kCellarFile = "rooms/fz_cellar.xml";

// The profile's private folder, made at start and removed when the process ends.
char gProfileFolder[] = "/tmp/velmora-fuzz-chaptersave-XXXXXX";

void RemoveProfileFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(gProfileFolder, ignored);
}

std::unique_ptr<TScene> FuzzRoom(char const* name, chapter* played) {
    auto room = std::make_unique<TScene>(nullptr);
    TSceneXmlreader reader(name, room.get(), played);
    return room;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The profile lives in a private folder; the inputs never reach it. libFuzzer ends a
    // finished run with exit(), which removes the folder; a crash ends the process at once.
    if (!mkdtemp(gProfileFolder)) abort();
    atexit(RemoveProfileFolder);
    TFile::mUserDir = gProfileFolder;
    TPlatform::SetConfig(TPlatform::kEncryptionKey, "Fz7PrefsKey1");
    TSettings::CreateSettings()->CreateNewUser("fuzz");
    TFile::AddMemoryFile(kParlourFile, const_cast<char*>(kParlour),
                         static_cast<unsigned>(std::strlen(kParlour)));
    TFile::AddMemoryFile(kCellarFile, const_cast<char*>(kCellar),
                         static_cast<unsigned>(std::strlen(kCellar)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TPrefs* prefs = TSettings::GetInstance()->mPrefs.get();
    int const user = TSettings::GetInstance()->GetCurrentUser();
    prefs->SetStr("fz.save", str(reinterpret_cast<char const*>(data), static_cast<unsigned>(size)), user,
                  false);
    {
        chapter played(nullptr);
        played.SetElementName("fz");
        played.AddScene(FuzzRoom(kParlourFile, &played));
        played.AddScene(FuzzRoom(kCellarFile, &played));
        played.SetLocation("parlour");
        TSaveSystem save(&played);
        for (auto const& room : played.GetScenes()) save.CorrectSceneBeforeSendingToGui(room.get());
        save.Load();
        save.SaveLocation();
        save.SaveGlobalStates();
        save.ClearEmpties();
        if (TXmlNode* tree = save.GetTree()) tree->AsString();
    }
    return 0;
}
