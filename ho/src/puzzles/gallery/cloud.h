// A cloud of the shooting gallery: it only blocks shots. Every hit plays "tir_cloud" and
// counts (it never falls), so a cloud in front of a duck takes the shot; it is never alive and
// never mirrored, and a rising cloud never stops.
#pragma once

#include "puzzles/gallery/poletarget.h"

class TCloud : public TPoleTarget {
public:
    TCloud();

    void Update(float seconds) override;
    bool HitTest(TPoint const& point) override;
    bool IsAlive() override { return false; }
};
