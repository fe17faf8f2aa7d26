// The window of a value between 0 and 1 that the user drags (the volume controls of the
// options and pause dialogs). It draws a rail of three pictures (first end, stretched middle,
// last end) and carries the thumb as a child image window that it moves along the rail. Value
// changes, releases and clicks on the rail beside the thumb reach its parent at once as
// window messages; the parent decides what a page step does.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/point.h"
#include "core/render/vertices.h"
#include "core/window/window.h"

class TImage;
class TTexture;
class TWindowScript;
class TWindowStyle;
struct lua_State;

TWindow* TSliderDynamicCreate();

class TSlider : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TSlider, TWindow)

public:
    TSlider();
    ~TSlider() override;

    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;

    float GetValue() const { return mValue; }
    // Stores the value clamped to 0..1, moves the thumb and, unless silent, tells the parent.
    void SetValue(float value, bool silent);
    void UpdateSliderPos();
    void SetRailTexture(boost::shared_ptr<TTexture> top, boost::shared_ptr<TTexture> middle,
                        boost::shared_ptr<TTexture> bottom);
    void SetSliderTexture(boost::shared_ptr<TTexture> normal, boost::shared_ptr<TTexture> rollover);
    // Sizes the slider across its axis to fit the rail pieces and the thumb.
    void SetSliderSize();
    // Six vertices of one rail piece starting at offset along the slider, centred across
    // it; returns the length it covers (0, and no vertices, for a missing piece).
    int BuildTexture(boost::shared_ptr<TTexture> piece, int offset, TTransformedLitVert* vertices,
                     bool stretch);

    bool IsHorizontal() const { return mHorizontal; }
    void SetHorizontal(bool horizontal) { mHorizontal = horizontal; }
    bool IsDragging() const { return mDragging != 0; }
    float GetScale() const { return mScale; }
    int GetCrossOffset() const { return mCrossOffset; }
    void SetCrossOffset(int offset) { mCrossOffset = offset; }
    int GetThickness() const { return mThickness; }
    TImage* GetThumb() const { return mThumb; }

    // Registers the window type "Slider" with the window script and binds the Lua functions
    // of sliders in its state (sliderlua.cpp): "GetSliderValue(name)" (-1 when no slider has
    // that name) and "SetSliderValue(name, value, silent)", the slider found by name from the
    // top modal window. The platform calls it when it attaches the window script.
    static void Register(TWindowScript* script);
    static void RegisterLuaFunctions(lua_State* L);

private:
    void Notify(int type);
    bool OnThumb(TPoint const& point) const;
    void ShowThumb(bool rollover);

    int mDragging = 0;
    bool mInitialised = false;
    TImage* mThumb;  // owned; a child of the slider once adopted
    boost::shared_ptr<TTexture> mThumbTexture;
    boost::shared_ptr<TTexture> mThumbRollTexture;
    boost::shared_ptr<TTexture> mRailTop;
    boost::shared_ptr<TTexture> mRailMiddle;
    boost::shared_ptr<TTexture> mRailBottom;
    float mValue = 0.0f;
    float mScale = 1.0f;
    float mRailAlpha = 1.0f;
    int mCrossOffset = 0;
    int mThickness = 0;
    bool mHorizontal = false;
    bool mThumbShowsRollover = false;  // which of the two pictures the thumb has now
};
