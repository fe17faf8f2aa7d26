/*
 * Holds text states in a map and passes reads and writes through a shared list of handlers. A read
 * runs the value through every handler in turn; a write is stored first, then offered until one
 * handler stops it. An unstopped write of the mute key goes on to the volume hooks. The yes/no
 * queries stop at the first handler that says yes.
 */
#include "core/gamestate/gamestate.h"

#include "core/gamestate/gamestatehandler.h"
#include "core/platform/platform.h"

TGameState* TGameStateData::mGameState = nullptr;
std::list<TGameStateHandler*> TGameStateData::mHandlers;

char const* const TGameState::kMute = "mute";

namespace {
// A static inside a function, so the hook can be set before a store exists and outlasts it.
TGameState::TVolumeGetter& VolumeGetter() {
    static TGameState::TVolumeGetter getter;
    return getter;
}
TGameState::TVolumeSetter& VolumeSetter() {
    static TGameState::TVolumeSetter setter;
    return setter;
}
}  // namespace

void TGameState::SetMasterVolumeHook(TVolumeGetter getVolume, TVolumeSetter setVolume) {
    VolumeGetter() = std::move(getVolume);
    VolumeSetter() = std::move(setVolume);
}

TGameState* TGameState::GetInstance() {
    // The constructor records the new object itself. Without a platform the result is null, which
    // callers must check.
    if (!TGameStateData::mGameState && TPlatform::GetInstance()) new TGameState;
    return TGameStateData::mGameState;
}

TGameState::TGameState() {
    if (!TGameStateData::mGameState) TGameStateData::mGameState = this;
}

TGameState::~TGameState() {
    for (TGameStateHandler* handler : TGameStateData::mHandlers) delete handler;
    TGameStateData::mHandlers.clear();
    if (TGameStateData::mGameState == this) TGameStateData::mGameState = nullptr;
}

// Add a handler only once: the destructor deletes every entry in the list.
void TGameState::AddHandler(TGameStateHandler* handler) {
    if (handler) TGameStateData::mHandlers.push_back(handler);
}

str TGameState::GetState(str key) {
    str value = mData.mStates[key];
    for (TGameStateHandler* handler : TGameStateData::mHandlers) {
        // Each handler sees the previous one's replacement; the map keeps the stored value.
        char const* filtered = handler->FilterState(key.c_str(), value.c_str());
        if (filtered) value = str(filtered);
    }
    return value;
}

void TGameState::SetState(str key, str value) {
    // "++lives" with "4" stored writes "5" under "lives". The old number comes through GetState,
    // so handlers can alter it first.
    if (key.length() >= 2 && key[0] == '+' && key[1] == '+') {
        key = key.substr(2);
        value = str::getFormatted("%d", GetState(key).to_int() + 1);
    }
    // The old value must be taken before the write, for the mute comparison below; it is the
    // stored one, not a filtered one.
    auto found = mData.mStates.find(key);
    str previous = found == mData.mStates.end() ? str() : found->second;
    mData.mStates[key] = value;
    for (TGameStateHandler* handler : TGameStateData::mHandlers)
        if (handler->OnSetState(key.c_str(), value.c_str())) return;

    if (key != str(kMute)) return;
    // Only a change of state acts. Muting at 0.7 remembers 0.7 and sets 0; a second "1" does
    // nothing, as it would otherwise remember 0 and lose the 0.7.
    bool muteNow = value.to_int() != 0;
    bool mutedBefore = previous.to_int() != 0;
    if (!muteNow && mutedBefore) {
        if (VolumeSetter()) VolumeSetter()(mData.mRememberedVolume);
        mData.mRememberedVolume = 0.0f;
    } else if (muteNow && !mutedBefore) {
        if (VolumeGetter()) mData.mRememberedVolume = VolumeGetter()();
        if (VolumeSetter()) VolumeSetter()(0.0f);
    }
}

void TGameState::SetState(str key, int value) {
    SetState(key, str::getFormatted("%d", value));
}

bool TGameState::QueryMuteGame() {
    for (TGameStateHandler* handler : TGameStateData::mHandlers)
        if (handler->QueryMuteGame()) return true;
    // Read through GetState, so a handler's filter can change this answer too.
    return GetState(kMute).to_int() != 0;
}

bool TGameState::QueryRestartMode() {
    for (TGameStateHandler* handler : TGameStateData::mHandlers)
        if (handler->QueryRestartMode()) return true;
    return false;
}

bool TGameState::QueryJumpToMenu() {
    for (TGameStateHandler* handler : TGameStateData::mHandlers)
        if (handler->QueryJumpToMenu()) return true;
    return false;
}

void SetState(str key, str value) {
    if (TGameState* state = TGameState::GetInstance()) state->SetState(key, value);
}
