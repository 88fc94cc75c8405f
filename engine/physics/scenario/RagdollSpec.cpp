/*
 * Holds the fixed table of bones for the humanoid figure and turns one row of it into a local
 * placement plus a capsule. The table is built once, on first use, and shared by reference
 * afterwards. LayoutBone cancels the root's roll in the pelvis capsule and in the placement of the
 * pelvis's direct children; deeper bones inherit that correction through their parents, so they
 * use their offsets as written.
 */
#include "engine/physics/scenario/RagdollSpec.h"

#include <cmath>

namespace engine::scenario {

const std::vector<BoneSpec>& HumanoidBones() {
    // Rows are referred to by position: the second value of each row is its parent's index, and
    // HandBone and HeadBone return fixed indices. Inserting or reordering rows means renumbering
    // all of these.
    static const std::vector<BoneSpec> bones = [] {
        std::vector<BoneSpec> b;
        auto add = [&](BoneSpec s) { b.push_back(std::move(s)); };
        // name, parent, offset, radius, height, direction, centre, mass, axis, limits
        add({"Pelvis", -1, {0, 0, 0}, 0.055f, 0.20f, 0, {0, 0, 0}, 3.0f, {1, 0, 0}, {}});
        add({"Torso", 0, {0, 0.05f, 0}, 0.07f, 0.24f, 1, {0, 0.11f, 0}, 3.0f, {1, 0, 0}, {-30, 30, 0}});
        add({"Head", 1, {0, 0.24f, 0}, 0.055f, 0.13f, 1, {0, 0.07f, 0}, 1.0f, {1, 0, 0}, {-40, 40, 0}});
        add({"UpperArm.L", 1, {-0.135f, 0.21f, 0}, 0.03f, 0.15f, 1, {0, -0.07f, 0}, 1.0f, {1, 0, 0}, {-90, 90, 0}});
        add({"LowerArm.L", 3, {0, -0.14f, 0}, 0.027f, 0.14f, 1, {0, -0.065f, 0}, 0.8f, {1, 0, 0}, {-130, 5, 0}});
        add({"UpperArm.R", 1, {0.135f, 0.21f, 0}, 0.03f, 0.15f, 1, {0, -0.07f, 0}, 1.0f, {1, 0, 0}, {-90, 90, 0}});
        add({"LowerArm.R", 5, {0, -0.14f, 0}, 0.027f, 0.14f, 1, {0, -0.065f, 0}, 0.8f, {1, 0, 0}, {-130, 5, 0}});
        add({"UpperLeg.L", 0, {-0.05f, -0.03f, 0}, 0.04f, 0.17f, 1, {0, -0.08f, 0}, 1.5f, {1, 0, 0}, {-60, 60, 0}});
        add({"LowerLeg.L", 7, {0, -0.16f, 0}, 0.035f, 0.16f, 1, {0, -0.075f, 0}, 1.0f, {1, 0, 0}, {-5, 120, 0}});
        add({"UpperLeg.R", 0, {0.05f, -0.03f, 0}, 0.04f, 0.17f, 1, {0, -0.08f, 0}, 1.5f, {1, 0, 0}, {-60, 60, 0}});
        add({"LowerLeg.R", 9, {0, -0.16f, 0}, 0.035f, 0.16f, 1, {0, -0.075f, 0}, 1.0f, {1, 0, 0}, {-5, 120, 0}});
        return b;
    }();
    return bones;
}

BoneLayout LayoutBone(int index, float roll) {
    // at() throws for an index outside the table; a negative index becomes a huge size_t and
    // throws as well.
    const BoneSpec& b = HumanoidBones().at(static_cast<size_t>(index));
    const Quaternion unroll = Quaternion::Inverse(Quaternion::Euler(0, 0, roll));
    BoneLayout out;
    out.capsule.kind = ColliderShape::Kind::Capsule;
    out.capsule.radius = b.radius;
    out.capsule.height = b.height;
    out.capsule.direction = b.direction;
    out.capsule.center = b.center;
    if (b.parent < 0) {
        // The root frame is rolled: express the pelvis capsule in it.
        const Vector3 axis = unroll * Vector3(b.direction == 0 ? 1.0f : 0.0f, b.direction == 1 ? 1.0f : 0.0f,
                                              b.direction == 2 ? 1.0f : 0.0f);
        // A capsule can only lie along x, y or z, so the largest component of the turned axis
        // picks the direction. With a roll of −90 the pelvis's x axis becomes (0, 1, 0) and dir
        // ends as 1.
        int dir = 0;
        for (int k = 1; k < 3; ++k)
            if (std::fabs(axis[k]) > std::fabs(axis[dir])) dir = k;
        out.capsule.direction = dir;
        out.capsule.center = unroll * b.center;
    } else if (b.parent == 0) {
        // Children of the root undo its roll, so the figure stands in its own frame.
        out.localPosition = unroll * b.offset;
        out.localRotation = unroll;
    } else {
        out.localPosition = b.offset;
    }
    return out;
}

int HandBone() { return 6; }
int HeadBone() { return 2; }

}  // namespace engine::scenario
