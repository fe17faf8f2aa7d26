// A room's saved-info record: the achievements the room XML declares, in its order. The room
// XML reader makes it and the room deletes it.
#pragma once

#include <list>
#include <memory>

#include "scene/si_achievement.h"

class TSavedInfo {
public:
    // Takes the achievement over.
    void AddAchievement(TSI_Achievement* achievement) { mAchievements.emplace_back(achievement); }

    std::list<std::unique_ptr<TSI_Achievement>> mAchievements;
};
