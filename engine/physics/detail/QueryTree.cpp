#include "engine/physics/detail/QueryTree.h"

#include <LinearMath/btAabbUtil2.h>

namespace engine::physics_detail {

void QueryTree::Clear() {
    tree_.clear();
}

btDbvtNode* QueryTree::Insert(const btVector3& lo, const btVector3& hi, int index) {
    const btVector3 m(kMargin, kMargin, kMargin);
    btDbvtNode* leaf = tree_.insert(btDbvtVolume::FromMM(lo - m, hi + m), nullptr);
    leaf->dataAsInt = index;
    return leaf;
}

void QueryTree::Fit(btDbvtNode* leaf, const btVector3& lo, const btVector3& hi) {
    btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    if (leaf->volume.Contain(box)) return;  // the first thing the tree's own update looks at
    tree_.update(leaf, box, kMargin);
}

void QueryTree::Remove(btDbvtNode* leaf) {
    tree_.remove(leaf);
}

void QueryTree::Tidy() {
    tree_.optimizeIncremental(1 + tree_.m_leaves / 64);
}

const btDbvtNode** QueryTree::Stack() {
    // A path down the tree holds at most one pending sibling per level: a tree of n leaves is
    // never deeper than n.
    const std::size_t need = static_cast<std::size_t>(tree_.m_leaves) + 2;
    if (stack_.size() < need) stack_.resize(need * 2);
    return stack_.data();
}

namespace {
/// Every leaf below `root` whose box and every box above it `meets` takes, onto `out`.
template <class Meets>
void Walk(const btDbvtNode* root, const btDbvtNode** stack, std::vector<int>& out, Meets&& meets) {
    std::size_t depth = 0;
    stack[depth++] = root;
    do {
        const btDbvtNode* n = stack[--depth];
        if (meets(n->volume)) {
            if (n->isinternal()) {
                stack[depth++] = n->childs[0];
                stack[depth++] = n->childs[1];
            } else {
                out.push_back(n->dataAsInt);
            }
        }
    } while (depth);
}

/// The box walk's test of a node: Bullet's own box test, written the same way (a box with a
/// coordinate that is not a number meets everything, as there).
bool Meets(const btDbvtVolume& v, const btVector3& lo, const btVector3& hi) {
    const btVector3& mi = v.Mins();
    const btVector3& mx = v.Maxs();
    return !(hi.x() < mi.x()) && !(mx.x() < lo.x()) && !(hi.y() < mi.y()) && !(mx.y() < lo.y()) && !(hi.z() < mi.z()) &&
           !(mx.z() < lo.z());
}
}  // namespace

void QueryTree::Overlapping(const btVector3& lo, const btVector3& hi, std::vector<int>& out) {
    const btDbvtNode* root = tree_.m_root;
    if (!root) return;
    Walk(root, Stack(), out, [&](const btDbvtVolume& v) { return Meets(v, lo, hi); });
}

bool QueryTree::Reaches(const btDbvtNode* leaf, const btVector3& lo, const btVector3& hi) {
    for (const btDbvtNode* n = leaf; n; n = n->parent)
        if (!Meets(n->volume, lo, hi)) return false;
    return true;
}

void QueryTree::Crossed(const btVector3& from, const btVector3& to, std::vector<int>& out) {
    const btDbvtNode* root = tree_.m_root;
    if (!root) return;
    btVector3 invDir;
    unsigned signs[3];
    const btVector3 d = to - from;
    for (int i = 0; i < 3; ++i) {
        invDir[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
        signs[i] = invDir[i] < btScalar(0);
    }
    btVector3 bounds[2];
    Walk(root, Stack(), out, [&](const btDbvtVolume& v) {
        bounds[0] = v.Mins();
        bounds[1] = v.Maxs();
        btScalar t = 1;
        return btRayAabb2(from, invDir, signs, bounds, t, btScalar(0), btScalar(1));
    });
}

}  // namespace engine::physics_detail
