/*
 * Builds quaternions from axis-angle or Euler degrees, rotates vectors by them and recovers the
 * Euler degrees. euler() multiplies three axisAngle() results, and eulerAngles() undoes that exact
 * order, so the two must change together. A zero-length axis or quaternion gives the identity
 * rotation.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <numbers>

namespace engine {
namespace {
constexpr float kDEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;
constexpr float kRAD_TO_DEG = 180.0f / std::numbers::pi_v<float>;

float wrapDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0)
        r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which must become 0 to stay
    // below the upper bound.
    if (r >= 360.0f)
        r -= 360.0f;
    return r;
}
}  // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    float len = axis.length();
    if (len == 0)
        return {};
    float half = degrees * kDEG_TO_RAD * 0.5f;
    // Dividing by the length here lets callers pass an axis that is not normalized.
    float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    return axisAngle({0, 1, 0}, yDeg) * axisAngle({1, 0, 0}, xDeg) * axisAngle({0, 0, 1}, zDeg);
}

Quat Quat::normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len == 0)
        return {};
    return {x / len, y / len, z / len, w / len};
}

Vec3 Quat::rotate(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): R = Ry * Rx * Rz.
    Quat q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // With x near 90 or 270 degrees, y and z turn about the same line, so the whole turn goes
        // into y and z is set to 0.
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    }
    return {wrapDegrees(ex * kRAD_TO_DEG), wrapDegrees(ey * kRAD_TO_DEG), wrapDegrees(ez * kRAD_TO_DEG)};
}

bool sameRotation(Quat a, Quat b, float tolerance) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return d > 1.0f - tolerance;
}

}  // namespace engine
