#include "frontend/customtextedit.h"

#include <cmath>

#include "core/sound/sound.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"
#include "soundsystem/soundsystem.h"

VELMORA_WINDOW_FACTORY(TCustomTextEdit)

char const* const TCustomTextEdit::kTypingSoundFormat = "audio/sfx/gui/sfx_typing_%02d.ogg?group=1000";

TCustomTextEdit::TCustomTextEdit() : mTypingSounds(std::make_unique<TAssetMap>()) {
    char const* names[] = {
        "audio/sfx/gui/sfx_typing_01.ogg?group=1000", "audio/sfx/gui/sfx_typing_02.ogg?group=1000",
        "audio/sfx/gui/sfx_typing_03.ogg?group=1000", "audio/sfx/gui/sfx_typing_04.ogg?group=1000", nullptr};
    mTypingSounds->AddAssets(names);
}

TCustomTextEdit::~TCustomTextEdit() = default;

void TCustomTextEdit::Init(TWindowStyle& style) {
    mEnableWindow = style.GetString("enablewindow", str());
    mDisableWindow = style.GetString("disablewindow", str());
    mTakesFocus = style.GetBool("focus", false);
    TTextEdit::Init(style);
    // After the label has been set as the text: that text is the prompt.
    mCleared = !style.GetBool("clearinitial", false);
}

str TCustomTextEdit::GetText() {
    return mCleared ? TTextEdit::GetText() : str();
}

void TCustomTextEdit::SetText(str text) {
    mCleared = true;
    TTextEdit::SetText(text);
}

void TCustomTextEdit::PostChildrenInit(TWindowStyle& style) {
    TTextEdit::PostChildrenInit(style);
    if (!mTakesFocus) return;
    if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
}

void TCustomTextEdit::PlayTypingSound() {
    int const k = static_cast<int>(std::floor(mRandom.RandDouble() * 4.0)) + 1;
    str const name = str::getFormatted(kTypingSoundFormat, k);
    // A missing sound is skipped; the key still counts.
    if (!mTypingSounds->QueryAsset(name)) return;
    if (boost::shared_ptr<TSound> sound = mTypingSounds->GetSound(name)) sound->Play(false);
}

bool TCustomTextEdit::KeyHit(TTextEdit::eKeyType type, char c) {
    if (!mCleared) {
        mCleared = true;
        SetText("");
    }
    if (type == kKeyEnter) {
        TSoundSystem::GetInstance()->PlaySoundA("typingenter", false);
        return false;
    }
    if (type == kKeyCharacter) {
        if (!TTextEdit::KeyHit(type, c)) return false;
        PlayTypingSound();
        TestEnable(+1);
        return true;
    }
    if (!TTextEdit::KeyHit(type, c)) return false;
    if (type == kKeyEdit && c == 8) TestEnable(-1);
    return true;
}

bool TCustomTextEdit::OnKeyDown(char key, unsigned modifiers) {
    bool const result = TTextEdit::OnKeyDown(key, modifiers);
    if (static_cast<unsigned char>(key) == 255 && modifiers == 8) TestEnable(0);
    return result;
}

bool TCustomTextEdit::OnMouseUp(TPoint const& point) {
    if (!mCleared) {
        mCleared = true;
        SetText("");
        return true;
    }
    return TText::OnMouseUp(point);
}

void TCustomTextEdit::ShowWindow(str const& name, bool visible) {
    if (name.empty()) return;
    TModalWindow* modal = FindParentModal();
    TWindow* window = modal ? modal->GetChildWindow(name, -1) : nullptr;
    if (!window) return;
    uint32_t const flags = window->GetFlags();
    window->SetFlags(visible ? flags | kVisible : flags & ~static_cast<uint32_t>(kVisible));
    TWindowManager::InvalidateCurrentScreen();
}

void TCustomTextEdit::TestEnable(int delta) {
    str const text = GetText();
    // Characters, not bytes: one backspace over an accented letter empties a field of one.
    int characters = 0;
    for (uint32_t i = 0; i < text.length(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
    }
    bool const hasText = characters + delta > 0;
    ShowWindow(mEnableWindow, hasText);
    ShowWindow(mDisableWindow, !hasText);
}
