// Geometry and colour value types of the renderer: points and vectors, the 3x3 matrix of
// 2D transforms, the 4x4 matrix of the 3D path, rectangles and colours.
//
// These are the renderer's own copies until the engine's shared geometry types exist: they
// keep the same names, fields and rules (row vectors on the left, translation in the last
// row, rectangles as left, top, right, bottom) so that this header can later be replaced by
// the shared one without touching the code that uses them.
#pragma once

#include <cmath>
#include <cstdint>

namespace rendermath {

struct TVec3;

struct TVec2 {
    float x = 0.0f;
    float y = 0.0f;
    TVec2() = default;
    TVec2(float ax, float ay) : x(ax), y(ay) {}
    TVec2& operator+=(TVec2 const& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
};
inline TVec2 operator+(TVec2 const& a, TVec2 const& b) {
    return TVec2(a.x + b.x, a.y + b.y);
}
inline TVec2 operator-(TVec2 const& a, TVec2 const& b) {
    return TVec2(a.x - b.x, a.y - b.y);
}

struct TVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    TVec3() = default;
    TVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
};

struct TVec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    TVec4() = default;
    TVec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    TVec4(TVec3 const& v, float aw) : x(v.x), y(v.y), z(v.z), w(aw) {}
};

// A 2D transform: row 0 is the image of the x axis, row 1 of the y axis, row 2 the
// translation. Points are row vectors multiplied from the left.
struct TMat3 {
    TVec3 m[3] = {TVec3(1, 0, 0), TVec3(0, 1, 0), TVec3(0, 0, 1)};
    TMat3() = default;
    TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
        : m{TVec3(m00, m01, m02), TVec3(m10, m11, m12), TVec3(m20, m21, m22)} {}
    TVec3& operator[](int row) { return m[row]; }
    TVec3 const& operator[](int row) const { return m[row]; }
    // The linear part scaled uniformly; the translation is kept.
    void Scale(float s) { Scale(s, s); }
    void Scale(float sx, float sy) {
        for (int r = 0; r < 2; ++r) {
            m[r].x *= sx;
            m[r].y *= sy;
        }
    }
};

inline TMat3 operator*(TMat3 const& a, TMat3 const& b) {
    TMat3 out;
    for (int r = 0; r < 3; ++r) {
        TVec3 const& row = a.m[r];
        out.m[r] = TVec3(row.x * b.m[0].x + row.y * b.m[1].x + row.z * b.m[2].x,
                         row.x * b.m[0].y + row.y * b.m[1].y + row.z * b.m[2].y,
                         row.x * b.m[0].z + row.y * b.m[1].z + row.z * b.m[2].z);
    }
    return out;
}

// The point (x, y, 1) transformed; the third result is dropped.
inline TVec2 operator*(TVec2 const& p, TMat3 const& t) {
    return TVec2(p.x * t.m[0].x + p.y * t.m[1].x + t.m[2].x, p.x * t.m[0].y + p.y * t.m[1].y + t.m[2].y);
}

// The 4x4 matrix of the 3D path: row vectors, translation in row 3.
struct TMat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    float const* Data() const { return &m[0][0]; }

    void Scale(float x, float y, float z) {
        for (int r = 0; r < 4; ++r) {
            m[r][0] *= x;
            m[r][1] *= y;
            m[r][2] *= z;
        }
    }
    void RotateAxis(TVec3 const& axis, float a);
    void RotateY(float a) { RotateAxis(TVec3(0, 1, 0), a); }
    // An off-centre left-handed perspective projection, depth 0 at zn and 1 at zf.
    void OffsetPerspective(float zn, float zf, float fov, float aspect, TVec2 const& offset);
};

inline TMat4 operator*(TMat4 const& a, TMat4 const& b) {
    TMat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[r][k] * b.m[k][c];
            out.m[r][c] = sum;
        }
    return out;
}

inline TVec4 operator*(TVec4 const& v, TMat4 const& t) {
    float const in[4] = {v.x, v.y, v.z, v.w};
    float res[4];
    for (int c = 0; c < 4; ++c)
        res[c] = in[0] * t.m[0][c] + in[1] * t.m[1][c] + in[2] * t.m[2][c] + in[3] * t.m[3][c];
    return TVec4(res[0], res[1], res[2], res[3]);
}

inline void TMat4::RotateAxis(TVec3 const& axis, float a) {
    float const s = std::sin(a);
    float const c = std::cos(a);
    float const t = 1.0f - c;
    float const x = axis.x;
    float const y = axis.y;
    float const z = axis.z;
    TMat4 r;
    float const rows[3][3] = {{t * x * x + c, t * x * y + s * z, t * x * z - s * y},
                              {t * x * y - s * z, t * y * y + c, t * y * z + s * x},
                              {t * x * z + s * y, t * y * z - s * x, t * z * z + c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = rows[i][j];
    *this = *this * r;
}

inline void TMat4::OffsetPerspective(float zn, float zf, float fov, float aspect, TVec2 const& offset) {
    auto shear = [](float o) { return std::fabs(o) == 1.0f ? -10000.0f : o / (1.0f - std::fabs(o)); };
    float const f = std::cos(fov / 2.0f) / std::sin(fov / 2.0f);
    TMat4 p;
    p.m[0][0] = f / aspect;
    p.m[1][1] = f;
    p.m[2][0] = shear(offset.x);
    p.m[2][1] = shear(offset.y);
    p.m[2][2] = zf / (zf - zn);
    p.m[2][3] = 1.0f;
    p.m[3][2] = -zn * zf / (zf - zn);
    p.m[3][3] = 0.0f;
    *this = p;
}

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Width = right - left, height = bottom - top; right and bottom edges lie outside.
struct TRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    TRect() = default;
    TRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    void Intersect(TRect const& a, TRect const& b) {
        TRect const out(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                        a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom);
        *this = out;
    }
};

struct TURect {
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t right = 0;
    uint32_t bottom = 0;
    TURect() = default;
    TURect(uint32_t l, uint32_t t, uint32_t r, uint32_t b) : left(l), top(t), right(r), bottom(b) {}
    void Check() {}
};

struct TColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    TColor() = default;
    TColor(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
};

// A packed 0xAARRGGBB colour (bytes blue, green, red, alpha in memory).
struct TColor32 {
    uint32_t argb = 0;
    TColor32() = default;
    explicit TColor32(uint32_t v) : argb(v) {}
    TColor32(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
        : argb((uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b) {}
    unsigned char Alpha() const { return static_cast<unsigned char>(argb >> 24); }
    unsigned char Red() const { return static_cast<unsigned char>(argb >> 16); }
    unsigned char Green() const { return static_cast<unsigned char>(argb >> 8); }
    unsigned char Blue() const { return static_cast<unsigned char>(argb); }
    void SetAlpha(unsigned char a) { argb = (argb & 0x00FFFFFFu) | (uint32_t(a) << 24); }
};

}  // namespace rendermath

using rendermath::TColor;
using rendermath::TColor32;
using rendermath::TMat3;
using rendermath::TMat4;
using rendermath::TPoint;
using rendermath::TRect;
using rendermath::TURect;
using rendermath::TVec2;
using rendermath::TVec3;
using rendermath::TVec4;
