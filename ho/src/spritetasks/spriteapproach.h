// A value moving toward a target at a fixed speed, in one direction decided beforehand: up
// by speed x dt while rising, else down. It has arrived when it equals the target or has
// passed it in its direction; it is not clamped.
#pragma once

class TSpriteApproach {
public:
    // One step of the value; true when it has arrived.
    static bool Step(float* value, float target, float speed, bool rising, float dt) {
        if (rising) {
            *value += speed * dt;
        } else {
            *value -= speed * dt;
        }
        return Arrived(*value, target, rising);
    }
    static bool Arrived(float value, float target, bool rising) {
        return value == target || (rising && value > target) || (!rising && value < target);
    }
};
