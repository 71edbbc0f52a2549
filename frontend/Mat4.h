#pragma once
// Small float math for the renderer: 3-vectors, 4x4 column-major matrices (GL layout).
// Everything here works in the game's left-handed world (y up, z forward, x right);
// only Mat4::PerspectiveLH turns it into GL clip space, by flipping z.

#include <cmath>

namespace sc {

struct Float3 {
    float x = 0, y = 0, z = 0;
    Float3() = default;
    constexpr Float3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Float3 operator+(Float3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Float3 operator-(Float3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Float3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Float3 operator-() const { return {-x, -y, -z}; }
    float Dot(Float3 o) const { return x * o.x + y * o.y + z * o.z; }
    Float3 Cross(Float3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float Length() const { return std::sqrt(Dot(*this)); }
    Float3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this * (1.0f / l) : Float3{0, 0, 0};
    }
};

struct Float4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Float2 {
    float x = 0, y = 0;
};

// Unit quaternion in the world's convention (same as the engine's).
struct QuatF {
    float x = 0, y = 0, z = 0, w = 1;
    Float3 Rotate(Float3 v) const {
        Float3 u{x, y, z};
        Float3 t = u.Cross(v) * 2.0f;
        return v + t * w + u.Cross(t);
    }
    QuatF operator*(const QuatF& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    static QuatF AxisAngle(Float3 axis, float degrees) {
        Float3 a = axis.Normalized();
        float h = degrees * 3.14159265358979f / 360.0f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Euler angles in degrees, applied z first, then x, then y (the world's convention).
    static QuatF Euler(float x, float y, float z) {
        return AxisAngle({0, 1, 0}, y) * AxisAngle({1, 0, 0}, x) * AxisAngle({0, 0, 1}, z);
    }
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Float3 t);
    static Mat4 Scale(Float3 s);
    static Mat4 Rotation(QuatF q);
    static Mat4 TRS(Float3 t, QuatF r, Float3 s);
    // View matrix of a camera placed by a rigid transform (inverse of its TRS without scale).
    static Mat4 ViewFrom(Float3 eye, QuatF rot);
    // Left-handed view space (camera looks along +z) to GL clip space; the z flip lives here.
    static Mat4 PerspectiveLH(float fovYDegrees, float aspect, float zNear, float zFar);
    // Left-handed view space box to GL clip space (for the sun's shadow map).
    static Mat4 OrthoLH(float halfWidth, float halfHeight, float zNear, float zFar);
    // Rotation whose +z looks along 'forward' with +y as close to 'up' as it can be.
    static QuatF LookRotation(Float3 forward, Float3 up);

    Mat4 operator*(const Mat4& o) const;
    Float3 TransformPoint(Float3 p) const;
    Float3 TransformDir(Float3 d) const;
    Float3 Column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}; }
    // Inverse-transpose of the upper 3x3, padded to 4x4, for normals.
    Mat4 NormalMatrix() const;
};

}  // namespace sc
