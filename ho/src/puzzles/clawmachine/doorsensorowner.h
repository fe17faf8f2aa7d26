// What the chute's door sensor asks of the puzzle it belongs to: to close once the winning
// prize is delivered.
#pragma once

class TDoorSensorOwner {
public:
    virtual ~TDoorSensorOwner() = default;
    virtual void StartClosing() = 0;
};
