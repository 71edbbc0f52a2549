/*
 * Builds and combines the renderer's matrices, and projects world points to pixels. Vectors are
 * columns, so a product applies its right-hand matrix first, and the translation sits in m[12] to
 * m[14]. A new Mat4 is the identity, and most builders write only the elements that differ from
 * it. RenderFrame::Project takes a separate path, working straight from the camera's position and
 * rotation without a matrix.
 */
#include "frontend/Mat4.h"

#include "frontend/RenderFrame.h"

namespace sc {

Mat4 Mat4::Translation(Float3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Scale(Float3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Expects a unit quaternion; another length would mix scaling into the result.
Mat4 Mat4::Rotation(QuatF q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.At(0, 0) = 1 - 2 * (yy + zz);
    r.At(0, 1) = 2 * (xy - wz);
    r.At(0, 2) = 2 * (xz + wy);
    r.At(1, 0) = 2 * (xy + wz);
    r.At(1, 1) = 1 - 2 * (xx + zz);
    r.At(1, 2) = 2 * (yz - wx);
    r.At(2, 0) = 2 * (xz - wy);
    r.At(2, 1) = 2 * (yz + wx);
    r.At(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Mat4 Mat4::TRS(Float3 t, QuatF q, Float3 s) {
    Mat4 r = Rotation(q);
    // Scaling the columns equals multiplying by a scale matrix on the right, so a point is scaled
    // first, then rotated, then moved.
    for (int i = 0; i < 3; ++i) {
        r.m[i] *= s.x;
        r.m[4 + i] *= s.y;
        r.m[8 + i] *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::ViewFrom(Float3 eye, QuatF q) {
    // Inverse of a rotation is its transpose; then undo the translation.
    Mat4 rot = Rotation(q);
    Mat4 v;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) v.At(r, c) = rot.At(c, r);
    // The 3x3 part must be filled before this, because the eye is turned into view axes with it;
    // the negated result sends the eye to the origin.
    Float3 t = v.TransformDir(eye);
    v.m[12] = -t.x;
    v.m[13] = -t.y;
    v.m[14] = -t.z;
    return v;
}

Mat4 Mat4::PerspectiveLH(float fovYDegrees, float aspect, float zNear, float zFar) {
    // Standard GL projection applied after z -> -z, which folds into the third column's sign.
    float f = 1.0f / std::tan(fovYDegrees * 3.14159265358979f / 360.0f);
    Mat4 p;
    // Clears the identity's diagonal, above all m[15], which must be 0 so that w is the view depth
    // alone.
    for (float& e : p.m) e = 0;
    p.At(0, 0) = f / aspect;
    p.At(1, 1) = f;
    // With near 1 and far 3 these two terms are 2 and -3: depth 1 gives (2 - 3) / 1 = -1 and depth
    // 3 gives (6 - 3) / 3 = 1.
    p.At(2, 2) = (zFar + zNear) / (zFar - zNear);
    p.At(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    p.At(3, 2) = 1.0f;
    return p;
}

Mat4 Mat4::OrthoLH(float hw, float hh, float n, float f) {
    Mat4 p;
    p.At(0, 0) = 1.0f / hw;
    p.At(1, 1) = 1.0f / hh;
    // Maps n to -1 and f to 1; w stays 1 from the identity, so depth is linear.
    p.At(2, 2) = 2.0f / (f - n);
    p.At(2, 3) = -(f + n) / (f - n);
    return p;
}

QuatF Mat4::LookRotation(Float3 forward, Float3 up) {
    Float3 z = forward.Normalized();
    // Normalized returns zero for a zero vector, so a missing direction yields the identity
    // rotation.
    if (z.Length() < 0.5f) return {};
    Float3 x = up.Cross(z);
    // When up is parallel to forward their cross product vanishes, so the x axis stands in for up.
    if (x.Length() < 1e-4f) x = Float3{1, 0, 0}.Cross(z);
    x = x.Normalized();
    Float3 y = z.Cross(x);
    // Columns x, y, z form the rotation matrix; convert to a quaternion.
    float m00 = x.x, m11 = y.y, m22 = z.z, tr = m00 + m11 + m22;
    QuatF q;
    // Each branch divides by four times a component known to be large. A half turn about y has
    // trace -1, which would make s zero here; the m11 branch gets s = 4 and y = 1 instead.
    if (tr > 0) {
        float s = std::sqrt(tr + 1) * 2;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, s / 4};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1 + m00 - m11 - m22) * 2;
        q = {s / 4, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1 + m11 - m00 - m22) * 2;
        q = {(y.x + x.y) / s, s / 4, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        float s = std::sqrt(1 + m22 - m00 - m11) * 2;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, s / 4, (x.y - y.x) / s};
    }
    return q;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

// Computes no w and does not divide by it, so it suits affine matrices, not a perspective
// projection.
Float3 Mat4::TransformPoint(Float3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Float3 Mat4::TransformDir(Float3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Mat4 Mat4::NormalMatrix() const {
    float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Mat4 n;
    // A matrix flattened by a near-zero scale has no inverse, so the identity is returned.
    if (std::fabs(det) < 1e-20f) return n;
    float inv = 1.0f / det;
    // Inverse-transpose = cofactor matrix / det.
    n.At(0, 0) = (e * i - f * h) * inv;
    n.At(0, 1) = -(d * i - f * g) * inv;
    n.At(0, 2) = (d * h - e * g) * inv;
    n.At(1, 0) = -(b * i - c * h) * inv;
    n.At(1, 1) = (a * i - c * g) * inv;
    n.At(1, 2) = -(a * h - b * g) * inv;
    n.At(2, 0) = (b * f - c * e) * inv;
    n.At(2, 1) = -(a * f - c * d) * inv;
    n.At(2, 2) = (a * e - b * d) * inv;
    return n;
}

// Depth is measured along the camera's forward axis and is set even when the result is false,
// while px and py are then left alone. True does not mean on screen: points beside the view get
// pixels outside the width and height.
bool RenderFrame::Project(Float3 world, int width, int height, float& px, float& py, float& depth) const {
    Float3 rel = world - camera.position;
    depth = rel.Dot(camera.rotation.Rotate({0, 0, 1}));
    if (depth < camera.nearClip || width <= 0 || height <= 0) return false;
    float tanY = std::tan(camera.fieldOfView * 3.14159265f / 360.0f);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    float x = rel.Dot(camera.rotation.Rotate({1, 0, 0})) / (depth * tanY * aspect);
    float y = rel.Dot(camera.rotation.Rotate({0, 1, 0})) / (depth * tanY);
    px = (x * 0.5f + 0.5f) * static_cast<float>(width);
    // Pixel rows count downwards, so y = 1 at the top edge becomes 0.
    py = (0.5f - y * 0.5f) * static_cast<float>(height);
    return true;
}

}  // namespace sc
