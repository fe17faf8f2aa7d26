// The game window's small services for the chapter's scripts: the wide text effect, labelled
// texts and random numbers.
#include <cstdint>
#include <utility>

#include "commander/supercommander.h"
#include "core/platform/platform.h"
#include "core/text/stringtable.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "hud/gui.h"

void gamewindow::Wide_FX(bool on) {
    if (mGui) mGui->SetWide_FX(on);
    if (mGameScreen) mGameScreen->SetActive(!on);
}

void gamewindow::Wide_FX_ResumeText(str label) {
    str text = GetThisString(label);
    if (text == str("#####")) text = str("Not_String.XML_") + label;
    SuperCommander* commander = SuperCommander::GetExisting();
    unsigned const id = commander ? commander->GetCurrentId() : 0;
    if (mGui) mGui->SetWide_FX_Text(text, id);
}

str gamewindow::GetThisString(str label) {
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label) : str("#####");
}

int gamewindow::GetRandomRange(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    // In 64 bits the span of the whole int range (2^32) still fits.
    uint64_t const span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    TPlatform* platform = TPlatform::GetInstance();
    uint64_t const draw = platform ? platform->Rand() : 0;
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(draw % span));
}
