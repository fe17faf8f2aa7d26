/*
 * Implements a window tree in which parents own their children, newest first, and rectangles are
 * relative to the parent. An event goes to a window's handler; if declined, it is re-aimed at the
 * older siblings under the same point, then at the parent, and stops at the window that heads the
 * modal level. Messages climb the same parent chain and end at the window script, while drawing
 * runs down the tree under nested viewports and clips. Handlers may destroy windows at almost any
 * point, so walks hold TWindowRef snapshots and test Alive() before touching a window again.
 * Placing from a style runs once in Init and again in PostChildrenInit, when sizes that depend on
 * the children are known.
 */
#include "core/window/window.h"

#include <algorithm>

#include "core/base/debug.h"
#include "core/math/urect.h"
#include "core/platform/platform.h"
#include "core/window/childrendelete.h"
#include "core/window/getlargest.h"
#include "core/window/message.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowanim.h"
#include "core/window/windowhost.h"
#include "core/window/windowmanager.h"
#include "core/window/windowrenderer.h"
#include "core/window/windowscriptmessage.h"
#include "core/window/windowsnapshotpool.h"
#include "core/window/windowstyle.h"

bool gIgnoreNextChar = false;

namespace {

// Ids count up from 0 in order of construction and are not handed out again when a window dies.
// The increment is not atomic, so windows have to be constructed on one thread.
uint32_t gNextWindowId = 0;

// These are the events whose x and y are relative to the receiving window. RouteOnward rebases
// them for each new receiver; for other types x and y travel unchanged.
bool IsPointEvent(int32_t type) {
    return type == TEvent::kMouseDown || type == TEvent::kExtendedMouse || type == TEvent::kMouseUp ||
           type == TEvent::kMouseMove || type == TEvent::kMouseHover;
}

// The nearest ancestor of the window (not the window itself) that heads a modal level and is
// a modal window.
TModalWindow* ModalAbove(TWindow const* window) {
    // The walk starts at the parent, so a modal window gets the modal above it, not itself. It
    // ends at the first window flagged kModal even if the cast then fails, which gives null.
    for (TWindow* w = window->GetParent(); w; w = w->GetParent()) {
        if (w->HasFlag(TWindow::kModal)) return TWindow::GetCast<TModalWindow>(w);
    }
    return nullptr;
}

// Drops the window and every non-modal window below it from the modal's opaque children,
// so that a subtree taken out of the modal leaves no stale entry behind.
void ForgetOpaqueSubtree(TModalWindow* modal, TWindow* window) {
    modal->SetOpaqueChild(window, false);
    for (TWindow* child : window->GetChildren()) {
        // A modal child heads its own level: windows below it report to that modal, so the
        // recursion stops there.
        if (!child->HasFlag(TWindow::kModal)) ForgetOpaqueSubtree(modal, child);
    }
}

}  // namespace

VELMORA_WINDOW_FACTORY(TWindow)

std::vector<TWindowRef> SnapshotWindows(std::list<TWindow*> const& windows) {
    // Keeps the order of the list, newest first. The references do not extend any window's life;
    // they only reveal that it has ended.
    std::vector<TWindowRef> refs;
    refs.reserve(windows.size());
    for (TWindow* w : windows) refs.emplace_back(w);
    return refs;
}

// mLife carries no data. The window holds the only shared reference, so resetting it expires every
// weak token at once.
TWindow::TWindow() : mWindowId(gNextWindowId++), mLife(std::make_shared<char>(0)) {}

// The order matters. The animation task is detached first so that it cannot call into a dying
// window, and the opaque entry is withdrawn while mParent still leads to the modal. The life token
// outlasts the children but is gone before the manager is told.
TWindow::~TWindow() {
    StopWindowAnimation();
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager) manager->InvalidateScreen();
    if (TModalWindow* modal = ModalAbove(this)) modal->SetOpaqueChild(this, false);
    // Children are deleted first to last; each leaves this (already emptied) list itself.
    std::list<TWindow*> children;
    // Each child's destructor calls remove() on its parent's mChildren. Swapping the list out
    // first keeps that call from invalidating the loop below.
    children.swap(mChildren);
    for (TWindow* child : children) delete child;
    mLife.reset();
    if (manager) manager->OnDestroyWindow(this);
    // A destroyed window leaves its parent's child list.
    if (mParent) mParent->mChildren.remove(this);
}

TWindow* TWindow::CreateFromId(int id) {
    // An unknown class id is logged and gives null, so the result must be tested before use.
    TWindowFactory factory = TWindowClassRegistry::FindFactory(id);
    if (!factory) {
        WriteDbg("No window class for class id %d", id);
        return nullptr;
    }
    return factory();
}

bool TWindow::OnMouseHover(TPoint const& point) {
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager && manager->OnMouseHover(this, point);
}

str TWindow::IdText(uint32_t id) {
    return str::getFormatted("%8x", id);
}

void TWindow::SetFlags(uint32_t flags) {
    uint32_t old = mFlags;
    // The argument replaces the whole state byte rather than adding to it, so a caller that sets
    // one bit must pass the current flags along. With mFlags 0x101, SetFlags(0x802) gives 0x801:
    // kVisible is cleared, kOpaque is set, and the 0x02 is dropped because it is a kind bit.
    mFlags = (flags & kStateBits) | (old & kKindBits);
    if (((old ^ mFlags) & kVisible) != 0) {
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
    }
    // Runs on every call, since kOpaque may have changed even when visibility did not.
    ReportOpacity(false);
}

bool TWindow::IsShown() const {
    for (TWindow const* w = this; w; w = w->mParent) {
        if (!w->HasFlag(kVisible)) return false;
        // The visibility test comes before this break, so a hidden modal hides its content. A
        // modal window asking about itself does not stop at itself but goes on to the next modal
        // above.
        if (w != this && w->HasFlag(kModal)) break;
    }
    return true;
}

// Coverage is judged by size and kOpaque alone; position and visibility play no part, which is why
// SetWindowPos need not report. The result is sent even when false, so that an earlier entry is
// withdrawn.
void TWindow::ReportOpacity(bool compareWithScreen) {
    TModalWindow* modal = ModalAbove(this);
    if (!modal) return;
    int32_t width = modal->GetWindowWidth();
    int32_t height = modal->GetWindowHeight();
    if (compareWithScreen) {
        TWindowManager* manager = TWindowManager::GetInstance();
        TWindow* screen = manager ? manager->GetScreen() : nullptr;
        // With no screen root there is no size to compare against, so the window counts as not
        // covering.
        if (!screen) {
            modal->SetOpaqueChild(this, false);
            return;
        }
        width = screen->GetWindowWidth();
        height = screen->GetWindowHeight();
    }
    bool covers = HasFlag(kOpaque) && GetWindowWidth() == width && GetWindowHeight() == height;
    modal->SetOpaqueChild(this, covers);
}

void TWindow::GetWindowRect(TRect* rect) const {
    // Recursion ends at a window without a parent, whose rectangle is already in screen
    // coordinates. A window at (10, 20), 30 wide, in a parent at (100, 50) gets left 110, top 70
    // and right 140.
    if (!mParent) {
        *rect = mRect;
        return;
    }
    TRect parent;
    mParent->GetWindowRect(&parent);
    *rect = TRect(parent.left + mRect.left, parent.top + mRect.top,
                  parent.left + mRect.left + GetWindowWidth(), parent.top + mRect.top + GetWindowHeight());
}

void TWindow::GetClientRect(TRect* rect) const {
    *rect = TRect(0, 0, GetWindowWidth(), GetWindowHeight());
}

void TWindow::ClientToParent(TPoint* point) const {
    point->x += mRect.left;
    point->y += mRect.top;
}

void TWindow::ScreenToClient(TPoint* point) const {
    TRect screen;
    GetWindowRect(&screen);
    point->x -= screen.left;
    point->y -= screen.top;
}

void TWindow::SetWindowPos(int x, int y) {
    int32_t width = GetWindowWidth();
    int32_t height = GetWindowHeight();
    mRect = TRect(x, y, x + width, y + height);
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}

// The left and top edges stay put and the right and bottom move. The opacity report compares with
// the screen root here, not with the modal's own size.
void TWindow::SetWindowSize(unsigned width, unsigned height) {
    mRect.right = mRect.left + static_cast<int32_t>(width);
    mRect.bottom = mRect.top + static_cast<int32_t>(height);
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
    ReportOpacity(true);
}

// ---- Tree -------------------------------------------------------------------------------

bool TWindow::HasChild(TWindow const* child) const {
    return std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end();
}

// Takes ownership of the child and puts it at the front, which makes it first in hit tests and
// last to be drawn. Only mParent is overwritten: a child still listed by another parent must be
// orphaned there first, or two lists would hold it. A child already in this list keeps its place.
bool TWindow::AdoptChild(TWindow* child, bool askChild) {
    if (!child) return false;
    if (!HasChild(child)) {
        mChildren.push_front(child);
        child->mParent = this;
    }
    if (!askChild) return true;
    // OnNewParent runs with the link already made, so the child can look up its parent and modal
    // while deciding.
    if (child->OnNewParent()) return true;
    // A refusal undoes the link without deleting the child, so the caller owns it again.
    child->mParent = nullptr;
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) mChildren.erase(it);
    child->SetWindowSize(static_cast<unsigned>(child->GetWindowWidth()),
                         static_cast<unsigned>(child->GetWindowHeight()));
    return false;
}

// Releases the child without deleting it; ownership passes to the caller.
void TWindow::OrphanChild(TWindow* child) {
    if (!child) return;
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) {
        mChildren.erase(it);
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
    }
    // mParent must still be set here, since it is the only way up to the modal. The whole subtree
    // is withdrawn because descendants register with that same modal, not with their parent.
    for (TWindow* w = child->mParent; w; w = w->mParent) {
        if (!w->HasFlag(kModal)) continue;
        if (TModalWindow* modal = GetCast<TModalWindow>(w)) ForgetOpaqueSubtree(modal, child);
        break;
    }
    child->mParent = nullptr;
}

void TWindow::DestroyAllChildren() {
    ChildrenDelete spider(this, TWindowManager::GetInstance());
    ForEachChild(&spider, false);
}

TModalWindow* TWindow::FindParentModal() const {
    return ModalAbove(this);
}

// The search includes this window and goes depth first, newest child first. Depth 0 tests this
// window alone, 1 adds its children, and a negative depth such as -1 in practice has no limit
// because it never counts down to 0.
TWindow* TWindow::GetChildWindow(str name, int depth) {
    if (mName == name) return this;
    if (depth == 0) return nullptr;
    for (TWindow* child : mChildren) {
        if (TWindow* found = child->GetChildWindow(name, depth - 1)) return found;
    }
    return nullptr;
}

// Visits a snapshot, so the spider may add, move or delete children during the walk; children
// added meanwhile are not visited. The walk ends when Process returns false or this window dies.
void TWindow::ForEachChild(TWindowSpider* spider, bool lastFirst) {
    TWindowSnapshotLease snapshot(mChildren);
    std::vector<TWindowRef>& children = snapshot.Refs();
    // mChildren is newest first, so the reversed walk starts with the oldest child.
    if (lastFirst) std::reverse(children.begin(), children.end());
    TWindowRef self(this);
    for (TWindowRef const& ref : children) {
        // A child that an earlier visit destroyed or moved elsewhere is skipped.
        if (!self.Alive()) return;
        if (!ref.Alive() || ref.window->mParent != this) continue;
        if (!spider->Process(ref.window)) return;
    }
}

void TWindow::FitToChildren() {
    GetLargest spider(GetWindowWidth(), GetWindowHeight());
    ForEachChild(&spider, false);
    SetWindowSize(static_cast<unsigned>(spider.Width()), static_cast<unsigned>(spider.Height()));
}

// ---- Hit testing ------------------------------------------------------------------------

TWindow* TWindow::NextChildWindowFromPoint(TPoint const& point, std::list<TWindow*>::const_iterator from) {
    // The point and each child's mRect are both in this window's client coordinates. Newest
    // children come first, so the first hit is the topmost one. No hit is reported as this window,
    // not as null, and callers compare against that.
    for (auto it = from; it != mChildren.cend(); ++it) {
        TWindow* child = *it;
        if (child->IsShown() && child->mRect.Contains(point)) return child;
    }
    return this;
}

// Finds the deepest window under the point without testing this window's own rectangle. Null means
// that the depth ran out: with depth 1, a point over a child gives null, while a point over none
// gives this window.
TWindow* TWindow::ChildWindowFromPoint(TPoint const& point, int depth) {
    if (depth == 0) return nullptr;
    TWindow* child = NextChildWindowFromPoint(point, mChildren.cbegin());
    if (child == this) return this;
    // Moves the point into the child's coordinates: (105, 45) over a child at (90, 30) becomes
    // (15, 15).
    TPoint inner(point.x - child->mRect.left, point.y - child->mRect.top);
    return child->ChildWindowFromPoint(inner, depth - 1);
}

// ---- Events -----------------------------------------------------------------------------

bool TWindow::CallHandler(TEvent const* event) {
    TPoint point(event->x, event->y);
    char key = static_cast<char>(event->code & 0xFF);
    switch (event->type) {
        case TEvent::kMouseDown:
            return OnMouseDown(point);
        case TEvent::kExtendedMouse:
            return OnExtendedMouseEvent(point, static_cast<TPlatform::ExtendedMouseEvents>(event->code));
        case TEvent::kMouseUp:
            return OnMouseUp(point);
        case TEvent::kMouseMove:
            return OnMouseMove(point);
        case TEvent::kMouseHover:
            return OnMouseHover(point);
        case TEvent::kKeyDown:
            return OnKeyDown(key, static_cast<unsigned>(event->modifiers));
        case TEvent::kKeyUp:
            return OnKeyUp(key);
        case TEvent::kChar:
            // The flag is cleared by the first character event of either kind, so exactly one is
            // swallowed. It is reported as handled so that it travels no further.
            if (gIgnoreNextChar) {
                gIgnoreNextChar = false;
                return true;
            }
            return OnChar(key);
        case TEvent::kUnicodeChar: {
            if (gIgnoreNextChar) {
                gIgnoreNextChar = false;
                return true;
            }
            str text = str::from_utf32(static_cast<unsigned>(event->code));
            if (OnUTF8Char(text)) return true;
            // Text the UTF-8 handler declines is offered to OnChar only when its length is 1.
            return text.length() == 1 && OnChar(key);
        }
        default:
            return false;
    }
}

// Returns true when the event is used up. focusDone tells later receivers of the same press that
// the focus question is already settled, so one click moves the focus at most once.
bool TWindow::HandleEvent(TEvent const* event, bool focusDone) {
    TWindowRef self(this);
    TWindowManager* manager = TWindowManager::GetInstance();
    // Noted before the handler runs, since the handler itself may push or pop a modal window.
    TModalWindow const* topBefore = manager ? manager->GetTopModalWindow() : nullptr;
    bool handled = CallHandler(event);
    // A handler that deleted its own window outright: nothing of it may be touched.
    if (!self.Alive()) return true;

    // A press that opened a dialog leaves the keys with that dialog.
    if (manager && manager->GetTopModalWindow() != topBefore) focusDone = true;
    // Runs even if the handler used the press, so clicking a control also gives the focus to it or
    // to its nearest ancestor with kTakesFocus.
    if (event->type == TEvent::kMouseDown && !focusDone) {
        for (TWindow* w = this; w; w = w->mParent) {
            if (!w->HasFlag(kTakesFocus)) continue;
            if (manager) {
                // The previous window is read before the switch, as OnSetFocus is told which
                // window had the focus.
                TWindow* previous = manager->GetFocusWindow();
                manager->SetFocusWindow(w);
                w->OnSetFocus(previous);
            }
            break;
        }
        // Set even when no ancestor takes the focus; otherwise lower siblings could claim it as
        // the press is routed on.
        focusDone = true;
        // OnSetFocus may have destroyed this window, so the token is tested again.
        if (!self.Alive()) return true;
    }
    if (handled) return true;

    // Routing ends at the modal level, so windows beneath a modal do not get its unused events.
    // When the setting reads 0, an unused mouse release or key press is posted as a "press any
    // key" message; key code 65 gives "raw:A". The result is still false.
    if (HasFlag(kModal)) {
        if (manager &&
            manager->GetHost()->GetConfig(TPlatform::kOverlayWindowMouseEvents, str()).to_int() == 0) {
            if (event->type == TEvent::kMouseUp) {
                manager->PostWindowMessage(new TMessage(TMessage::kPressAnyKey, "mouse:up", nullptr));
            } else if (event->type == TEvent::kKeyDown) {
                manager->PostWindowMessage(new TMessage(
                    TMessage::kPressAnyKey, str("raw:") + static_cast<char>(event->code & 0xFF), nullptr));
            }
        }
        return false;
    }
    return RouteOnward(event, focusDone);
}

// Passes a declined event to whatever lies beneath this window, then to the parent. Each further
// decline moves on to older siblings or up a level, so the routing comes to an end.
bool TWindow::RouteOnward(TEvent const* event, bool focusDone) {
    TWindow* parent = mParent;
    if (!parent) return false;
    TEvent copy = *event;
    bool const pointEvent = IsPointEvent(event->type);
    if (pointEvent) {
        // From this window's coordinates to the parent's: (5, 5) in a window at (100, 40) becomes
        // (105, 45).
        copy.x += mRect.left;
        copy.y += mRect.top;
    }
    auto it = std::find(parent->mChildren.cbegin(), parent->mChildren.cend(), this);
    if (it != parent->mChildren.cend()) {
        TPoint point(copy.x, copy.y);
        // The search starts just after this window in the list, so only older siblings, which are
        // drawn beneath it, are considered.
        TWindow* sibling = parent->NextChildWindowFromPoint(point, std::next(it));
        if (sibling != parent) {
            TPoint inner(point.x - sibling->mRect.left, point.y - sibling->mRect.top);
            TWindow* target = sibling->ChildWindowFromPoint(inner, -1);
            if (!target) target = sibling;
            if (pointEvent) {
                // The target may sit several levels below the sibling, so the point goes through
                // screen coordinates. With the parent at (200, 100) on screen, (105, 45) becomes
                // (305, 145), and a target at (300, 140) on screen receives (5, 5).
                TPoint client(copy.x, copy.y);
                TRect parentScreen;
                parent->GetWindowRect(&parentScreen);
                client.x += parentScreen.left;
                client.y += parentScreen.top;
                target->ScreenToClient(&client);
                copy.x = client.x;
                copy.y = client.y;
            }
            return target->HandleEvent(&copy, focusDone);
        }
    }
    return parent->HandleEvent(&copy, focusDone);
}

namespace {
// What windows are offered: for a message posted from Lua, the message its Lua object holds,
// so that a window sees the real message class; the window script gets the carrier itself.
TMessage* MessageForWindows(TMessage* message) {
    if (auto* wrapper = TMessage::GetCast<TLuaMessageWrapper>(message)) {
        if (TMessage* held = wrapper->GetHeldMessage()) return held;
    }
    return message;
}
}  // namespace

// Takes over the message: each path deletes it or hands it to the manager, so the caller must not
// use it after the call.
void TWindow::SendWindowMessage(TMessage* message) {
    if (!message) return;
    // The carrier (owned here) keeps a held message alive until it is deleted below.
    TMessage* const offered = MessageForWindows(message);
    // Up through the parents to the nearest window that heads a modal level.
    TWindow* window = this;
    TWindow* level = nullptr;
    while (window) {
        TWindowRef ref(window);
        if (window->OnMessage(offered)) {
            delete message;
            return;
        }
        // The handler declined the message but destroyed its window, so mParent can no longer be
        // read. The climb ends here and the message is dropped.
        if (!ref.Alive()) break;
        if (window->HasFlag(kModal)) {
            level = window;
            break;
        }
        window = window->mParent;
    }
    // No modal level was reached, so there is neither a default focus nor a script step to try.
    if (!level) {
        delete message;
        return;
    }
    // Then the modal's default focus window, then the window script.
    TModalWindow* modal = GetCast<TModalWindow>(level);
    if (TWindow* focus = modal ? modal->GetDefaultFocus() : nullptr) {
        if (focus->OnMessage(offered)) {
            delete message;
            return;
        }
    }
    if (TWindowManager* manager = TWindowManager::GetInstance()) {
        manager->OnScriptMessage(message, nullptr);
    } else {
        delete message;
    }
}

// ---- Drawing ----------------------------------------------------------------------------

bool TWindow::DoDraw() {
    // False means the window was hidden or there was nothing to draw with. A window clipped away
    // completely still returns true.
    if (!HasFlag(kVisible)) return false;
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowRenderer* renderer = manager ? manager->GetRenderer() : nullptr;
    if (!renderer) return false;
    TRect screen;
    GetWindowRect(&screen);
    TRect current = renderer->GetClippingRectangle();
    TRect clip;
    // A renderer with no clipping rectangle set clips to the window alone.
    if (current.IsEmpty()) {
        clip = screen;
    } else {
        clip.Intersect(current, screen);
    }
    // The clip is passed on as unsigned values, where -5 would turn into a huge coordinate, so
    // negative edges are raised to 0 first.
    if (clip.left < 0) clip.left = 0;
    if (clip.top < 0) clip.top = 0;
    // Returns before anything is pushed, which keeps pushes and pops balanced. The children are
    // skipped too.
    if (clip.IsEmpty()) return true;

    TWindowRef self(this);
    // The viewport is the full window rectangle, not the clipped one, so drawing coordinates stay
    // relative to the window's corner even when part of it is cut off.
    renderer->PushViewport(screen);
    renderer->PushClippingRectangle(TURect(static_cast<uint32_t>(clip.left), static_cast<uint32_t>(clip.top),
                                           static_cast<uint32_t>(clip.right),
                                           static_cast<uint32_t>(clip.bottom)));
    Draw();
    if (self.Alive()) {
        TWindowSnapshotLease snapshot(mChildren);
        std::vector<TWindowRef> const& children = snapshot.Refs();
        // Walks from oldest to newest so that newer children are painted on top, matching the
        // order of the hit test. Modal children are not drawn as part of their parent.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (!it->Alive() || it->window->mParent != this || it->window->HasFlag(kModal)) continue;
            it->window->DoDraw();
            if (!self.Alive()) break;
        }
    }
    if (self.Alive()) PostDraw();
    // Both pops run even if drawing destroyed this window, and they use only the local renderer
    // pointer.
    renderer->PopViewport();
    renderer->PopClippingRectangle();
    return true;
}

// ---- Placing ----------------------------------------------------------------------------

void TWindow::FixSize(int* pos, int* size, EAxis axis, bool centre, bool far, bool explicitAlign) const {
    // Turns one axis of a style's position and size into parent coordinates. Positions up to 40000
    // are ordinary, those above it up to 106666 are offsets from the centre written as 80000 plus
    // the offset, and larger ones are offsets from the far edge written as 160000 plus the offset.
    int p = *pos;
    int s = *size;
    // Alignment shifts only positions that are not centre based: 300 with size 100 becomes 250
    // when centred and 200 when far aligned. With size 0 the shift is unknown, so both values are
    // left as they were.
    if (p < 40000 || p > 106666) {
        if (centre) {
            if (s == 0) return;
            p -= s / 2;
        } else if (far) {
            if (s == 0) return;
            p -= s;
        }
    }
    if (!mParent) {
        *pos = p;
        return;
    }
    int const P = axis == kWidthAxis ? mParent->GetWindowWidth() : mParent->GetWindowHeight();
    // With a parent 640 wide and a size of 100, 159990 becomes 630, 80000 becomes 270 (centred),
    // and -10 becomes 630. With explicit alignment a negative position stays as it is, since it
    // may be the result of the shift above.
    auto plain = [&](int& q, int sz) {
        if (q > 106666) {
            q = P + q - 160000;
        } else if (q > 40000) {
            q = q - 80000 + P / 2 - sz / 2;
        } else if (q < 0 && !explicitAlign) {
            q = P + q;
        }
    };
    // Sizes above 80000 are relative to the parent's, written as 160000 plus a difference. In a
    // parent 640 wide, position 20 with size 160000 gives 620, reaching the far edge, and 159990
    // gives 610.
    auto stretch = [&](int& q, int& sz) {
        if (q <= 40000) {
            if (q < 0 && !explicitAlign) q = P + q;
            sz = P + sz - q - 160000;
            return;
        }
        // For a centre-based position the size shrinks by twice the offset, so the window stays
        // centred on the shifted point and touches one edge. In a parent 640 wide with size
        // 160000, 80020 gives position 40 and size 600, while 79980 gives position 0 and size 600.
        q = q > 106666 ? P + q - 160000 : q - 80000;
        if (q < 0) {
            sz = P + sz + 2 * q - 160000;
            q = 0;
        } else {
            sz = P + sz - 2 * q - 160000;
            q = 2 * q;
        }
    };
    if (s >= 0 && s <= 80000) {
        plain(p, s);
    } else if (s > 80000) {
        stretch(p, s);
    } else {
        // A negative size extends backwards from the position: 300 with size -100 becomes position
        // 200 and size 100.
        s = -s;
        if (s <= 80000) {
            plain(p, s);
            p -= s;
        } else {
            // A backward stretch counts like a forward one (no system content relies on it).
            stretch(p, s);
        }
    }
    *pos = p;
    *size = s;
}

void TWindow::SizeAndPosition(int x, int y, int w, int h, int align) {
    if (mParent) {
        // Anything outside the ordinary ranges depends on the parent's size. While that is still 0
        // the whole placement is put off and mRect stays untouched; a later call can finish it.
        if (!(w >= 0 && w <= 80000 && x >= 0 && x <= 40000) && mParent->GetWindowWidth() == 0) return;
        if (!(h >= 0 && h <= 80000 && y >= 0 && y <= 40000) && mParent->GetWindowHeight() == 0) return;
    }
    // A position outside the ordinary range cannot be resolved without a size. PostChildrenInit
    // tries again once the children may have given one.
    if ((x < 0 || x > 40000) && w == 0) return;
    if ((y < 0 || y > 40000) && h == 0) return;
    bool const explicitAlign = align != -1;
    unsigned const bits = explicitAlign ? static_cast<unsigned>(align) : 0u;
    // Bits 1 and 2 centre or far-align x, and 4 and 8 do the same for y; centring wins if both are
    // set. An align of 6 makes x the right edge and y the vertical middle.
    FixSize(&x, &w, kWidthAxis, (bits & 1) != 0, (bits & 2) != 0, explicitAlign);
    FixSize(&y, &h, kHeightAxis, (bits & 4) != 0, (bits & 8) != 0, explicitAlign);
    int32_t width = GetWindowWidth();
    int32_t height = GetWindowHeight();
    // Non-zero values already in mRect win, for position and size alike, so a repeated pass fills
    // in only what is still 0.
    int32_t left = mRect.left != 0 ? mRect.left : x;
    int32_t top = mRect.top != 0 ? mRect.top : y;
    mRect = TRect(left, top, left + width, top + height);
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
    SetWindowSize(static_cast<unsigned>(width != 0 ? width : w),
                  static_cast<unsigned>(height != 0 ? height : h));
}

void TWindow::Init(TWindowStyle& style) {
    mName = style.GetString("name", str());
    SizeAndPositionFromStyle(style);
}

void TWindow::PostChildrenInit(TWindowStyle& style) {
    // Fitting comes before placing, so that a style without w and h is centred or far aligned by
    // the fitted size.
    if (style.GetBool("fit", false)) FitToChildren();
    SizeAndPositionFromStyle(style);
}

void TWindow::SizeAndPositionFromStyle(TWindowStyle& style) {
    int x = style.GetInt("x", 0);
    int y = style.GetInt("y", 0);
    // The current size is the default, which is how a size set earlier reaches the alignment
    // arithmetic.
    int w = style.GetInt("w", GetWindowWidth());
    int h = style.GetInt("h", GetWindowHeight());
    int align = style.GetInt("align", -1);
    SizeAndPosition(x, y, w, h, align);
}

// ---- Window animation -------------------------------------------------------------------

TWindowAnim* TWindow::GetWindowAnim() {
    // The task is made on first request and then reused until it ends or is stopped.
    if (mWindowAnim) return mWindowAnim;
    TModalWindow* modal = GetCast<TModalWindow>(this);
    if (!modal) modal = FindParentModal();
    // A window outside every modal has no task list or clock to animate on.
    if (!modal) return nullptr;
    // mWindowAnim is only a back link, as the task goes into the modal's task list. Whichever side
    // ends first clears the other's pointer, through ClearWindow or ForgetWindowAnim.
    mWindowAnim = new TWindowAnim(this);
    modal->AdoptTask(mWindowAnim);
    mWindowAnim->SetClock(modal->GetClock());
    return mWindowAnim;
}

void TWindow::StartWindowAnimation(int delay, bool periodic, bool fromNow, bool catchUp) {
    TWindowAnim* anim = GetWindowAnim();
    if (!anim) {
        WriteDbg("Window '%s' is in no modal window and cannot start an animation", mName.c_str());
        return;
    }
    anim->SetDelay(static_cast<unsigned>(delay), periodic, fromNow, catchUp);
}

// Cuts the link in both directions but does not delete the task, so it can be called from within
// OnTaskAnimate. Starting again afterwards makes a new task.
void TWindow::StopWindowAnimation() {
    if (!mWindowAnim) return;
    mWindowAnim->ClearWindow();
    mWindowAnim = nullptr;
}
