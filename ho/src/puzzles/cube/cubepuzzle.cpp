#include "puzzles/cube/cubepuzzle.h"

#include <algorithm>
#include <cstdlib>

#include "base/supercommanderscript.h"
#include "core/math/vec3.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzlehelp.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzleregistry.h"
#include "ui/puzzle_button.h"

namespace {

boost::shared_ptr<TTexture> CubePicture(str const& name) {
    return TPuzzleArt::Picture("Cube", name);
}

int CubeSpriteX(TSprite const& sprite) {
    return static_cast<int>(sprite.mDrawSpec.mMatrix[2].x);
}
int CubeSpriteY(TSprite const& sprite) {
    return static_cast<int>(sprite.mDrawSpec.mMatrix[2].y);
}

}  // namespace

bool estporti(TCubePuzzle::figure* a, TCubePuzzle::figure* b) {
    for (int port : a->ports)
        if (std::find(b->ports.begin(), b->ports.end(), port) != b->ports.end()) return true;
    return false;
}

// Below the message board that tells what to do, which would cover the close button.
TCubePuzzle::TCubePuzzle() : TPuzzleWindow("Cube", TPoint(176, 86), TPoint(1024, 768), TVec2(0.0f, 0.0f)) {
    SuperCommanderScript::Send("Overlay_Message(\"Final Puzzle Text Here.\",3000,true);coroutine.yield();",
                               "");

    mBackground = TPuzzleArt::Corner(0, CubePicture("cube_bg"), 0.0f, 0.0f);
    boost::shared_ptr<TTexture> close = CubePicture("zoom_close_button");
    float const right = mBackground->mTexture ? static_cast<float>(mBackground->mTexture->GetWidth()) : 0.0f;
    float const closeWidth = close ? static_cast<float>(close->GetWidth()) : 0.0f;
    mCloseButton = TPuzzleArt::Corner(0, close, right - closeWidth, 0.0f);
    UseZoom(TVec2(287.0f, 669.0f));
    Root()->AddChild(mBackground);
    Root()->AddChild(mCloseButton);
    createallfigs();
    for (figure const& f : mFigures) Root()->AddChild(f.sprite);

    int const bottom =
        mBackground->mTexture ? static_cast<int>(mBackground->mTexture->GetHeight()) : 768 - 86;
    boost::shared_ptr<TTexture> helpUp = CubePicture("b_help_0");
    int const helpHeight = helpUp ? static_cast<int>(helpUp->GetHeight()) : 0;
    mHelpButton =
        std::make_unique<TPuzzle_Button>(TPoint(kHelpButtonInset, bottom - kHelpButtonInset - helpHeight),
                                         "b_help_0", "b_help_1", TPuzzle_Button::kNoText);
    boost::shared_ptr<TSprite> root = Root();
    mHelpButton->AddToSpriteHolder(&root);
    // Above the pieces.
    mHelp = std::make_unique<TPuzzleHelp>("cube.help", TVec2(kHelpX, kHelpY), 1);
    Root()->AddChild(mHelp->GetSprite());
}

TCubePuzzle::~TCubePuzzle() {
    boost::shared_ptr<TSprite> root = Root();
    mHelpButton->RemoveFromSpriteHolder(&root);
    mHeld = nullptr;
    mFigures.clear();
}

void TCubePuzzle::createallfigs() {
    // The seams around each piece of the finished 4 x 4 picture, piece 1 top left.
    static int const ports[kFigures][4] = {{1, 2},      {1, 3, 4},        {4, 5, 6},        {6, 7},  //
                                           {2, 8, 9},   {3, 8, 10, 11},   {5, 11, 12, 13},  {7, 13, 14},
                                           {9, 15, 16}, {10, 16, 17, 18}, {12, 18, 19, 20}, {14, 20, 21},
                                           {15, 22},    {17, 22, 23},     {19, 23, 24},     {21, 24}};
    static int const counts[kFigures] = {2, 3, 3, 2, 3, 4, 4, 3, 3, 4, 4, 3, 2, 3, 3, 2};
    mHeld = nullptr;
    mFigures.clear();
    for (int i = 0; i < kFigures; ++i)
        CreateFig(i + 1, str::getFormatted("fig%d", i + 1), counts[i], ports[i]);
}

void TCubePuzzle::CreateFig(int id, str name, int portCount, int const* ports) {
    TPlatform* platform = TPlatform::GetInstance();
    uint32_t const y = (platform ? platform->Rand() : 0u) % 100u;
    uint32_t const x = (platform ? platform->Rand() : 0u) % 500u;
    figure f;
    f.id = id;
    f.sprite = TPuzzleArt::Corner(0, CubePicture(name), static_cast<float>(x), static_cast<float>(y));
    f.ports.assign(ports, ports + portCount);
    mFigures.push_back(f);
}

TCubePuzzle::figure* TCubePuzzle::gethit(TPoint const& point) {
    // The list runs in drawing order: the last hit is the piece the player sees there.
    for (auto f = mFigures.rbegin(); f != mFigures.rend(); ++f)
        if (f->sprite->HitTest(point, TDrawSpec(), 10, -1)) return &*f;
    return nullptr;
}

void TCubePuzzle::raise(figure* held) {
    auto const place =
        std::find_if(mFigures.begin(), mFigures.end(), [held](figure const& f) { return &f == held; });
    if (place == mFigures.end()) return;
    // Splicing keeps every pointer into the list valid.
    mFigures.splice(mFigures.end(), mFigures, place);
    // Over the other pieces but still under what lies above them all (help button and picture).
    TSprite::TChildList& children = Root()->mChildren;
    auto const sprite = std::find(children.begin(), children.end(), held->sprite);
    if (sprite == children.end()) return;
    children.erase(sprite);
    auto above = children.end();
    for (auto c = children.begin(); c != children.end(); ++c) {
        bool const piece =
            std::any_of(mFigures.begin(), mFigures.end(), [&c](figure const& f) { return f.sprite == *c; });
        if (piece) above = c + 1;
    }
    if (above == children.end()) {
        // No other piece lies on the table: the held one goes back just over the close button.
        above = std::find(children.begin(), children.end(), mCloseButton);
        above = above == children.end() ? children.end() : above + 1;
    }
    children.insert(above, held->sprite);
}

void TCubePuzzle::eatit(figure* eater, figure* eaten) {
    std::vector<int> ports = eaten->ports;
    ports.insert(ports.end(), eater->ports.begin(), eater->ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    eater->ports = ports;
    eaten->sprite->mDrawSpec.mMatrix[2] = TVec3(0.0f, 0.0f, 1.0f);
    eater->sprite->AddChild(eaten->sprite);
    if (mHeld == eaten) mHeld = nullptr;
    int const eatenId = eaten->id;
    mFigures.remove_if([eatenId](figure const& f) { return f.id == eatenId; });
}

void TCubePuzzle::fallit(figure* dropped) {
    for (;;) {
        dropped->sprite->mDrawSpec.mAlpha = 1.0f;
        if (mFigures.size() < 2) return;
        int const x = CubeSpriteX(*dropped->sprite);
        int const y = CubeSpriteY(*dropped->sprite);
        figure* fitting = nullptr;
        for (figure& other : mFigures) {
            if (other == *dropped || !estporti(dropped, &other)) continue;
            if (std::abs(CubeSpriteX(*other.sprite) - x) > kJoinDistance) continue;
            if (std::abs(CubeSpriteY(*other.sprite) - y) > kJoinDistance) continue;
            fitting = &other;
            break;
        }
        if (!fitting) return;
        eatit(dropped, fitting);
    }
}

TRect TCubePuzzle::GetCloseButtonRect() const {
    if (boost::shared_ptr<TTexture> const& picture = mCloseButton->mTexture) {
        int const x = CubeSpriteX(*mCloseButton);
        int const y = static_cast<int>(mCloseButton->mDrawSpec.mMatrix[2].y);
        return TRect(x, y, x + static_cast<int>(picture->GetWidth()),
                     y + static_cast<int>(picture->GetHeight()));
    }
    int const right =
        mBackground->mTexture ? static_cast<int>(mBackground->mTexture->GetWidth()) : kVisibleWidth;
    return TRect(right - kFallbackCloseSize, 0, right, kFallbackCloseSize);
}

bool TCubePuzzle::OnCloseButton(TPoint const& point) const {
    if (mCloseButton->mTexture) return mCloseButton->HitTest(point, mBackground->mDrawSpec, 10, -1);
    // Without its picture the button still answers on a square of its size in the table's
    // top-right corner (the window's visible edge when the table has no picture either), so
    // that the player is never shut in.
    return GetCloseButtonRect().Contains(point);
}

bool TCubePuzzle::OnTaskAnimate() {
    float const seconds = TickClock();
    // The help picture fades whatever the zoom does.
    mHelp->Update(seconds);
    if (!StepZoom(seconds)) Play(seconds);
    return true;
}

void TCubePuzzle::ReportResults() {
    if (IsSolved()) ReportState("Cube_puzzle_solved", "yes");
}

void TCubePuzzle::DrawPuzzle() {
    TBegin2d scope;
    mHelpButton->Draw();
    Root()->Draw(TDrawSpec(), -1);
}

bool TCubePuzzle::OnMouseDown(TPoint const& point) {
    // The pointer may not have moved over the window before the press (or a tutorial board
    // over it took the moves), so the press also sets where a drag starts from: the piece
    // follows the pointer instead of jumping by the distance to the last move seen.
    mLastX = point.x;
    mLastY = point.y;
    if (mHelpButton->OnMouseDown(point)) {
        mHelp->Pressed();
        return true;
    }
    // A press while the help picture shows only hides it.
    if (!mHelp->IsHidden()) {
        mHelp->Off();
        return true;
    }
    if (!Zoom()->IsClosing() && OnCloseButton(point)) {
        StartClosing();
        return true;
    }
    if (mHeld) {
        fallit(mHeld);
        mHeld = nullptr;
    }
    if (!mDragging) {
        mHeld = gethit(point);
        mDragging = mHeld != nullptr;
        if (mHeld) raise(mHeld);
    } else {
        // A press without the release before it: the drag ends, nothing is picked up.
        mDragging = false;
    }
    return true;
}

bool TCubePuzzle::OnMouseUp(TPoint const& point) {
    mHelpButton->OnMouseUp(point);
    if (mHeld) fallit(mHeld);
    mDragging = false;
    mHeld = nullptr;
    if (mFigures.size() == 1 && !IsSolved()) {
        PlayStates()->Solve();
        StartClosing();
    }
    return true;
}

bool TCubePuzzle::OnMouseMove(TPoint const& point) {
    mHelpButton->OnMouseMove(point);
    if (mDragging && mHeld) {
        TVec3& place = mHeld->sprite->mDrawSpec.mMatrix[2];
        place.x += static_cast<float>(point.x - mLastX);
        place.y += static_cast<float>(point.y - mLastY);
        mHeld->sprite->mDrawSpec.mAlpha = 0.5f;
    }
    mLastX = point.x;
    mLastY = point.y;
    return false;
}

TCubePuzzle::figure const* TCubePuzzle::GetFigure(int id) const {
    for (figure const& f : mFigures)
        if (f.id == id) return &f;
    return nullptr;
}

TPoint TCubePuzzle::GetFigurePosition(int id) const {
    for (figure const& f : mFigures) {
        if (f.id == id) return TPoint(CubeSpriteX(*f.sprite), CubeSpriteY(*f.sprite));
    }
    return TPoint(0, 0);
}

void TCubePuzzle::SetFigurePosition(int id, float x, float y) {
    for (figure& f : mFigures)
        if (f.id == id) f.sprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
}

void TCubePuzzle::Register(TPuzzleRegistry& registry) {
    registry.Add("Cube", nullptr, {[](TPuzzleInputs const&) -> TWindow* { return new TCubePuzzle(); }});
}
