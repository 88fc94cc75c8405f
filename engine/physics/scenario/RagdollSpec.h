#pragma once
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/JointLimits.h"

namespace engine::scenario {

/// One bone of the humanoid ragdoll, in the figure's own upright frame (y up, facing +z, right +x)
/// at scale 1, where the figure stands 0.77 tall with the pelvis 0.345 above the soles.
struct BoneSpec {
    std::string name;
    /// Index of the parent bone, −1 for the root (pelvis).
    int parent = -1;
    /// Object position relative to the parent bone's object (at the joint pivot).
    Vector3 offset;
    /// Capsule: radius, height end to end, axis (0 x, 1 y, 2 z), centre in the bone's frame.
    float radius = 0.05f;
    float height = 0.2f;
    int direction = 1;
    Vector3 center;
    /// Mass in kg.
    float mass = 1.0f;
    /// Hinge to the parent bone: axis in the bone's frame and angle limits in degrees.
    Vector3 axis{1, 0, 0};
    JointLimits limits;
};

/// The eleven bones: pelvis (root), torso, head, upper and lower arms, upper and lower legs.
/// Parents come before their children.
const std::vector<BoneSpec>& HumanoidBones();
/// Where a bone's object sits relative to its parent bone's object, and its capsule in its own
/// frame, for a root rolled by `roll` degrees (multiples of 90). The root's own pose is the
/// caller's; its entry has identity placement.
struct BoneLayout {
    Vector3 localPosition;
    Quaternion localRotation;
    ColliderShape capsule;
};
BoneLayout LayoutBone(int index, float roll);

/// Index of the bone whose lower end is the striking hand (right lower arm).
int HandBone();
/// Index of the head bone.
int HeadBone();

}  // namespace engine::scenario
