// The one-line text entry window of dialogs. It is a text window that keeps the entered
// text apart from what it shows: the shown text may be masked with asterisks (passwords),
// shows what the player typed literally (markup characters included) and carries a blinking
// caret while the window has the keyboard focus. It takes characters and editing keys,
// limits the length, drops the characters of an ignore list, pastes clipboard text, moves the
// focus to the next text entry of its modal window on Tab and posts a change message after
// each edit. KeyHit and KeyHitUTF8 let a derived window veto keys or react to them.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "core/base/str.h"
#include "core/time/clock.h"
#include "core/widgets/text.h"

class TWindowScript;
class TWindowStyle;
struct lua_State;

TWindow* TTextEditDynamicCreate();

class TTextEdit : public TText {
    VELMORA_IDENTITY_WITH_FACTORY(TTextEdit, TText)

public:
    enum eKeyType {
        kKeyCharacter = 0,  // a printable character to be inserted
        kKeyEdit = 1,       // caret left or right, Backspace
        kKeyEnter = 2,
        kKeyTab = 3,
        kKeyPaste = 4,
        kKeyRefused = 5,  // limit reached, caret at an end, no glyph: a notification
    };
    using TGroup = std::list<TTextEdit*>;
    // Where pasted text comes from; tests put their own clipboard behind it.
    using TClipboardSource = str (*)();

    TTextEdit();
    ~TTextEdit() override;

    bool OnNewParent() override;
    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnChar(char c) override;
    bool OnUTF8Char(str text) override;
    bool OnKeyDown(char key, unsigned int modifiers) override;
    // The entered text; the caret moves to its end. Posts no change message.
    void SetText(str text) override;
    // The entered text, never the masked or caret-carrying form.
    str GetText() override;

    // The hooks: false vetoes the key (or, for kKeyRefused, is just the answer).
    virtual bool KeyHit(eKeyType type, char c);
    virtual bool KeyHitUTF8(eKeyType type, unsigned int codePoint);

    // Rebuilds the shown text (mask, caret) and hands it to the text graphic.
    void UpdateText();
    // Removes the character before the caret.
    void Backspace();
    // Joins the text-edit group of the enclosing modal window, or founds it.
    void CheckRegistration();
    // Leaves the group and stops the caret animation.
    void Unregister();

    uint32_t GetCaret() const { return mCaret; }
    uint32_t GetLengthLimit() const { return mLengthLimit; }
    void SetLengthLimit(uint32_t limit) { mLengthLimit = limit; }
    bool IsPassword() const { return mPassword; }
    void SetPassword(bool password);
    bool IsUTF8() const { return mUtf8; }
    void SetUTF8(bool utf8) { mUtf8 = utf8; }
    str const& GetIgnore() const { return mIgnore; }
    void SetIgnore(str ignore) { mIgnore = ignore; }
    bool IsCaretShown() const { return mCaretShown; }
    std::shared_ptr<TGroup> GetGroup() const { return mGroup; }
    // The markup last given to the text graphic.
    str const& GetShownText() const { return mShown; }

    // Null restores the platform's clipboard.
    static void SetClipboardSource(TClipboardSource source);

    // Registers the window type "TextEdit" with the window script and binds the Lua functions
    // of text edits in its state (texteditlua.cpp): "GetEditText(name)",
    // "SetEditText(name, text)" and "SetEditLimit(name, length)", the text edit found by name
    // from the top modal window. The platform calls it when it attaches the window script.
    static void Register(TWindowScript* script);
    static void RegisterLuaFunctions(lua_State* L);

    // The length in bytes of the character that starts with this byte.
    static uint32_t CharLength(unsigned char lead);

private:
    friend class TextSpider;

    bool Paste(unsigned int modifiers);
    void MoveFocusToNext();
    void PostChanged();
    uint32_t CharacterCount() const;
    // The byte offset where the character before the caret starts.
    uint32_t PreviousCharStart() const;

    uint32_t mLengthLimit = 10;
    std::shared_ptr<TGroup> mGroup;
    str mText;
    uint32_t mCaret = 0;
    bool mUtf8 = false;
    bool mPassword = false;
    bool mCaretShown = false;
    str mIgnore;
    TClock mCaretClock;
    str mShown;

    static TClipboardSource sClipboardSource;
};
