/*
 * Keeps one record for each rendered text and renders them again when its refresh task, registered
 * with the platform, calls for it. The task is given this object as its listener, so the
 * destructor has to take it back before the object goes.
 */
#include "effects/fx_screen_refresher.h"

#include <algorithm>

#include "base/texturerefreshtask.h"
#include "core/platform/platform.h"
#include "effects/fx_screen_text_container.h"

// Without a platform the task is registered nowhere, and mRefreshAdopted stays false so that the
// destructor knows it still owns the task.
TFX_Screen_Refresher::TFX_Screen_Refresher() : mRefreshTask(new TTextureRefreshTask(this)) {
    if (TPlatform* platform = TPlatform::GetInstance()) {
        platform->AdoptTextureRefreshListener(mRefreshTask);
        mRefreshAdopted = true;
    }
}

TFX_Screen_Refresher::~TFX_Screen_Refresher() {
    TPlatform* platform = TPlatform::GetInstance();
    // Once adopted the task belongs to the platform's list until taken back; a platform that is
    // already gone took its list, and the task, with it.
    if (!mRefreshAdopted || (platform && platform->OrphanTextureRefreshListener(mRefreshTask)))
        delete mRefreshTask;
    mRefreshTask = nullptr;
}

void TFX_Screen_Refresher::AddTextSprite(str name, str text, str font, int flags, int size, TRect rect,
                                         TColor colour, boost::shared_ptr<TSprite> sprite) {
    // The container takes the colour before the rectangle, the reverse of this method's own order.
    mTexts.push_back(
        std::make_unique<TFX_Screen_text_container>(name, text, font, flags, size, colour, rect, sprite));
}

bool TFX_Screen_Refresher::RemoveTextSprite(str name) {
    size_t const before = mTexts.size();
    // remove_if shifts the kept records forward in their old order and erase cuts off the tail, so
    // several records of one name go in a single call.
    mTexts.erase(std::remove_if(mTexts.begin(), mTexts.end(),
                                [&name](std::unique_ptr<TFX_Screen_text_container> const& text) {
                                    return text->mName == name;
                                }),
                 mTexts.end());
    return mTexts.size() != before;
}

void TFX_Screen_Refresher::RefreshTextures() {
    for (auto const& text : mTexts) text->Refresh();
}
