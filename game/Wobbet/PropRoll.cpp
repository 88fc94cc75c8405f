#include "game/Wobbet/PropRoll.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace Wobbet {

void PropRoll::Start() {
    last = transform()->position();
}

void PropRoll::LateUpdate() {
    const engine::Vector3 now = transform()->position();
    engine::Vector3 moved = now - last;
    last = now;
    moved.y = 0;
    if (!visual || radius <= 0) return;
    // Forward travel turns the visual forwards; backing up turns it back.
    const float along = engine::Vector3::Dot(moved, transform()->forward());
    visual->Rotate(engine::Vector3(along / radius * engine::Mathf::Rad2Deg, 0, 0));
}

}  // namespace Wobbet
