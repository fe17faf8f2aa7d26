/*
 * Maps a value from 0 to 1 to a thumb position along a rail, and pointer positions back to a
 * value. The starting value and every drag step go through SetValue, which clamps, moves the thumb
 * and may notify the parent. Changing the pictures recomputes the slider's size across its axis,
 * since the widest piece sets it. A press on the thumb starts a drag, moves feed SetValue until
 * the release, and mDragging keeps the mouse listener and the rollover look in place meanwhile.
 */
#include "core/widgets/slider.h"

#include <cstdlib>

#include "core/render/renderer.h"
#include "core/render/vertexset.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/widgets/sliderquad.h"
#include "core/window/message.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"

VELMORA_WINDOW_FACTORY(TSlider)

namespace {

// A picture by file name; none for an empty name (a slider may lack any of its pieces).
boost::shared_ptr<TTexture> LoadPicture(str const& file) {
    if (file.empty()) return boost::shared_ptr<TTexture>();
    return TTexture::Get(file, 0);
}

int PictureLength(boost::shared_ptr<TTexture> const& piece) {
    return piece ? static_cast<int>(piece->GetHeight()) : 0;
}

}  // namespace

// The thumb exists from the start, so the setters can work on it before Init; it has no parent
// until it is adopted.
TSlider::TSlider() : mThumb(new TImage(true)) {}

TSlider::~TSlider() {
    mThumbTexture.reset();
    mThumbRollTexture.reset();
    mRailTop.reset();
    mRailMiddle.reset();
    mRailBottom.reset();
    // Once adopted the thumb is a child and goes with the base window; before that it is ours.
    if (mThumb && !mThumb->GetParent()) delete mThumb;
    mThumb = nullptr;
}

void TSlider::Init(TWindowStyle& style) {
    TWindow::Init(style);
    // The base Init runs on every call, but the slider's own setup runs once: a repeat would
    // reload the pictures and reset the value.
    if (mInitialised) return;
    mInitialised = true;

    int const w = style.GetInt("w", 0);
    int const h = style.GetInt("h", 0);
    // A boolean reads as the number 0, so a present "hslider" decides; absent, the longer side does.
    if (style.GetNumber("hslider", -1) >= 0) {
        mHorizontal = style.GetBool("hslider", false);
    } else {
        // Equal sides, including both missing, make a vertical slider.
        mHorizontal = w > h;
    }

    str const railTop = style.GetString("railtop", "");
    str const railMiddle = style.GetString("railmid", "");
    str const railBottom = style.GetString("railbot", "");
    str const thumbImage = style.GetString("sliderimage", "");
    str const thumbRollImage = style.GetString("sliderrollimage", "");
    str const name = style.GetString("name", "");
    float const scale = static_cast<float>(style.GetNumber("scale", 1));
    mCrossOffset = style.GetInt("yoffset", 0);

    // Silent, so the parent gets no change message for the starting value. The thumb has no
    // picture yet, which is why UpdateSliderPos is called again below.
    SetValue(static_cast<float>(style.GetNumber("value", 0)), true);

    boost::shared_ptr<TTexture> thumb = LoadPicture(thumbImage);
    boost::shared_ptr<TTexture> thumbRoll = LoadPicture(thumbRollImage);
    SetName(name);
    // Must be set before the two texture setters, because both size their pieces with it.
    mScale = scale;
    SetRailTexture(LoadPicture(railTop), LoadPicture(railMiddle), LoadPicture(railBottom));
    SetSliderTexture(thumb, thumbRoll);
    UpdateSliderPos();
    // SetSliderTexture has normally adopted the thumb by now; this covers one that still has no
    // parent.
    if (mThumb && !mThumb->GetParent()) {
        AdoptChild(mThumb, true);
        SetSliderSize();
    }
}

// The value is stored even without a thumb, but then no message is sent. With a thumb, a call that
// is not silent notifies the parent even if the value did not change.
void TSlider::SetValue(float value, bool silent) {
    // NaN (a broken style value) counts as 0.
    if (!(value > 0.0f)) value = 0.0f;
    if (value > 1.0f) value = 1.0f;
    mValue = value;
    if (!mThumb) return;
    UpdateSliderPos();
    if (!silent) Notify(TMessage::kSliderValChanged);
}

void TSlider::UpdateSliderPos() {
    if (!mThumb) return;
    float const width = static_cast<float>(GetWindowWidth());
    float const height = static_cast<float>(GetWindowHeight());
    float const thumbWidth = static_cast<float>(mThumb->GetWindowWidth());
    float const thumbHeight = static_cast<float>(mThumb->GetWindowHeight());
    if (mHorizontal) {
        // The thumb travels the slider's length less its own, so value 1 puts it flush with the
        // end: with width 200 and a thumb of 20, value 0.5 gives 90 and value 1 gives 180.
        mThumb->SetWindowPos(static_cast<int>((width - thumbWidth) * mValue), mCrossOffset);
    } else {
        mThumb->SetWindowPos(mCrossOffset, static_cast<int>((height - thumbHeight) * mValue));
    }
}

void TSlider::SetRailTexture(boost::shared_ptr<TTexture> top, boost::shared_ptr<TTexture> middle,
                             boost::shared_ptr<TTexture> bottom) {
    mRailTop = top;
    mRailMiddle = middle;
    mRailBottom = bottom;
    SetSliderSize();
}

void TSlider::SetSliderTexture(boost::shared_ptr<TTexture> normal, boost::shared_ptr<TTexture> rollover) {
    mThumbTexture = normal;
    mThumbRollTexture = rollover;
    // The normal picture is set next, and ShowThumb compares against this flag; a stale true would
    // make it skip the next switch to the rollover picture.
    mThumbShowsRollover = false;
    if (mThumb) {
        mThumb->SetTexture(mThumbTexture, mScale);
        if (!mThumb->GetParent()) AdoptChild(mThumb, true);
    }
    SetSliderSize();
}

void TSlider::SetSliderSize() {
    int thickness = 0;
    for (auto const* piece : {&mRailTop, &mRailMiddle, &mRailBottom}) {
        if (!*piece) continue;
        // A rail picture's width lies across the slider in both directions, because a horizontal
        // rail is drawn transposed.
        int const across = static_cast<int>(static_cast<float>((*piece)->GetWidth()) * mScale);
        if (across > thickness) thickness = across;
    }
    if (mThumb) {
        // The thumb is not transposed, so its height counts when horizontal. The offset adds to it
        // whatever its sign: a thumb 16 across with offset -3 needs 19.
        int const across =
            (mHorizontal ? mThumb->GetWindowHeight() : mThumb->GetWindowWidth()) + std::abs(mCrossOffset);
        if (across > thickness) thickness = across;
    }
    mThickness = thickness;
    if (mHorizontal) {
        SetWindowSize(static_cast<unsigned>(GetWindowWidth()), static_cast<unsigned>(thickness));
    } else {
        SetWindowSize(static_cast<unsigned>(thickness), static_cast<unsigned>(GetWindowHeight()));
    }
}

// The picture's height runs along the slider. The returned length lets Draw place the next piece
// directly after this one.
int TSlider::BuildTexture(boost::shared_ptr<TTexture> piece, int offset, TTransformedLitVert* vertices,
                          bool stretch) {
    if (!piece) return 0;
    unsigned int const pictureWidth = piece->GetWidth();
    unsigned int const pictureHeight = piece->GetHeight();
    TVec2 size(static_cast<float>(pictureWidth), static_cast<float>(pictureHeight));
    // The surface may be larger than the picture: scale the texture points to show the picture only.
    TVec2 divisors(1.0f, 1.0f);
    unsigned int internalWidth = 0;
    unsigned int internalHeight = 0;
    piece->GetInternalSize(&internalWidth, &internalHeight);
    // A picture 100 wide in a surface 128 wide gives a divisor of 1.28, so the far corner's u is 1
    // / 1.28 = 0.78125, which is 100 / 128.
    if (pictureWidth > 0 && internalWidth > pictureWidth)
        divisors.x = static_cast<float>(internalWidth) / static_cast<float>(pictureWidth);
    if (pictureHeight > 0 && internalHeight > pictureHeight)
        divisors.y = static_cast<float>(internalHeight) / static_cast<float>(pictureHeight);

    int const width = GetWindowWidth();
    int const height = GetWindowHeight();
    TVec2 position(static_cast<float>(offset), static_cast<float>(offset));
    int length = 0;
    if (mHorizontal) {
        // Replaces the offset on the cross axis with a centred position: a piece 20 wide in a
        // slider 30 high starts at y = 5.
        position.y = static_cast<float>((height - static_cast<int>(pictureWidth)) / 2);
        length = width;
    } else {
        position.x = static_cast<float>((width - static_cast<int>(pictureWidth)) / 2);
        length = height;
    }
    if (stretch) {
        // The middle fills what the ends leave: a length of 200 with two ends of 16 gives 168. A
        // missing end counts as 0.
        size.y = static_cast<float>(length - PictureLength(mRailTop) - PictureLength(mRailBottom));
    }
    MakeQuad2d(vertices, position, size, TVec2(0.0f, 0.0f), divisors, mHorizontal, mRailAlpha);
    return static_cast<int>(size.y);
}

void TSlider::Draw() {
    TRenderer* renderer = TRenderer::PeekInstance();
    if (!renderer) return;
    bool const began = !renderer->In2d() && renderer->Begin2d();
    TTransformedLitVert vertices[6];
    // The set refers to this one array, which all three pieces reuse, so each piece must be drawn
    // before the next is built.
    TVertexSet set(vertices, 6);

    renderer->SetBlendMode(TRenderer::kBlendNormal);
    renderer->SetCullMode(TRenderer::kCullNone);
    // Called for a missing piece too: the result 0 then lets the next piece start at the same
    // offset.
    int const topLength = BuildTexture(mRailTop, 0, vertices, false);
    if (mRailTop) {
        renderer->SetTexture(mRailTop);
        renderer->DrawVertices(TRenderer::kDrawTriangles, set);
    }
    int const middleLength = BuildTexture(mRailMiddle, topLength, vertices, true);
    if (mRailMiddle) {
        renderer->SetTexture(mRailMiddle);
        renderer->DrawVertices(TRenderer::kDrawTriangles, set);
    }
    BuildTexture(mRailBottom, topLength + middleLength, vertices, false);
    if (mRailBottom) {
        renderer->SetTexture(mRailBottom);
        renderer->DrawVertices(TRenderer::kDrawTriangles, set);
    }
    if (began) renderer->End2d();
}

// ---- Mouse ----------------------------------------------------------------------------------

bool TSlider::OnThumb(TPoint const& point) const {
    return mThumb && mThumb->GetRect().Contains(point);
}

void TSlider::ShowThumb(bool rollover) {
    if (!mThumb) return;
    // Without a rollover picture the thumb keeps its normal look rather than vanishing.
    if (!mThumbRollTexture) rollover = false;
    // Mouse moves call this repeatedly, and TImage::SetTexture asks for a redraw each time, so an
    // unchanged look stops here.
    if (rollover == mThumbShowsRollover) return;
    mThumbShowsRollover = rollover;
    mThumb->SetTexture(rollover ? mThumbRollTexture : mThumbTexture, mScale);
}

// The message names the slider but does not carry the value, so the parent has to ask the slider
// for it. Without a parent nothing is sent.
void TSlider::Notify(int type) {
    TWindow* parent = GetParent();
    if (!parent) return;
    parent->SendWindowMessage(new TMessage(type, GetName(), nullptr));
}

bool TSlider::OnMouseDown(TPoint const& point) {
    if (!mThumb) return false;
    TWindowManager* manager = TWindowManager::GetInstance();
    if (OnThumb(point)) {
        mDragging = 1;
        if (manager) manager->AddMouseListener(this);
        return true;
    }
    TRect const& thumb = mThumb->GetRect();
    // With a horizontal thumb from 90 to 110, a press at x = 40 sends kSliderPageUp and one at x =
    // 150 sends kSliderPageDown. The value itself is not touched here.
    bool const before = mHorizontal ? point.x < thumb.left : point.y < thumb.top;
    Notify(before ? TMessage::kSliderPageUp : TMessage::kSliderPageDown);
    return true;
}

bool TSlider::OnMouseMove(TPoint const& point) {
    TWindowManager* manager = TWindowManager::GetInstance();
    ShowThumb(OnThumb(point) || mDragging != 0);
    TRect client;
    GetClientRect(&client);
    if (manager) {
        // During a drag the slider goes on listening outside its own area, so the thumb still
        // follows the pointer there.
        if (client.Contains(point) || mDragging != 0) {
            manager->AddMouseListener(this);
        } else {
            manager->RemoveMouseListener(this);
        }
    }
    if (mDragging == 0) return false;
    // The pointer maps over the whole length, whatever the thumb's size.
    int const length = mHorizontal ? GetWindowWidth() : GetWindowHeight();
    // On a length of 200, a pointer at 50 gives 0.25. Positions beyond either end are clamped by
    // SetValue, and the check avoids dividing by zero.
    if (length > 0) {
        int const along = mHorizontal ? point.x : point.y;
        SetValue(static_cast<float>(along) / static_cast<float>(length), false);
    }
    return true;
}

bool TSlider::OnMouseUp(TPoint const& point) {
    if (mDragging == 0) return false;
    // Cleared before the message below, so a parent that calls IsDragging in response gets false.
    mDragging = 0;
    ShowThumb(OnThumb(point));
    TRect client;
    GetClientRect(&client);
    // A release inside keeps the listener for further hovering; a release outside does the
    // clean-up that OnMouseLeave skipped during the drag.
    if (!client.Contains(point)) {
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
        ShowThumb(false);
    }
    Notify(TMessage::kSliderMouseUp);
    return true;
}

bool TSlider::OnMouseLeave() {
    // While dragging, the listener and the rollover look must survive the pointer leaving;
    // OnMouseUp settles both.
    if (mDragging != 0) return true;
    ShowThumb(false);
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
    return true;
}
