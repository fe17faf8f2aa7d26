// "TextEdit" in the game (over the engine's type of that name): the name field of the profile
// dialogs. A key click plays one of four typing sounds; Enter is refused with "typingenter";
// the text given in the style can be a prompt ("clearinitial") that the first key or click
// removes, and that is no text typed (the field reads "" while it shows); and two windows of the
// dialog follow whether the field is empty, after every key and every text the program sets:
// "enablewindow" shows while it holds text, "disablewindow" while it is empty or shows the prompt
// (the dialog hides the first for the prompt itself, as the two come after the field in its
// tree). With "focus" set the field is its dialog's keyboard focus
// from the start (and again whenever the dialog is back on top), so the player can type at once.
#pragma once

#include <memory>

#include "core/asset/assetmap.h"
#include "core/base/random.h"
#include "core/base/str.h"
#include "core/widgets/textedit.h"

TWindow* TCustomTextEditDynamicCreate();

class TCustomTextEdit : public TTextEdit {
    VELMORA_IDENTITY_WITH_FACTORY(TCustomTextEdit, TTextEdit)

public:
    static char const* const kTypingSoundFormat;  // "audio/sfx/gui/sfx_typing_%02d.ogg?group=1000"

    TCustomTextEdit();
    ~TCustomTextEdit() override;

    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnUTF8Char(str text) override;
    bool OnKeyDown(char key, unsigned modifiers) override;
    // The text typed: "" while the prompt shows.
    str GetText() override;
    // A text set by the program takes the prompt's place.
    void SetText(str text) override;
    // Every key the text edit takes passes here, characters of any alphabet included (the
    // text edit hands those on from KeyHitUTF8).
    bool KeyHit(TTextEdit::eKeyType type, char c) override;

    // Shows or hides the two windows for the text the field holds now.
    void TestEnable();

    std::unique_ptr<TAssetMap> mTypingSounds;
    TRandom mRandom;
    bool mCleared = true;
    str mEnableWindow;
    str mDisableWindow;
    bool mTakesFocus = false;

private:
    void PlayTypingSound();
    void ShowWindow(str const& name, bool visible);
};
