/*
 * Builds rows of fog sprites and moves each with a timed task. The setters store parents, pictures
 * and paths, CreateSolidFog reads them to make the copies, and Process then advances the tasks.
 * The setters must run before CreateSolidFog, since later calls do not reach copies already made.
 */
#include "mainmenu/mm_cyclemanager.h"

#include <utility>

#include "core/base/debug.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "mainmenu/mm_task.h"

namespace {

bool MMCycleSlotValid(int band, int variant) {
    return band >= 1 && band < TMM_CycleManager::kBands && variant >= 1 &&
           variant < TMM_CycleManager::kVariants;
}

}  // namespace

TMM_CycleManager::TMM_CycleManager() = default;

TMM_CycleManager::~TMM_CycleManager() {
    Clear();
}

void TMM_CycleManager::SetParent(boost::shared_ptr<TSprite> parent, int band) {
    if (band < 1 || band >= kBands) return;
    mParents[band] = std::move(parent);
}

void TMM_CycleManager::SetTexture(boost::shared_ptr<TTexture> texture, int band, int variant) {
    if (!MMCycleSlotValid(band, variant)) return;
    mTextures[band][variant] = std::move(texture);
}

void TMM_CycleManager::SetTaskParams(int band, int variant, float duration, TVec2 from, TVec2 to) {
    if (!MMCycleSlotValid(band, variant)) return;
    sTaskParams& params = mTaskParams[band][variant];
    params.mDuration = duration;
    params.mFrom = from;
    params.mTo = to;
}

void TMM_CycleManager::AddTask(boost::shared_ptr<TSprite> const& sprite, float duration, TVec2 from, TVec2 to,
                               float startProgress) {
    std::unique_ptr<TMM_Task> task(new TMM_Task(sprite, duration, from, to));
    task->mProgress = startProgress;
    mTasks.push_back(std::move(task));
}

void TMM_CycleManager::CreateSolidFog(bool band1Visible, bool band2Visible, bool band3Visible) {
    static int const kCopies[kBands] = {0, 12, 8, 16};
    bool const visible[kBands] = {false, band1Visible, band2Visible, band3Visible};
    // The shift and the picture run on across bands: with even counts every band starts with
    // the first picture and the shorter duration.
    float shift = 20.0f;
    int variant = 1;
    for (int band = 1; band < kBands; ++band) {
        int const count = kCopies[band];
        // Twelve copies start at 0, 1/12 and so on up to 11/12; a start at 1 would fall together
        // with the one at 0 when the path loops.
        float const step = 1.0f / static_cast<float>(count);
        for (int i = 1; i <= count; ++i) {
            boost::shared_ptr<TSprite> sprite = TSprite::Create(1, mTextures[band][variant]);
            sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
            sprite->SetVisible(visible[band]);
            if (mParents[band]) {
                mParents[band]->AddChild(sprite);
            } else {
                if (i == 1) WriteDbg("Main menu fog: band %d has no parent; its copies are not shown", band);
                // A task keeps only raw pointers into its sprite, so this list has to keep a copy
                // without a parent alive.
                mUnparentedCopies.push_back(sprite);
            }
            // The sign flips before use: the first copy gets -20 and the second +20, so a stored
            // duration of 100 gives 80 and 120. Variant 1 needs a duration above 20, or its time
            // drops to zero or below.
            shift = -shift;
            sTaskParams const& params = mTaskParams[band][variant];
            AddTask(sprite, params.mDuration + shift, params.mFrom, params.mTo,
                    step * static_cast<float>(i - 1));
            variant = 3 - variant;
        }
    }
}

void TMM_CycleManager::Process(float dt) {
    // The answer is ignored: an ended task stays in the list until Clear.
    for (std::unique_ptr<TMM_Task_base> const& task : mTasks) task->Process(&dt);
}

void TMM_CycleManager::Clear() {
    // Tasks go before the sprites they point into.
    mTasks.clear();
    mUnparentedCopies.clear();
}
