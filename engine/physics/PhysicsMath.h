#pragma once
// Our vectors and rotations to Bullet's and back. Same numbers on both sides: Bullet does not care
// about handedness, only the pictures differ.

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace sc {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q).normalized(), ToBt(p)); }

}  // namespace sc
