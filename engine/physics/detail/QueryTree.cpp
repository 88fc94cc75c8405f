#include "engine/physics/detail/QueryTree.h"

#include <cstdint>

namespace engine::physics_detail {

namespace {
struct Collect : btDbvt::ICollide {
    std::vector<int>* out;
    explicit Collect(std::vector<int>* o) : out(o) {}
    void Process(const btDbvtNode* leaf) override { out->push_back(leaf->dataAsInt); }
};
}  // namespace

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
    tree_.update(leaf, box, kMargin);
}

void QueryTree::Remove(btDbvtNode* leaf) {
    tree_.remove(leaf);
}

void QueryTree::Overlapping(const btVector3& lo, const btVector3& hi, std::vector<int>& out) {
    Collect collect(&out);
    tree_.collideTVNoStackAlloc(tree_.m_root, btDbvtVolume::FromMM(lo, hi), stack_, collect);
}

void QueryTree::Crossed(const btVector3& from, const btVector3& to, std::vector<int>& out) {
    btVector3 invDir;
    unsigned signs[3];
    const btVector3 d = to - from;
    for (int i = 0; i < 3; ++i) {
        invDir[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
        signs[i] = invDir[i] < btScalar(0);
    }
    Collect collect(&out);
    const btVector3 zero(0, 0, 0);
    tree_.rayTestInternal(tree_.m_root, from, to, invDir, signs, btScalar(1), zero, zero, rayStack_, collect);
}

}  // namespace engine::physics_detail
