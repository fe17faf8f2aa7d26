// A 2D float vector: positions, sizes and offsets of the 2D path.
#pragma once

class TVec3;

class TVec2 {
public:
    TVec2() : x(0.0f), y(0.0f) {}
    TVec2(float ax, float ay) : x(ax), y(ay) {}
    TVec2(TVec2 const&) = default;
    TVec2& operator=(TVec2 const&) = default;
    // The x and y of a 3D vector (z dropped).
    TVec2(TVec3 const& v);

    TVec2& operator+=(TVec2 const& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    TVec2 operator-() const { return TVec2(-x, -y); }

    float Length() const;
    // Scales the vector to length 1; a zero vector stays zero.
    void Normalize();

    float x;
    float y;
};

inline TVec2 operator+(TVec2 const& a, TVec2 const& b) {
    return TVec2(a.x + b.x, a.y + b.y);
}
inline TVec2 operator-(TVec2 const& a, TVec2 const& b) {
    return TVec2(a.x - b.x, a.y - b.y);
}
inline TVec2 operator*(TVec2 const& v, float s) {
    return TVec2(v.x * s, v.y * s);
}
// No test for 0: the caller keeps the divisor non-zero.
inline TVec2 operator/(TVec2 const& v, float s) {
    return TVec2(v.x / s, v.y / s);
}
