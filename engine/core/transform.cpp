/*
 * Converts between local and world space by recursing up the parent chain, one level per call.
 * World values are computed anew on each query, so a moved ancestor shows at once and the cost
 * grows with depth. The hierarchy itself belongs to GameObject, which parent() and setParent()
 * reach through m_Owner.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = m_Owner->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::resetLocal() {
    m_LocalPosition = {};
    m_LocalScale = Vec3::one();
    m_LocalRotation = {};
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotate, then translate: with scale 2, no rotation and position (5,0,0), local
    // (1,0,0) becomes (7,0,0).
    Vec3 inParent = m_LocalPosition + m_LocalRotation.rotate(scaled(local, m_LocalScale));
    const Transform* p = parent();
    return p ? p->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    // The ancestors are undone first, from the root down; then this level's steps are undone in
    // reverse order.
    Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    return safeDivided(m_LocalRotation.conjugate().rotate(inParent - m_LocalPosition), m_LocalScale);
}

Vec3 Transform::transformVector(Vec3 local) const {
    // Positions are left out at each level, since a displacement has no origin.
    Vec3 inParent = m_LocalRotation.rotate(scaled(local, m_LocalScale));
    const Transform* p = parent();
    return p ? p->transformVector(inParent) : inParent;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(m_LocalPosition) : m_LocalPosition;
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    m_LocalPosition = p ? p->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * m_LocalRotation).normalized() : m_LocalRotation;
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    // From world = parent * local follows local = inverse(parent) * world; for a unit quaternion
    // the conjugate is the inverse.
    m_LocalRotation = p ? (p->rotation().conjugate() * world).normalized() : world.normalized();
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? scaled(p->lossyScale(), m_LocalScale) : m_LocalScale;
}

Affine Transform::localToWorld() const {
    Affine a;
    // Each column is the image of a unit axis, so it also carries skew that rotation() and
    // lossyScale() cannot express.
    a.m_X = transformVector({1, 0, 0});
    a.m_Y = transformVector({0, 1, 0});
    a.m_Z = transformVector({0, 0, 1});
    a.m_Origin = position();
    return a;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    m_Owner->setParent(parent ? &parent->gameObject() : nullptr, keepWorld);
}

}  // namespace engine
