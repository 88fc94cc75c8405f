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

void QueryTree::Overlapping(const btVector3& lo, const btVector3& hi, std::vector<int>& out) {
    const btDbvtNode* root = tree_.m_root;
    if (!root) return;
    const btDbvtNode** stack = Stack();
    const btScalar lx = lo.x(), ly = lo.y(), lz = lo.z();
    const btScalar hx = hi.x(), hy = hi.y(), hz = hi.z();
    std::size_t depth = 0;
    stack[depth++] = root;
    do {
        const btDbvtNode* n = stack[--depth];
        const btVector3& mi = n->volume.Mins();
        const btVector3& mx = n->volume.Maxs();
        // Bullet's own box test, written the same way (a box with a coordinate that is not a
        // number meets everything, as there).
        if (!(hx < mi.x()) && !(mx.x() < lx) && !(hy < mi.y()) && !(mx.y() < ly) && !(hz < mi.z()) && !(mx.z() < lz)) {
            if (n->isinternal()) {
                stack[depth++] = n->childs[0];
                stack[depth++] = n->childs[1];
            } else {
                out.push_back(n->dataAsInt);
            }
        }
    } while (depth);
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
    const btDbvtNode** stack = Stack();
    std::size_t depth = 0;
    stack[depth++] = root;
    btVector3 bounds[2];
    do {
        const btDbvtNode* n = stack[--depth];
        bounds[0] = n->volume.Mins();
        bounds[1] = n->volume.Maxs();
        btScalar t = 1;
        if (btRayAabb2(from, invDir, signs, bounds, t, btScalar(0), btScalar(1))) {
            if (n->isinternal()) {
                stack[depth++] = n->childs[0];
                stack[depth++] = n->childs[1];
            } else {
                out.push_back(n->dataAsInt);
            }
        }
    } while (depth);
}

}  // namespace engine::physics_detail
