#pragma once
// The queries' own spatial index: a dynamic box tree (Bullet's btDbvt) over the world's queryable
// colliders, kept beside the step's broadphase. Physics module internals.
#include <cstddef>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btVector3.h>

namespace engine::physics_detail {

/// Boxes by index, each held a little larger than asked (`kMargin`), so that small moves leave
/// the tree alone. What it finds is a superset of what meets the query; the caller takes each
/// candidate's exact box and shape from there.
class QueryTree {
public:
    /// How much larger than asked each box is kept.
    static constexpr btScalar kMargin = btScalar(0.15);

    QueryTree() = default;
    QueryTree(const QueryTree&) = delete;
    QueryTree& operator=(const QueryTree&) = delete;

    void Clear();
    /// Adds the box [lo, hi] of entry `index`; returns its leaf.
    btDbvtNode* Insert(const btVector3& lo, const btVector3& hi, int index);
    /// Makes the leaf cover [lo, hi] again (moving it only when the box left its margin).
    void Fit(btDbvtNode* leaf, const btVector3& lo, const btVector3& hi);
    void Remove(btDbvtNode* leaf);
    /// Re-files a few leaves so that the tree stays shallow as its leaves move (what it finds is
    /// the same either way).
    void Tidy();
    /// Appends the indices of the leaves whose boxes meet [lo, hi], in no particular order.
    void Overlapping(const btVector3& lo, const btVector3& hi, std::vector<int>& out);
    /// Whether Overlapping(lo, hi) would find `leaf` (its box and every box above it meet [lo, hi]).
    static bool Reaches(const btDbvtNode* leaf, const btVector3& lo, const btVector3& hi);
    /// Appends the indices of the leaves whose boxes the segment from → to crosses.
    void Crossed(const btVector3& from, const btVector3& to, std::vector<int>& out);
    int size() const { return tree_.m_leaves; }

private:
    /// Room for a walk down the tree (kept between queries).
    const btDbvtNode** Stack();

    btDbvt tree_;
    std::vector<const btDbvtNode*> stack_;
};

}  // namespace engine::physics_detail
