// A float colour, each channel 0 to 1.
#pragma once

class TColor {
public:
    TColor() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    TColor(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}

    // Each 0 to 255 channel divided by 255.
    void Init(unsigned int red, unsigned int green, unsigned int blue, unsigned int alpha);

    float r;
    float g;
    float b;
    float a;
};
