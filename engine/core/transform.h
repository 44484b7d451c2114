#pragma once
// Placement of a GameObject: local position, scale and rotation relative to its parent.
// World <-> local conversion works level by level, so zero and negative scales are legal: a zero-scaled
// axis flattens points onto its plane instead of producing infinities.
#include "engine/core/math.h"

namespace engine {

class GameObject;

// A world placement as a linear part (three columns) and an origin; what renderers and hit tests use.
struct Affine {
    Vec3 m_X{1, 0, 0}, m_Y{0, 1, 0}, m_Z{0, 0, 1};
    Vec3 m_Origin;
    Vec3 apply(Vec3 p) const { return m_Origin + m_X * p.x + m_Y * p.y + m_Z * p.z; }
    Vec3 applyVector(Vec3 v) const { return m_X * v.x + m_Y * v.y + m_Z * v.z; }
};

class Transform {
public:
    explicit Transform(GameObject& owner) : m_Owner(&owner) {}

    GameObject& gameObject() const { return *m_Owner; }
    Transform* parent() const;

    Vec3 localPosition() const { return m_LocalPosition; }
    void setLocalPosition(Vec3 p) { m_LocalPosition = p; }
    Vec3 localScale() const { return m_LocalScale; }
    void setLocalScale(Vec3 s) { m_LocalScale = s; }
    Quat localRotation() const { return m_LocalRotation; }
    void setLocalRotation(Quat q) { m_LocalRotation = q.normalized(); }
    Vec3 localEulerAngles() const { return m_LocalRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { m_LocalRotation = Quat::euler(degrees); }
    // Local position (0,0,0), scale (1,1,1), no rotation.
    void resetLocal();

    Vec3 position() const;
    void setPosition(Vec3 world);
    // Parent rotations composed; exact unless an ancestor mixes a rotation with a non-uniform or mirroring
    // scale.
    Quat rotation() const;
    void setRotation(Quat world);
    // Product of the scales up the chain (signs included).
    Vec3 lossyScale() const;
    Affine localToWorld() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformVector(Vec3 local) const;
    Vec3 transformDirection(Vec3 local) const { return rotation().rotate(local); }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().conjugate().rotate(world); }

    // Same as gameObject().setParent(...).
    void setParent(Transform* parent, bool keepWorld = true);

private:
    friend class GameObject;
    GameObject* m_Owner;
    Vec3 m_LocalPosition;
    Vec3 m_LocalScale = Vec3::one();
    Quat m_LocalRotation;
};

}  // namespace engine
