/*
 * Builds a ragdoll as a tree of game objects, each bone with a rigidbody and a capsule, and each
 * bone that has a parent with a hinge to that parent's body. One pass over the bone list creates
 * everything, and the returned struct collects the objects, bodies and joints in that order. A
 * bone's list index therefore also indexes r.bones and r.bodies.
 */
#include "engine/physics/scenario/RagdollBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/scenario/RagdollSpec.h"

namespace engine::scenario {

Ragdoll BuildRagdoll(const RagdollSettings& s) {
    const auto& spec = HumanoidBones();
    Ragdoll r;
    // Awake and enable hooks run once the whole tree exists.
    ConstructionScope scope;
    for (size_t i = 0; i < spec.size(); ++i) {
        const BoneSpec& b = spec[i];
        const BoneLayout layout = LayoutBone(static_cast<int>(i), s.roll);
        GameObject* go;
        if (b.parent < 0) {
            go = GameObject::Create(s.name, s.parent);
            go->transform()->SetPositionAndRotation(s.position, Quaternion::Euler(0, s.yaw, s.roll));
            // Only the root is scaled; the other bones inherit it through the hierarchy, so their
            // local positions and capsule sizes stay unscaled.
            go->transform()->SetLocalScale(Vector3::one() * s.scale);
            r.root = go;
        } else {
            // The parent is looked up among bones already created, so it must come earlier in the
            // list.
            go = GameObject::Create(b.name, r.bones[static_cast<size_t>(b.parent)]->transform());
            go->transform()->SetLocalPosition(layout.localPosition);
            go->transform()->SetLocalRotation(layout.localRotation);
        }
        go->layer = s.layer;
        r.bones.push_back(go);

        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(b.mass * s.massScale);
        if (b.parent < 0) rb->SetConstraints(s.rootConstraints);
        r.bodies.push_back(rb);
        auto* cap = go->AddComponent<CapsuleCollider>();
        cap->SetDirection(layout.capsule.direction);
        cap->SetCenter(layout.capsule.center);
        cap->SetRadius(layout.capsule.radius);
        cap->SetHeight(layout.capsule.height);

        if (b.parent >= 0) {
            auto* hj = go->AddComponent<HingeJoint>();
            hj->SetConnectedBody(r.bodies[static_cast<size_t>(b.parent)]);
            hj->SetAxis(b.axis);
            // A zero anchor puts the hinge at the bone's own origin, so the bone turns about that
            // point and not about its capsule's centre.
            hj->SetAnchor(Vector3::zero());
            hj->SetLimits(b.limits);
            hj->SetUseLimits(s.useLimits);
            hj->SetSpring(s.spring);
            hj->SetUseSpring(s.useSpring);
            r.joints.push_back(hj);
        }
        if (static_cast<int>(i) == HeadBone()) r.head = go;
        if (static_cast<int>(i) == HandBone() && s.reachSphere) {
            // The fist gets a trigger sphere but no rigidbody or joint, and it is not added to
            // r.bones, which keeps the indices aligned. Its offset is local to the hand and so
            // follows the root's scale.
            GameObject* fist = GameObject::Create("Fist", go->transform());
            fist->transform()->SetLocalPosition({0, -0.14f, 0});
            fist->layer = s.layer;
            r.reach = fist->AddComponent<SphereCollider>();
            r.reach->SetRadius(s.reachRadius);
            r.reach->SetIsTrigger(true);
        }
    }
    return r;
}

}  // namespace engine::scenario
