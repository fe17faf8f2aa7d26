/*
 * Runs a text entry field whose state is the raw text and a caret kept as a byte offset; the
 * displayed markup is derived from these. A typed character passes OnChar or OnUTF8Char and the
 * KeyHit hooks before it enters the text, then UpdateText rebuilds the display and PostChanged
 * reports the edit. OnKeyDown handles caret movement, Delete and paste. CheckRegistration has to
 * find the enclosing modal window before the caret animation starts and Tab can move the focus,
 * since Tab walks the group shared by registered text edits; Unregister undoes both.
 */
#include "core/widgets/textedit.h"

#include <algorithm>

#include "core/platform/platform.h"
#include "core/script/luaapi.h"
#include "core/script/luatable.h"
#include "core/text/fontdata.h"
#include "core/text/markupescape.h"
#include "core/text/mvecfont.h"
#include "core/text/textgraphic.h"
#include "core/widgets/texteditspider.h"
#include "core/window/message.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"

VELMORA_WINDOW_FACTORY(TTextEdit)

namespace {

// The caret blinks with this period: off for the first half, on for the second.
uint32_t const kBlinkPeriod = 800;
uint32_t const kBlinkOffUntil = 400;
int const kAnimationDelay = 200;

unsigned int const kModifierMask = 14;  // control 2, option 4 or 8: hot keys of the modal window
unsigned int const kControl = 2;

str PlatformClipboard() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->StringFromClipboard() : str();
}

// A lone byte is returned as its own value, so a Latin-1 byte such as 233 is not decoded as UTF-8.
unsigned int CodePointOf(str const& text) {
    if (text.length() == 1) return static_cast<unsigned char>(text[0]);
    return str::to_utf32(text.c_str());
}

// The text with every byte below 32 (and DEL) removed.
str WithoutControlBytes(str const& text) {
    str out;
    for (unsigned int i = 0; i < text.length(); ++i) {
        unsigned char const c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c != 127) out += static_cast<char>(c);
    }
    return out;
}

// Keeps the label of a password field out of the text window's start-up, which writes the
// label into the log when the window has no size: the label is blanked in the description
// table for the while and put back afterwards.
class TLabelHider {
public:
    // Without a table or a Lua state mHidden stays false, and the destructor then leaves the table
    // alone.
    explicit TLabelHider(TLuaTable* table) : mTable(table) {
        if (!mTable || !mTable->GetState()) return;
        lua_State* L = mTable->GetState();
        mTable->Push();
        if (lua_istable(L, -1)) {
            lua_pushstring(L, "label");
            lua_rawget(L, -2);
            mHadLabel = !lua_isnil(L, -1);
            // Taken before the pop, because Lua guarantees the string pointer only while the value
            // is on the stack.
            if (mHadLabel) mLabel = str(lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
            lua_pop(L, 1);
            lua_pushstring(L, "label");
            lua_pushstring(L, "");
            // Key and value lie above the table, which is therefore at -3; lua_rawset pops both,
            // and the last pop removes the table so the stack ends balanced.
            lua_rawset(L, -3);
            mHidden = true;
        }
        lua_pop(L, 1);
    }
    ~TLabelHider() {
        if (!mHidden) return;
        lua_State* L = mTable->GetState();
        mTable->Push();
        lua_pushstring(L, "label");
        if (mHadLabel) {
            lua_pushstring(L, mLabel.c_str());
        } else {
            // Assigning nil removes the key, so a table that came without a label leaves without
            // one.
            lua_pushnil(L);
        }
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    // A copy would put the label back a second time.
    TLabelHider(TLabelHider const&) = delete;
    TLabelHider& operator=(TLabelHider const&) = delete;

private:
    TLuaTable* mTable;
    bool mHidden = false;
    bool mHadLabel = false;
    str mLabel;
};

}  // namespace

TTextEdit::TClipboardSource TTextEdit::sClipboardSource = &PlatformClipboard;

void TTextEdit::SetClipboardSource(TClipboardSource source) {
    sClipboardSource = source ? source : &PlatformClipboard;
}

// Judges by the UTF-8 lead byte: 226 gives 3. A continuation byte (128 to 191) counts as 1, so a
// walk over malformed text still advances.
uint32_t TTextEdit::CharLength(unsigned char lead) {
    if (lead < 192) return 1;
    if (lead < 224) return 2;
    if (lead < 240) return 3;
    return 4;
}

TTextEdit::TTextEdit() : TText(false) {
    mFlags |= kTakesFocus;
    mCaretClock.Start();
}

TTextEdit::~TTextEdit() {
    // The group holds raw pointers, so an edit that stayed listed would be reached by Tab after
    // its death.
    Unregister();
}

// ---- Life in the window tree ---------------------------------------------------------------

bool TTextEdit::OnNewParent() {
    CheckRegistration();
    return true;
}

void TTextEdit::Init(TWindowStyle& style) {
    CheckRegistration();
    bool const password = style.GetBool("password", false);
    int const limit = style.GetInt("length", 10);
    str const ignore = style.GetString("ignore", "");
    mUtf8 = style.GetBool("utf8", false);

    // The label is the initial text, taken literally: no string-table lookup.
    TWindowManager* manager = TWindowManager::GetInstance();
    bool const previous = manager ? manager->EnableStringTable(false) : false;
    if (password) {
        // Masking is switched on before any text is set, so the label is shown as stars from its
        // first display.
        SetPassword(true);
        // The initial text of a password field is set only once the text window exists.
        str const label = style.GetString("label", "");
        {
            TLabelHider hider(style.GetLuaTable());
            TText::Init(style);
        }
        SetText(label);
    } else {
        TText::Init(style);
    }
    if (manager) manager->EnableStringTable(previous);

    // Zero or a negative length becomes 0, with which the base hooks refuse each typed character.
    // The label set above is not measured against the limit.
    mLengthLimit = limit > 0 ? static_cast<uint32_t>(limit) : 0u;
    mIgnore = ignore;
}

void TTextEdit::Draw() {
    CheckRegistration();
    TText::Draw();
}

bool TTextEdit::OnTaskAnimate() {
    UpdateText();
    return true;
}

// Called from several places because the modal window may not be reachable yet; each call tries
// again until a group exists, after which it returns at once.
void TTextEdit::CheckRegistration() {
    if (mGroup) return;
    TModalWindow* modal = FindParentModal();
    if (!modal) return;
    StartWindowAnimation(kAnimationDelay, true, true, false);
    TextSpider spider(this);
    modal->ForEachChild(&spider, false);
    // No other edit offered a group, so this one founds it and later edits join through the
    // spider.
    if (!mGroup) mGroup = std::make_shared<TGroup>(TGroup{this});
}

void TTextEdit::Unregister() {
    if (mGroup) {
        // Removal comes before the reset, which may free the list when this is its last owner.
        mGroup->remove(this);
        mGroup.reset();
    }
    StopWindowAnimation();
}

// ---- Text and caret -----------------------------------------------------------------------

void TTextEdit::SetPassword(bool password) {
    mPassword = password;
    UpdateText();
}

// Stores the text unchecked: neither the length limit nor the ignore list applies here.
void TTextEdit::SetText(str text) {
    mText = text;
    mCaret = mText.length();
    UpdateText();
}

str TTextEdit::GetText() {
    return mText;
}

// Must run after each change of text, caret or mask; the animation task also calls it so that the
// caret blinks without input.
void TTextEdit::UpdateText() {
    uint32_t const length = mText.length();
    if (mCaret > length) mCaret = length;
    str before;
    str after;
    if (mPassword) {
        // One star per byte; the entered text itself never reaches the text graphic.
        for (uint32_t i = 0; i < mCaret; ++i) before += '*';
        for (uint32_t i = mCaret; i < length; ++i) after += '*';
    } else {
        // Each side is escaped separately, so the caret tag added below stays markup while a typed
        // "<" is shown literally. Text "ab" with the caret at 1 gives "a<cursor>b".
        before = EscapeMarkup(mText, 0, mCaret);
        after = EscapeMarkup(mText, mCaret, length);
    }

    TWindowManager* manager = TWindowManager::GetInstance();
    bool caretOn = false;
    if (manager && manager->GetFocusWindow() == this) {
        // At clock time 1000 the remainder is 200 and the caret is off; at 1300 it is 500 and the
        // caret is on.
        caretOn = mCaretClock.GetTime() % kBlinkPeriod > kBlinkOffUntil;
        // The screen is invalidated only when the caret changes phase, not on each animation step.
        if (caretOn != mCaretShown) {
            mCaretShown = caretOn;
            manager->InvalidateScreen();
        }
    }
    mShown = caretOn ? before + str("<cursor>") + after : before + after;
    // The qualified call matters: the override in this class calls UpdateText and would recurse
    // without end.
    TText::SetText(mShown);
}

uint32_t TTextEdit::CharacterCount() const {
    uint32_t count = 0;
    uint32_t const length = mText.length();
    // A sequence cut off at the end still counts as one character, since the step may pass the
    // length.
    for (uint32_t pos = 0; pos < length; pos += CharLength(static_cast<unsigned char>(mText[pos]))) ++count;
    return count;
}

// Walks from the start because only lead bytes tell lengths. For "a" followed by a two-byte
// character and the caret at 3, the walk goes from 0 to 1, sees that the next step reaches 3, and
// returns 1.
uint32_t TTextEdit::PreviousCharStart() const {
    uint32_t pos = 0;
    while (pos < mCaret) {
        uint32_t const next = pos + CharLength(static_cast<unsigned char>(mText[pos]));
        if (next >= mCaret) break;
        pos = next;
    }
    return pos;
}

void TTextEdit::Backspace() {
    if (mCaret == 0) return;
    uint32_t const start = PreviousCharStart();
    mText.erase(start, static_cast<int>(mCaret - start));
    mCaret = start;
    UpdateText();
}

// ---- Keys -----------------------------------------------------------------------------------

void TTextEdit::PostChanged() {
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->PostWindowMessage(new TMessage(TMessage::kTextEditChanged, GetName(), nullptr));
}

bool TTextEdit::OnChar(char c) {
    unsigned char const byte = static_cast<unsigned char>(c);
    // 8-bit character events carry Latin-1: in UTF-8 mode they become the same character.
    if (byte >= 128 && mUtf8) return OnUTF8Char(str::from_utf32(byte));
    // Outside UTF-8 mode a byte of 128 or more goes on alone, and OnUTF8Char accepts it only in a
    // password field.
    char const one[2] = {c, '\0'};
    return OnUTF8Char(str(one, 1));
}

bool TTextEdit::OnUTF8Char(str text) {
    if (text.empty()) return false;
    unsigned char const c = static_cast<unsigned char>(text[0]);
    unsigned int const codePoint = CodePointOf(text);

    if (c == 9) {
        // The base hook answers false for Tab, which moves the focus; a derived hook that answers
        // true keeps the focus here.
        if (!KeyHitUTF8(kKeyTab, codePoint)) {
            MoveFocusToNext();
            return false;
        }
    } else if (c == 13) {
        // Not used: the modal window takes Enter for its default button.
        if (!KeyHitUTF8(kKeyEnter, codePoint)) return false;
    } else if (c == 8) {
        if (mCaret > 0) {
            if (!KeyHit(kKeyEdit, static_cast<char>(c))) return false;
            Backspace();
        } else if (!KeyHitUTF8(kKeyRefused, codePoint)) {
            return false;
        }
    } else {
        if (c < 32 || c == 127) return false;
        if (c >= 128 && !mUtf8 && !mPassword) return false;
        // A cut multi-byte sequence is not a character.
        uint32_t const charLength = text.length() == 1 ? 1u : CharLength(c);
        if (charLength > text.length()) return false;
        if (mIgnore.find(text) == str::npos) {
            if (!KeyHitUTF8(kKeyCharacter, codePoint)) return false;
            str const inserted = text.substr(0, static_cast<int>(charLength));
            mText = mText.substr(0, static_cast<int>(mCaret)) + inserted + mText.substr(mCaret);
            // The caret advances by bytes, so it stays on a character boundary behind the inserted
            // character.
            mCaret += charLength;
            UpdateText();
        }
    }
    PostChanged();
    return true;
}

// True means the key is taken. Unhandled keys without control or option are mostly claimed, while
// modified ones are left to the modal window.
bool TTextEdit::OnKeyDown(char key, unsigned int modifiers) {
    CheckRegistration();
    unsigned char const code = static_cast<unsigned char>(key);
    uint32_t const length = mText.length();
    bool const unmodified = (modifiers & kModifierMask) == 0;

    if (code == TEvent::kLeft) {
        if (mCaret == 0) {
            KeyHit(kKeyRefused, key);
            return true;
        }
        if (!KeyHit(kKeyEdit, key)) return unmodified;
        mCaret = PreviousCharStart();
        UpdateText();
        return true;
    }
    if (code == TEvent::kRight) {
        if (mCaret >= length) {
            KeyHit(kKeyRefused, key);
            return true;
        }
        if (!KeyHit(kKeyEdit, key)) return unmodified;
        // The minimum keeps the caret inside the text when the last character is cut short.
        mCaret = std::min(length, mCaret + CharLength(static_cast<unsigned char>(mText[mCaret])));
        UpdateText();
        return true;
    }
    if (code == TEvent::kDelete) {
        if (mCaret >= length) {
            KeyHit(kKeyRefused, key);
            return true;
        }
        uint32_t const n = std::min(length - mCaret, CharLength(static_cast<unsigned char>(mText[mCaret])));
        mText.erase(mCaret, static_cast<int>(n));
        UpdateText();
        PostChanged();
        return true;
    }
    if (code >= 91 && code <= 126) return false;
    if ((code == 'V' && (modifiers & kControl) != 0) || code == TEvent::kPaste) return Paste(modifiers);
    return unmodified;
}

// Replaces the whole entered text instead of inserting at the caret. A refused or empty paste
// leaves the text as it was.
bool TTextEdit::Paste(unsigned int modifiers) {
    bool const unmodified = (modifiers & kModifierMask) == 0;
    if (!KeyHitUTF8(kKeyPaste, 0)) return unmodified;
    str const clip = sClipboardSource ? sClipboardSource() : str();
    if (clip.empty()) return unmodified;
    uint32_t const clipLength = clip.length();
    if (!mUtf8) {
        for (uint32_t i = 0; i < clipLength; ++i) {
            if (static_cast<unsigned char>(clip[i]) >= 192) return unmodified;
        }
    }

    // At most as many characters as the limit; a character cut by the end of the text goes.
    uint32_t end = 0;
    // The limit is applied before ignored characters are dropped, so they use it up: with limit 3
    // and "-" ignored, "a-bcd" is cut to "a-b" and ends as "ab".
    for (uint32_t count = 0; count < mLengthLimit && end < clipLength; ++count) {
        uint32_t const next = end + CharLength(static_cast<unsigned char>(clip[end]));
        if (next > clipLength) break;
        end = next;
    }
    str cleaned = clip.substr(0, static_cast<int>(end));
    for (uint32_t pos = 0; pos < mIgnore.length();) {
        uint32_t const n = CharLength(static_cast<unsigned char>(mIgnore[pos]));
        str const drop = mIgnore.substr(pos, static_cast<int>(n));
        if (!drop.empty()) cleaned.replace(drop, "");
        pos += n;
    }
    // Line breaks go as well, so two copied lines are joined into one.
    cleaned = WithoutControlBytes(cleaned);

    // Emptied first, so that the hook below judges the limit against an empty field, not the old
    // text.
    SetText("");
    if (!cleaned.empty()) {
        KeyHitUTF8(kKeyCharacter, 32);  // a notification: the answer is not used
        SetText(cleaned);
    }
    return true;
}

void TTextEdit::MoveFocusToNext() {
    if (!mGroup) return;
    TGroup const members = *mGroup;  // a focus handler may change the group
    auto self = std::find(members.begin(), members.end(), this);
    if (self == members.end()) return;
    TTextEdit* chosen = this;
    // Goes round the list once, skipping hidden edits, and stops on returning to this one, which
    // then keeps the focus. With A, a hidden B and C, Tab leads from A to C and from C to A.
    for (auto it = std::next(self);; ++it) {
        if (it == members.end()) it = members.begin();
        if (it == self) break;
        if ((*it)->IsShown()) {
            chosen = *it;
            break;
        }
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) return;
    TWindow* previous = manager->GetFocusWindow();
    manager->SetFocusWindow(chosen);
    chosen->OnSetFocus(previous);
}

// ---- The hooks ------------------------------------------------------------------------------

bool TTextEdit::KeyHit(eKeyType type, char c) {
    switch (type) {
        case kKeyCharacter:
            // In UTF-8 mode the limit counts characters and KeyHitUTF8 has already checked it;
            // otherwise it is measured here in bytes.
            if (mUtf8 || mText.length() + 1 < mLengthLimit) return true;
            // Goes through the virtual hook, so a derived window hears of the refusal.
            KeyHit(kKeyRefused, c);
            return false;
        case kKeyEdit:
        case kKeyPaste:
            return true;
        default:
            return false;
    }
}

bool TTextEdit::KeyHitUTF8(eKeyType type, unsigned int codePoint) {
    // KeyHit takes a single char, so code points from 128 up reach it as a space; only KeyHitUTF8
    // sees the real value.
    char const c = codePoint < 128 ? static_cast<char>(codePoint) : ' ';
    if (type != kKeyCharacter) return KeyHit(type, c);

    bool const full = mUtf8 && CharacterCount() >= mLengthLimit;
    if (!full) {
        bool glyph = true;
        if (TTextGraphic* graphic = GetTextGraphic()) {
            TFontData* fonts = TFontData::GetInstance();
            TMvecFont* font = fonts ? fonts->GetMvec(graphic->GetFont()) : nullptr;
            TMvecFont* fallback = fonts ? fonts->GetMvec(TFontData::kDefaultFile) : nullptr;
            // Either font is enough. Without a text graphic there is no font to ask, and the
            // character passes.
            glyph = (font && font->HasGlyph(codePoint)) || (fallback && fallback->HasGlyph(codePoint));
        }
        if (glyph) return KeyHit(kKeyCharacter, c);
    }
    if (codePoint >= 128) {
        // Recurses one level at most, since a type other than kKeyCharacter goes straight to
        // KeyHit.
        KeyHitUTF8(kKeyRefused, codePoint);
    } else {
        KeyHit(kKeyRefused, c);
    }
    return false;
}
