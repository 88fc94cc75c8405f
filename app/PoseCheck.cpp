/*
 * Watches fighters for broken bone poses and keeps the run's slowest frame. The end-of-frame hook
 * searches each fighter's transform tree and updates the counts, RecordFrame tracks times
 * independently of it, and Summary formats both.
 */
#include "app/PoseCheck.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "game/Wobbet/RagdollController.h"

namespace app {

namespace {

bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(engine::Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// The first transform under (and including) `t` with a non-finite local pose, or null.
const engine::Transform* FirstBad(const engine::Transform* t) {
    // A parent is tested before its children, so the bone reported is the first bad one in
    // depth-first order. Infinities count as bad too, not just NaN.
    if (!Finite(t->localPosition()) || !Finite(t->localRotation()) || !Finite(t->localScale())) return t;
    for (const engine::Transform* c : t->children())
        if (const engine::Transform* b = FirstBad(c)) return b;
    return nullptr;
}

}  // namespace

void PoseCheck::OnEndOfFrame() {
    ++frames_;
    bool any = false;
    for (Wobbet::RagdollController* f : engine::Engine::current().FindObjectsOfType<Wobbet::RagdollController>()) {
        const engine::Transform* b = FirstBad(f->transform());
        if (!b) continue;
        any = true;
        // Insertion succeeds only for a new id, so a fighter that stays bad for 100 frames is
        // traced once.
        if (bad_.insert(f->fighterId()).second) {
            engine::Trace::Emit("pose", engine::Json{{"fighter", f->ragdollName},
                                                     {"id", f->fighterId()},
                                                     {"bone", b->gameObject()->name}});
        }
    }
    // Two bad fighters in the same frame still add one.
    if (any) ++badFrames_;
}

void PoseCheck::RecordFrame(double seconds, long frame) {
    // On a tie the earlier frame is kept; the frame number stays -1 until a time above 0 arrives.
    if (seconds > slowest_) {
        slowest_ = seconds;
        slowestFrame_ = frame;
    }
}

std::string PoseCheck::Summary() const {
    char buf[160];
    // Seconds become milliseconds here: 0.0125 prints as 12.50 ms.
    std::snprintf(buf, sizeof buf, "pose check: %ld frames, %d NaN poses (%ld frames); slowest frame %.2f ms (frame %ld)",
                  frames_, badFighters(), badFrames_, slowest_ * 1e3, slowestFrame_);
    return buf;
}

}  // namespace app
