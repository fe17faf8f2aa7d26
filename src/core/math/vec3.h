// A 3D float vector: points and directions of the 3D path, rows of the 2D matrix.
#pragma once

class TVec2;
class TVec4;

class TVec3 {
public:
    TVec3() : x(0.0f), y(0.0f), z(0.0f) {}
    TVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    TVec3(TVec3 const&) = default;
    TVec3& operator=(TVec3 const&) = default;
    TVec3(TVec2 const& v, float az);
    // The x, y and z of a 4D vector (w dropped).
    TVec3(TVec4 const& v);

    TVec3& operator+=(TVec3 const& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    TVec3 operator-() const { return TVec3(-x, -y, -z); }

    // Components by index 0 to 2 (matrix loops).
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float Length() const;
    // Scales the vector to length 1; a zero vector stays zero.
    void Normalize();

    float x;
    float y;
    float z;
};

inline TVec3 operator+(TVec3 const& a, TVec3 const& b) {
    return TVec3(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline TVec3 operator-(TVec3 const& a, TVec3 const& b) {
    return TVec3(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline TVec3 operator*(TVec3 const& v, float s) {
    return TVec3(v.x * s, v.y * s, v.z * s);
}
inline float DotProduct(TVec3 const& a, TVec3 const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
