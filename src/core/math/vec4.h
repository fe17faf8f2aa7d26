// A 4D float vector: a row of the 4x4 matrix, homogeneous points, four-float particle values.
#pragma once

class TVec3;

class TVec4 {
public:
    TVec4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    TVec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    TVec4(TVec4 const&) = default;
    TVec4& operator=(TVec4 const&) = default;
    TVec4(TVec3 const& v, float aw);

    TVec4& operator+=(TVec4 const& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    TVec4 operator-() const { return TVec4(-x, -y, -z, -w); }

    // Components by index 0 to 3 (matrix loops).
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    // Over all four components.
    float Length() const;
    // Scales the vector to length 1; a zero vector stays zero.
    void Normalize();

    float x;
    float y;
    float z;
    float w;
};

inline TVec4 operator+(TVec4 const& a, TVec4 const& b) {
    return TVec4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline TVec4 operator-(TVec4 const& a, TVec4 const& b) {
    return TVec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline TVec4 operator*(TVec4 const& v, float s) {
    return TVec4(v.x * s, v.y * s, v.z * s, v.w * s);
}
