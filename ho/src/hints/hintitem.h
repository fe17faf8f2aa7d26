// One hint target of a room: a point, or a picture the hint follows, with the text or script
// shown with the hint. The room and its XML reader fill it; the hint tree owns it.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/vec2.h"

class TSprite;

class THintItem {
public:
    THintItem() : mStrategy("look flags") {}

    // An empty kind becomes "butterfly".
    void SetMainParams(bool enabled, str name, str kind);
    // The hint points at the screen point.
    void SetPointStrategy(TVec2 point);
    // The hint follows the picture (on its centre when useCenter is set), keeping the point.
    void SetPicStrategy(boost::shared_ptr<TSprite> picture, bool useCenter, TVec2 point);
    // Marks the target as lying in that zoom window; an empty name changes nothing.
    void SetZoom(str zoom);
    // The point; on the picture strategy the picture's place plus the point, or plus the
    // integer half of its texture's size when the centre is used (nothing for an animation).
    TVec2 GetPos() const;

    str mName;
    str mKind;
    str mPicName;   // given with "Hint2" when not empty
    str mStrategy;  // the "strategy" attribute
    str mText;      // string-table label shown with the hint
    str mScript;    // Lua text run instead of the built-in hint
    bool mEnabled = false;
    TVec2 mPoint;
    bool mPicStrategy = false;
    bool mUseCenter = false;
    boost::shared_ptr<TSprite> mPic;
    bool mHasZoom = false;
    str mZoom;
};
