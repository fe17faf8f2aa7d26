// Free functions for 2D angles and easing curves, shared by the game: the room's swing turns
// points into angles and back, menu and cut-scene animations use the curves and the phase.
// Angles are in radians from +x toward +y, normalised to [0, 2*pi).
#pragma once

#include "core/math/vec2.h"

// The float nearest pi and its multiples, as the game uses them.
constexpr float kVecPi = 3.14159274f;
constexpr float kVecHalfPi = 1.57079637f;
constexpr float kVecThreeHalfPi = 4.71238899f;
constexpr float kVecTwoPi = 6.28318548f;

// The vector's quadrant: 1 for x > 0, y >= 0; 2 for x <= 0, y > 0; 3 for x < 0, y <= 0;
// 4 for x >= 0, y < 0; 0 when its length is exactly 0.
int GetVec2Quarter4(TVec2 v);
// The angle of v in [0, 2*pi); 0 for the zero vector.
float GetVecAngle(TVec2 v);
// The angle brought into [0, 2*pi) by whole turns; NaN stays NaN, an infinity gives NaN.
float SimplingAngle(float a);
// The quadrant (1..4) of the normalised angle; 0 when it has none (NaN).
int GetAngleQuarter4(float a);
// The vector of that length at angle a, the signs taken from the normalised angle's quadrant.
TVec2 CreateVectorByAngle(float a, float length);
// Easing curve `mode` at *t: -2 sqrt, -3 smoothstep, -5 quintic step, 2 square, 61 quarter sine;
// any other mode is linear.
float Interp(float const* t, int mode);
// The fraction of a / b counted in thousandths (the phase of time a within period b), written
// through f when f is not null. A period under a thousandth writes 0.
void Div_f(float a, float b, float* f);
