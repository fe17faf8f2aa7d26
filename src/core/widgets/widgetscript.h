// The widgets' side of the window script: registers the window types "Bitmap", "Text" and
// "Button" so that dialog descriptions create them, and binds the script functions that
// find widgets by name and change them (labels, bitmaps, positions, commands, showing and
// hiding, toggle states, layers, loaded images, destroying windows).
#pragma once

#include "core/base/str.h"

class TWindow;
class TWindowScript;
struct lua_State;

class TWidgetScript {
public:
    // Registers the types and binds the functions in the script's state; call once after
    // the script is made (the platform does so when it attaches the window script).
    static void Register(TWindowScript* script);

    // The functions as bound (exposed for native callers and tests).
    static str GetLabel(str name);
    static void SetLabel(str name, str text);
    static void SetBitmap(str name, str image, float scale);
    static void SetPosition(str name, int x, int y);
    static int SetCommand(lua_State* L);
    static bool EnableWindow(str name, bool shown);
    static bool GetButtonToggleState(str name);
    static void SetButtonToggleState(str name, bool on);
    static void SelectLayer(int layer);
    static bool ImageLoaded(str name);
    static void DestroyWindow(str name);

    // The named window among the top modal and its descendants, trying the top modal first and
    // then each window below it; null without a top modal.
    static TWindow* FindFromTopModalDown(str const& name);
};
