/*
 * Loads queued resource groups one file per animation tick, so the screen can be redrawn between
 * files, and closes itself when the queue is through. Callers queue the groups and then call
 * Start, which counts the files and sets the position in the front group; each tick then runs
 * LoadStep until it reports the end. mGroupDone, mLoading and mFinished carry the state from one
 * tick to the next, and in mode 0 Draw turns the counts into the bar's width.
 */
#include "frontend/loadingscreen.h"

#include "base/gamehostinterface.h"
#include "base/resgroup.h"
#include "core/asset/assetmap.h"
#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"

TLoadingScreen::TLoadingScreen(int mode) : mMode(mode) {
    SetName("Loading Screen");
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
    mIndicator = TSprite::Create(0);
    mBackground = TSprite::Create(0);
    // The sprites keep their pictures alive once this map is gone.
    TAssetMap pictures;
    pictures.mAutoLoad = true;
    if (mode == 0) {
        mIndicator->SetTexture(pictures.GetTexture("images/loading/loading_ind"));
        mBackground->SetTexture(pictures.GetTexture("images/loading/loading_bg"));
        // The picture's middle on the screen's middle.
        mBackground->mDrawSpec = TDrawSpec(TVec2(512, 384), 1.0f, 1.0f, 0);
        // Drawn from its top-left corner, only as far as the source rectangle's right edge,
        // which Draw moves as the load goes on.
        mIndicator->mDrawSpec = TDrawSpec(TVec2(325, 536), 1.0f, 1.0f, 0);
        mIndicator->mDrawSpec.mCenter = TVec2(0, 0);
        unsigned int const height = mIndicator->mTexture ? mIndicator->mTexture->GetHeight() : 0;
        mIndicator->mDrawSpec.mSourceRect = TURect(0, 0, 0, height);
        mIndicator->mDrawSpec.mFlags = TDrawSpec::kUseSourceRect | TDrawSpec::kUseCenter;
    } else if (mode == 1) {
        mBackground->SetTexture(pictures.GetTexture("images/bgs/blackbg"));
        mIndicator->SetTexture(pictures.GetTexture("images/bgs/graphics/main_menu_new/intro1/red_spot"));
        mBackground->mDrawSpec = TDrawSpec(TVec2(512, 384), 1.0f, 1.0f, 0);
        mIndicator->mDrawSpec = TDrawSpec(TVec2(806, 527), 1.0f, 1.0f, 0);
        mIndicator->mDrawSpec.mMatrix[0][0] = 0.56f;
        mIndicator->mDrawSpec.mMatrix[1][1] = 0.63f;
        mIndicator->mDrawSpec.mCenter = TVec2(0, 0);
        mIndicator->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    }
}

TLoadingScreen::~TLoadingScreen() = default;

void TLoadingScreen::Init(TWindowStyle&) {}

void TLoadingScreen::AddResGroup(ResGroup* group) {
    if (!group) {
        WriteDbg("Loading screen: a resource group that does not exist was asked for; it is left out");
        return;
    }
    // Kept as a plain pointer, so the group has to outlive the load. Groups belong in the queue
    // before Start, which takes the total once.
    mQueue.push_back(group);
}

int TLoadingScreen::CountOboima() const {
    int count = 0;
    for (ResGroup const* group : mQueue) count += static_cast<int>(group->mResources.size());
    return count == 0 ? 1 : count;
}

void TLoadingScreen::Start() {
    mLoadedCount = 0;
    mTotalCount = CountOboima();
    mGroupDone = false;
    // Tested because an empty queue has no front group to take a position from.
    if (mQueue.empty()) {
        // Nothing to load: the first step closes the screen and the waiting element starts.
        mLoading = false;
        mFinished = true;
    } else {
        mLoading = true;
        mPosition = mQueue.front()->mResources.begin();
    }
    StartWindowAnimation(kStepMs, true, true, false);
}

void TLoadingScreen::NextGroup() {
    // Needs a second group in the queue, since front() is read right after the pop; LoadStep makes
    // sure of that.
    mQueue.pop_front();
    mPosition = mQueue.front()->mResources.begin();
    mGroupDone = false;
}

// With groups of 3 and 2 unloaded files, steps 1 to 3 load the first group, step 4 drops it and
// loads one file of the second, step 5 loads the last, and step 6 finds nothing left and returns
// true.
bool TLoadingScreen::LoadStep() {
    if (mGroupDone) {
        if (mQueue.size() == 1) {
            mLoading = false;
            mFinished = true;
            return true;
        }
        NextGroup();
    }
    ResGroup* group = mQueue.front();
    // A loaded group counts at once; so does one without resources.
    if (group->mLoaded || group->mResources.empty()) {
        // A group queued twice counts twice in the total; its second turn adds its whole size here
        // in one step, so the bar still fills.
        mLoadedCount += static_cast<int>(group->mResources.size());
        group->mLoaded = true;
        mGroupDone = true;
        return false;
    }
    // A file that cannot be loaded is logged by the asset map and counted all the same.
    group->mAssets.AddAsset(mPosition->second, boost::shared_ptr<TAsset>(), false);
    ++mLoadedCount;
    ++mPosition;
    if (mPosition == group->mResources.end()) {
        group->mLoaded = true;
        mGroupDone = true;
    }
    return false;
}

bool TLoadingScreen::OnTaskAnimate() {
    TWindowManager::InvalidateCurrentScreen();
    // The step that ends the load returns here and the close waits for the next tick, which leaves
    // room to draw the full bar.
    if (mLoading && LoadStep()) return true;
    if (mFinished) {
        mFinished = false;
        Close();
        return false;
    }
    return true;
}

void TLoadingScreen::Close() {
    TWindowManager* windows = TWindowManager::GetInstance();
    if (TModalWindow* level = TWindow::GetCast<TModalWindow>(GetParent())) {
        if (windows) windows->PopModal(level->GetIdText());
    }
    // No member is used after the pop, so the notice does not depend on the screen still existing.
    // It goes out without a modal parent too.
    if (TGameHostInterface* host = TGameHostInterface::Find()) host->NotifyLoadFinished();
}

unsigned int TLoadingScreen::GetBarWidth() const {
    if (!mIndicator->mTexture) return 0;
    uint32_t const width = mIndicator->mTexture->GetWidth();
    uint32_t const total = mTotalCount > 0 ? static_cast<uint32_t>(mTotalCount) : 1u;
    uint32_t const loaded = mLoadedCount > 0 ? static_cast<uint32_t>(mLoadedCount) : 0u;
    // Multiplied before dividing, as loaded / total in whole numbers would stay 0 until the end: a
    // picture 374 wide with 5 of 20 files loaded gives 1870 / 20 = 93.
    uint32_t const bar = width * loaded / total;
    return bar < width ? bar : width;
}

void TLoadingScreen::Draw() {
    TBegin2d block;
    TDrawSpec const neutral(TVec2(0, 0), 1.0f, 1.0f, 0);
    mBackground->Draw(neutral, -1);
    if (mMode == 0) {
        // Without the bar picture there is no bar.
        if (!mIndicator->mTexture) {
            block.Done();
            return;
        }
        mIndicator->mDrawSpec.mSourceRect.right = GetBarWidth();
    }
    mIndicator->Draw(neutral, -1);
    block.Done();
}
