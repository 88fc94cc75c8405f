#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {
class GameObject;
class HingeJoint;
class Rigidbody;
class SphereCollider;
class Transform;
}  // namespace engine

namespace engine::scenario {

/// How to build a humanoid ragdoll (see HumanoidBones()).
struct RagdollSettings {
    std::string name = "Ragdoll";
    /// World position of the root (the pelvis).
    Vector3 position;
    /// Heading in degrees about y.
    float yaw = 0.0f;
    /// Roll of the root in degrees. The bones below are laid out so that the figure stands upright
    /// whatever the root's roll (the fighters' convention is −90).
    float roll = 0.0f;
    /// Uniform local scale of the root (fighters start at 2.6).
    float scale = 1.0f;
    /// Layer of every object of the ragdoll (fighters use 9).
    int layer = 0;
    /// Multiplies every bone's mass.
    float massScale = 1.0f;
    /// Spring of every hinge (target 0: the authored pose) and the limits switch.
    bool useSpring = true;
    JointSpring spring{60.0f, 3.0f, 0.0f};
    bool useLimits = true;
    /// Freeze flags of the root body (fighters keep the root's rotation frozen while standing).
    RigidbodyConstraints rootConstraints = RigidbodyConstraints::None;
    /// A trigger sphere at the striking hand (radius in the figure's units).
    bool reachSphere = true;
    float reachRadius = 0.045f;
    /// Parent of the root, or none.
    Transform* parent = nullptr;
};

/// The objects of a built ragdoll. Pointers stay valid while the objects live.
struct Ragdoll {
    GameObject* root = nullptr;
    /// One per bone in HumanoidBones() order, root first.
    std::vector<GameObject*> bones;
    std::vector<Rigidbody*> bodies;
    /// The hinge of bone i + 1 to its parent (the root has none).
    std::vector<HingeJoint*> joints;
    GameObject* head = nullptr;
    SphereCollider* reach = nullptr;
};

/// Builds the ragdoll as scene objects (root object named settings.name, one child object per
/// bone) with a Rigidbody, a CapsuleCollider and, below the root, a HingeJoint on each.
Ragdoll BuildRagdoll(const RagdollSettings& settings);

}  // namespace engine::scenario
