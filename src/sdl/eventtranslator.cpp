/*
 * Translate switches on the record's kind, appends events to the queue and gathers action bits for
 * the caller; key presses go through TranslateKeyDown and typed text through TranslateText. The
 * queue is read from its end, so where a record gives two events, the one pushed last reaches the
 * game first. A record with nothing to tell the game still gives an idle event, while the first
 * half of a surrogate pair gives none until its partner arrives. That half and the hidden flag are
 * the only state kept between records.
 */
#include "sdl/eventtranslator.h"

namespace {

constexpr int32_t kF1KeyCode = 112;
constexpr int32_t kQuestionMark = 63;

TEvent Make(int32_t type, int32_t code, int32_t x, int32_t y, int32_t modifiers) {
    TEvent e;
    e.type = type;
    e.code = code;
    e.x = x;
    e.y = y;
    e.modifiers = modifiers;
    return e;
}

TEvent Idle(int32_t modifiers) {
    return Make(TEvent::kIdle, 0, 0, 0, modifiers);
}

bool IsHighSurrogate(int32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(int32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

// Key events name a key by its capital, so 'a' (97) and 'A' (65) both give 65 and a release
// matches its press whatever the case.
int32_t TEventTranslator::UpperKey(int32_t c) {
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

uint32_t TEventTranslator::Translate(TRawEvent const& raw, TContext const& context,
                                     std::vector<TEvent>* queue) {
    uint32_t actions = kNoAction;
    int32_t const m = raw.modifiers;
    switch (raw.kind) {
        case TRawEvent::kKeyDown:
        case TRawEvent::kKeyRepeat:
            TranslateKeyDown(raw, context, queue, &actions);
            break;
        case TRawEvent::kKeyUp:
            if (raw.character == 0) {
                queue->push_back(Idle(m));
            } else {
                queue->push_back(Make(TEvent::kKeyUp, UpperKey(raw.character), raw.x, raw.y, m));
            }
            break;
        case TRawEvent::kText:
            TranslateText(raw, raw.character, context, queue);
            break;
        case TRawEvent::kMouseDown:
        case TRawEvent::kMouseUp: {
            // A control-click is the secondary button, an option-click the tertiary one.
            int32_t button = raw.button;
            // The modifiers override the button reported, and control wins when both are held.
            if (m & TEvent::kControl) {
                button = 2;
            } else if (m & TEvent::kOption) {
                button = 3;
            }
            bool const down = raw.kind == TRawEvent::kMouseDown;
            // Pushed before the release, so the game gets the release first and then a move to the
            // same place.
            if (!down) queue->push_back(Make(TEvent::kMouseMove, 0, raw.x, raw.y, m));
            if (button == 1) {
                queue->push_back(Make(down ? TEvent::kMouseDown : TEvent::kMouseUp, 0, raw.x, raw.y, m));
            } else if (button == 2 || button == 3) {
                // The low bit tells a press: the secondary button gives 1 down and 0 up, the
                // tertiary one 3 down and 2 up.
                int32_t code = (button == 2 ? 0 : 2) + (down ? 1 : 0);
                queue->push_back(Make(TEvent::kExtendedMouse, code, raw.x, raw.y, m));
            } else {
                queue->push_back(Idle(m));
            }
            break;
        }
        case TRawEvent::kMouseMove:
            actions |= kInvalidateScreen;
            queue->push_back(Make(TEvent::kMouseMove, 0, raw.x, raw.y, m));
            break;
        case TRawEvent::kMouseEnter:
            actions |= kHideSystemCursor;
            queue->push_back(Idle(m));
            break;
        case TRawEvent::kMouseExit:
            actions |= kShowSystemCursor;
            queue->push_back(Make(TEvent::kMouseLeft, 0, raw.x, raw.y, m));
            break;
        case TRawEvent::kWheel: {
            // The wheel continues the button codes: 4 and 5 for axis 0, 6 and 7 for the other, the
            // odd one for a negative delta.
            int32_t code = raw.wheelAxis == 0 ? 4 : 6;
            if (raw.wheelDelta < 0) ++code;
            queue->push_back(Make(TEvent::kExtendedMouse, code, raw.x, raw.y, m));
            break;
        }
        case TRawEvent::kActivated:
            actions |= kSetForeground | kSoundActivate;
            if (context.fullscreen) actions |= kHideSystemCursor;
            queue->push_back(Make(TEvent::kActivate, 1, 0, 0, m));
            break;
        case TRawEvent::kDeactivated:
            actions |= kSetBackground | kSoundDeactivate;
            // Losing the focus in full screen also hides the application; in a window it only goes
            // to the background.
            if (context.fullscreen) actions |= kHideApplication;
            queue->push_back(Make(TEvent::kActivate, 0, 0, 0, m));
            break;
        case TRawEvent::kAppHidden:
            if (context.fullscreen) {
                actions |= kSoundDeactivate | kSwapDisplayMode;
                // Remembers that the display mode was swapped for this hide, so that kAppShown
                // swaps it back once and a show without such a hide swaps nothing.
                mApplicationHidden = true;
            }
            queue->push_back(Idle(m));
            break;
        case TRawEvent::kAppShown:
            if (context.fullscreen && mApplicationHidden) {
                actions |= kSwapDisplayMode | kSoundActivate;
                mApplicationHidden = false;
            }
            queue->push_back(Idle(m));
            break;
        case TRawEvent::kBoundsChanged:
            actions |= kRebuildMouseTracker;
            queue->push_back(Idle(m));
            break;
        case TRawEvent::kCollapsed:
            // Unlike kDeactivated, this does not depend on full screen: the application is not
            // hidden, and the system cursor is asked for.
            actions |= kSetBackground | kSoundDeactivate | kShowSystemCursor;
            queue->push_back(Make(TEvent::kActivate, 0, 0, 0, m));
            break;
        case TRawEvent::kExpanded:
            actions |= kSetForeground | kSoundActivate;
            queue->push_back(Make(TEvent::kActivate, 1, 0, 0, m));
            break;
        case TRawEvent::kCloseBox:
        case TRawEvent::kQuitRequest:
            // The pump turns this bit into a flag that its next GetEvent checks before the queue;
            // the close request itself comes from there, so only an idle event is queued here.
            actions |= kCloseRequested;
            queue->push_back(Idle(m));
            break;
        case TRawEvent::kModifierKey:
        case TRawEvent::kOther:
            // The idle event still carries the new modifiers, so the game can see a modifier
            // change without a key event.
            queue->push_back(Idle(m));
            break;
    }
    return actions;
}

// The order of the checks matters: the option shortcuts return before the text modes and the plain
// path, so the game gets no key event for them.
void TEventTranslator::TranslateKeyDown(TRawEvent const& raw, TContext const& context,
                                        std::vector<TEvent>* queue, uint32_t* actions) {
    int32_t const m = raw.modifiers;
    bool const functionKey = raw.character == kFunctionKeyCharacter;
    if (raw.character == 0 && !functionKey) {
        queue->push_back(Idle(m));
        return;
    }
    int32_t code = UpperKey(raw.character);
    // F1 to F4 become 112 to 115 (F3: 112 - 1 + 3 = 114); other function keys get code 0 but still
    // give a key down.
    if (functionKey)
        code = raw.functionKey >= 1 && raw.functionKey <= 4 ? kF1KeyCode - 1 + raw.functionKey : 0;

    bool const option = (m & TEvent::kOption) != 0;
    if (code == TEvent::kEnter && option) {
        // During a movie the shortcut is swallowed: no switch of the screen, and no Enter that
        // could count as a key press.
        if (context.flashPlaying) {
            queue->push_back(Idle(m));
        } else {
            *actions |= kToggleFullscreen;
            queue->push_back(Make(TEvent::kFullScreenToggled, 0, 0, 0, m));
        }
        return;
    }
    if (code == kF1KeyCode && option) {
        *actions |= kToggleHud;
        queue->push_back(Idle(m));
        return;
    }
    if (context.qzUnicode || context.orvanelUnicode) {
        // The keyboard text comes from the text path. Keys that give no text input of their
        // own (Enter, Escape, the arrows) reach it here as their control character; function
        // keys keep their key codes.
        if (functionKey) {
            queue->push_back(Make(TEvent::kKeyDown, code, raw.x, raw.y, m));
        } else if (!raw.textFollows) {
            TranslateText(raw, raw.character, context, queue);
        } else {
            // The text record that follows brings both the character and its key down; sending
            // them here too would type the key twice.
            queue->push_back(Idle(m));
        }
        return;
    }
    // The character of a key that types text arrives with the text input, after its key down.
    if (!functionKey && !raw.textFollows) {
        // The character keeps its case while the key down has the capital. Pushed first, it is
        // delivered second: 'a' reaches the game as key down 65, then character 97.
        queue->push_back(Make(TEvent::kChar, raw.character, raw.x, raw.y, m));
    }
    queue->push_back(Make(TEvent::kKeyDown, code, raw.x, raw.y, m));
}

// The two halves of a pair come in separate calls, so the high one waits in mPendingHighSurrogate;
// another high one replaces it.
bool TEventTranslator::TakeCodePoint(int32_t unit, int32_t* codePoint) {
    if (IsHighSurrogate(unit)) {
        mPendingHighSurrogate = static_cast<uint32_t>(unit);
        return false;
    }
    // Each half holds ten bits of the code point above 0x10000: 0xD83D and 0xDE00 give 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    if (IsLowSurrogate(unit) && mPendingHighSurrogate != 0) {
        *codePoint =
            0x10000 + ((static_cast<int32_t>(mPendingHighSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
        mPendingHighSurrogate = 0;
        return true;
    }
    *codePoint = unit;
    return true;
}

// The unit is passed apart from the record, as key downs without text input come here too.
// qzUnicode is tested first and wins if both modes are on.
void TEventTranslator::TranslateText(TRawEvent const& raw, int32_t unit, TContext const& context,
                                     std::vector<TEvent>* queue) {
    int32_t const m = raw.modifiers;
    if (context.qzUnicode) {
        int32_t codePoint = 0;
        if (!TakeCodePoint(unit, &codePoint)) return;
        queue->push_back(Make(TEvent::kUnicodeChar, codePoint, 0, 0, m));
        // Only ASCII characters stand for a key here; others arrive as kUnicodeChar alone. The key
        // down is pushed last and so is delivered before its character.
        if (unit <= 127) {
            queue->push_back(Make(TEvent::kKeyDown, UpperKey(unit), 0, 0, m));
        }
        return;
    }
    if (context.orvanelUnicode) {
        // Characters that do not fit in 8 bits become a question mark, and the key down then names
        // that mark too.
        int32_t const character = unit < 256 ? unit : kQuestionMark;
        queue->push_back(Make(TEvent::kChar, character, 0, 0, m));
        queue->push_back(Make(TEvent::kKeyDown, UpperKey(character), 0, 0, m));
        return;
    }
    // Without a text mode the key down came with the key itself: only the 8-bit character follows.
    int32_t codePoint = 0;
    // Pairs are joined before the 8-bit check, so a character outside the basic plane gives one
    // question mark, not two.
    if (!TakeCodePoint(unit, &codePoint)) return;
    queue->push_back(Make(TEvent::kChar, codePoint < 256 ? codePoint : kQuestionMark, raw.x, raw.y, m));
}
