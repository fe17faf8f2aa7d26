/*
 * Runs a text field on one flag, mCleared: while it is false, the text on show is a prompt and
 * GetText reads "". A key, a click or SetText turns it true, and only Init can turn it back. Keys
 * go to the base class first and to TestEnable afterwards, which reads GetText and flips the two
 * dialog windows to match.
 */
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
    // A style without the name leaves it empty, which switches that window's part off: ShowWindow
    // returns at once.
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
    // Set before TestEnable, which would otherwise still read "" for the prompt and show the wrong
    // one of the two windows.
    mCleared = true;
    TTextEdit::SetText(text);
    TestEnable();
}

void TCustomTextEdit::PostChildrenInit(TWindowStyle& style) {
    TTextEdit::PostChildrenInit(style);
    if (!mTakesFocus) return;
    if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
}

void TCustomTextEdit::PlayTypingSound() {
    // A draw of 0.6 gives floor(2.4) + 1 = 3, so the third sound; the number has to stay within
    // the four names the constructor added.
    int const k = static_cast<int>(std::floor(mRandom.RandDouble() * 4.0)) + 1;
    str const name = str::getFormatted(kTypingSoundFormat, k);
    // A missing sound is skipped; the key still counts.
    if (!mTypingSounds->QueryAsset(name)) return;
    if (boost::shared_ptr<TSound> sound = mTypingSounds->GetSound(name)) sound->Play(false);
}

bool TCustomTextEdit::KeyHit(TTextEdit::eKeyType type, char c) {
    // The prompt goes before the key is looked at, so even a refused Enter removes it, and a typed
    // character lands in an empty field.
    if (!mCleared) {
        mCleared = true;
        SetText("");
    }
    if (type == kKeyEnter) {
        TSoundSystem::GetInstance()->PlaySoundA("typingenter", false);
        return false;
    }
    if (type == kKeyCharacter) {
        // Asked first, so that a character the base class refuses makes no sound.
        if (!TTextEdit::KeyHit(type, c)) return false;
        PlayTypingSound();
        return true;
    }
    return TTextEdit::KeyHit(type, c);
}

// The text edit applies a key after its KeyHit has let it through: the windows follow once it has.
bool TCustomTextEdit::OnUTF8Char(str text) {
    bool const result = TTextEdit::OnUTF8Char(text);
    TestEnable();
    return result;
}

bool TCustomTextEdit::OnKeyDown(char key, unsigned modifiers) {
    bool const result = TTextEdit::OnKeyDown(key, modifiers);
    TestEnable();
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
    // TestEnable runs after every key; leaving when the flag already matches spares a redraw of
    // the screen each time.
    if (!window || window->HasFlag(kVisible) == visible) return;
    uint32_t const flags = window->GetFlags();
    window->SetFlags(visible ? flags | kVisible : flags & ~static_cast<uint32_t>(kVisible));
    TWindowManager::InvalidateCurrentScreen();
}

void TCustomTextEdit::TestEnable() {
    // The prompt reads as "".
    bool const hasText = !GetText().empty();
    ShowWindow(mEnableWindow, hasText);
    ShowWindow(mDisableWindow, !hasText);
}
