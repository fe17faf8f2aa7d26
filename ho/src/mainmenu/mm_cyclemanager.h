// The main menu's drifting fog: three bands, each a row of copies of two fog pictures that
// cross the landscape from left to right forever at slightly different speeds. Owns the
// copies' tasks; the copies themselves hang in the scene under each band's parent (a band
// without a parent keeps its copies here, since their tasks move them all the same).
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

#include "core/math/vec2.h"
#include "mainmenu/mm_task_base.h"

class TSprite;
class TTexture;

class TMM_CycleManager {
public:
    struct sTaskParams {
        sTaskParams() = default;
        sTaskParams(sTaskParams const&) = default;
        sTaskParams& operator=(sTaskParams const&) = default;
        float mDuration = 0.0f;
        TVec2 mFrom;
        TVec2 mTo;
    };

    static int const kBands = 4;     // bands 1 to 3; 0 unused
    static int const kVariants = 3;  // variants 1 and 2; 0 unused

    TMM_CycleManager();
    ~TMM_CycleManager();
    TMM_CycleManager(TMM_CycleManager const&) = delete;
    TMM_CycleManager& operator=(TMM_CycleManager const&) = delete;

    void SetParent(boost::shared_ptr<TSprite> parent, int band);
    void SetTexture(boost::shared_ptr<TTexture> texture, int band, int variant);
    void SetTaskParams(int band, int variant, float duration, TVec2 from, TVec2 to);
    void AddTask(boost::shared_ptr<TSprite> const& sprite, float duration, TVec2 from, TVec2 to,
                 float startProgress);
    // Fills the three bands (12, 8 and 16 copies) spread evenly along their paths; the
    // copies alternate pictures and run 20 s shorter and longer than the band's duration.
    void CreateSolidFog(bool band1Visible, bool band2Visible, bool band3Visible);
    void Process(float dt);
    void Clear();

    std::vector<std::unique_ptr<TMM_Task_base>> const& Tasks() const { return mTasks; }

private:
    std::vector<std::unique_ptr<TMM_Task_base>> mTasks;
    boost::shared_ptr<TSprite> mParents[kBands];
    boost::shared_ptr<TTexture> mTextures[kBands][kVariants];
    sTaskParams mTaskParams[kBands][kVariants];
    std::vector<boost::shared_ptr<TSprite>> mUnparentedCopies;
};
