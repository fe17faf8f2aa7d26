// The base of every window: a rectangle in its parent's client coordinates, a name, flags,
// a process-unique id, a parent and the children it owns (newest first). It routes events
// to its handlers and on to lower siblings and its parent, bubbles messages up to its
// modal window and the window script, and draws itself and its children.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/window/windowclass.h"

class TMessage;
class TModalWindow;
class TWindowAnim;
class TWindowSpider;
class TWindowStyle;

// Set by a modal window's hotkey: the character event that follows the key is swallowed.
extern bool gIgnoreNextChar;

TWindow* TWindowDynamicCreate();

class TWindow {
public:
    enum EFlags : uint32_t {
        kModal = 0x01,
        kTakesFocus = 0x02,
        kRenderPass = 0x04,  // marks a window for a render-target pass; nothing depends on it
        kRadioGroupStart = 0x08,
        kVisible = 0x100,
        kOpaque = 0x800,
    };
    static constexpr uint32_t kKindBits = 0x00FF;   // set when the window is made
    static constexpr uint32_t kStateBits = 0xFF00;  // changed only by SetFlags

    TWindow();
    virtual ~TWindow();
    TWindow(TWindow const&) = delete;
    TWindow& operator=(TWindow const&) = delete;

    // Identity.
    virtual char const* GetTypeName() const { return "TWindow"; }
    virtual bool IsKindOf(int id) const { return id == ClassId(); }
    static int ClassId();
    static TWindow* CreateFromId(int id);
    template <class T>
    T* GetCast() {
        return IsKindOf(T::ClassId()) ? static_cast<T*>(this) : nullptr;
    }
    template <class T>
    static T* GetCast(TWindow* window) {
        return window ? window->GetCast<T>() : nullptr;
    }

    // Virtual operations with their base behaviour.
    virtual bool OnNewParent() { return true; }
    virtual void Init(TWindowStyle& style);
    virtual void PostChildrenInit(TWindowStyle& style);
    virtual void Draw() {}
    virtual void PostDraw() {}
    virtual bool AdoptChild(TWindow* child, bool askChild);
    virtual void OrphanChild(TWindow* child);
    virtual void OnParentModalPopped() {}
    virtual void SetScroll(float, float) {}
    virtual bool OnMessage(TMessage*) { return false; }
    virtual bool OnTaskAnimate() { return false; }
    virtual bool OnMouseDown(TPoint const&) { return false; }
    virtual bool OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents) { return false; }
    virtual bool OnMouseUp(TPoint const&) { return false; }
    virtual bool OnMouseMove(TPoint const&) { return false; }
    virtual bool OnMouseLeave() { return false; }
    virtual bool CanAcceptFocus() { return false; }
    virtual bool OnChar(char) { return false; }
    virtual bool OnUTF8Char(str) { return false; }
    virtual bool OnKeyDown(char, unsigned) { return false; }
    virtual bool OnKeyUp(char) { return false; }
    virtual bool OnMouseHover(TPoint const& point);
    virtual void OnSetFocus(TWindow*) {}
    virtual void OnKillFocus(TWindow*) {}
    virtual bool Init() { return false; }

    // Fields.
    TWindow* GetParent() const { return mParent; }
    std::list<TWindow*> const& GetChildren() const { return mChildren; }
    str const& GetName() const { return mName; }
    void SetName(str name) { mName = name; }
    uint32_t GetFlags() const { return mFlags; }
    bool HasFlag(uint32_t flag) const { return (mFlags & flag) != 0; }
    // Changes the state bits only; the kind bits stay.
    void SetFlags(uint32_t flags);
    uint32_t GetWindowId() const { return mWindowId; }
    // The id as "%8x": eight characters, lower-case hexadecimal, blanks on the left.
    str GetIdText() const { return IdText(mWindowId); }
    static str IdText(uint32_t id);
    // Visible, and so is every ancestor up to and including the nearest modal one.
    bool IsShown() const;

    // Geometry.
    TRect const& GetRect() const { return mRect; }
    void GetWindowRect(TRect* rect) const;
    void GetClientRect(TRect* rect) const;
    int32_t GetWindowWidth() const { return mRect.right - mRect.left; }
    int32_t GetWindowHeight() const { return mRect.bottom - mRect.top; }
    void ClientToParent(TPoint* point) const;
    void ScreenToClient(TPoint* point) const;
    void SetWindowPos(int x, int y);
    void SetWindowSize(unsigned width, unsigned height);

    // Tree.
    void DestroyAllChildren();
    TModalWindow* FindParentModal() const;
    TWindow* GetChildWindow(str name, int depth);
    void ForEachChild(TWindowSpider* spider, bool lastFirst);
    bool HasChild(TWindow const* child) const;

    // Hit testing: points in this window's client coordinates.
    TWindow* NextChildWindowFromPoint(TPoint const& point, std::list<TWindow*>::const_iterator from);
    TWindow* ChildWindowFromPoint(TPoint const& point, int depth);

    // Events, messages, drawing.
    bool HandleEvent(TEvent const* event, bool focusDone);
    void SendWindowMessage(TMessage* message);
    bool DoDraw();

    // Placing from a style. The numeric form takes the style's x, y, w, h and align.
    void SizeAndPositionFromStyle(TWindowStyle& style);
    void SizeAndPosition(int x, int y, int w, int h, int align);
    enum EAxis { kWidthAxis = 0, kHeightAxis = 1 };
    void FixSize(int* pos, int* size, EAxis axis, bool centre, bool far, bool explicitAlign) const;
    void FitToChildren();

    // The window animation task.
    TWindowAnim* GetWindowAnim();
    void StartWindowAnimation(int delay, bool periodic, bool fromNow, bool catchUp);
    void StopWindowAnimation();
    // The task tells its window that it ends.
    void ForgetWindowAnim() { mWindowAnim = nullptr; }

    // A weak reference that tells whether the window still exists: walks that run handlers
    // keep these, so a handler may destroy windows without leaving dangling entries.
    std::weak_ptr<char> GetLifeToken() const { return mLife; }

protected:
    uint32_t mFlags = kVisible;

private:
    friend class TModalWindow;
    // Tells the window's modal whether the window now covers it (after SetFlags and
    // SetWindowSize), comparing with the modal's size or the screen root's.
    void ReportOpacity(bool compareWithScreen);
    bool RouteOnward(TEvent const* event, bool focusDone);
    bool CallHandler(TEvent const* event);

    TWindow* mParent = nullptr;
    std::list<TWindow*> mChildren;  // owned, newest first
    TRect mRect;
    str mName;
    uint32_t mWindowId;
    TWindowAnim* mWindowAnim = nullptr;
    std::shared_ptr<char> mLife;
};

// A window pointer with its life token: Alive() is false once the window is deleted.
struct TWindowRef {
    TWindow* window = nullptr;
    std::weak_ptr<char> life;

    TWindowRef() = default;
    explicit TWindowRef(TWindow* w) : window(w), life(w ? w->GetLifeToken() : std::weak_ptr<char>()) {}
    bool Alive() const { return window && !life.expired(); }
};

// A snapshot of windows to walk while handlers change the lists.
std::vector<TWindowRef> SnapshotWindows(std::list<TWindow*> const& windows);
