// Advances the particle sprites registered with it in fixed 12 ms steps, at most four per
// call: a long frame never makes an effect jump by more than 48 ms, and the rest of the time
// is dropped. It holds its sprites weakly. Without the keep-alive flag it ends once it has no
// sprites left.
#pragma once

#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <vector>

#include "core/window/animtask.h"

class TFxSprite;

class TFxSpriteAnimTask : public TAnimTask {
public:
    static constexpr int kStepMs = 12;
    static constexpr unsigned kMaxSteps = 4;

    explicit TFxSpriteAnimTask(bool keepAlive);
    ~TFxSpriteAnimTask() override;

    bool Animate() override;
    void Add(boost::shared_ptr<TFxSprite> const& sprite);
    size_t GetSpriteCount() const { return mSprites.size(); }

private:
    std::vector<boost::weak_ptr<TFxSprite>> mSprites;
    uint32_t mLastTime;
    bool mKeepAlive;
};
