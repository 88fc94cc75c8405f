#pragma once
#include "engine/core/Prefab.h"

namespace content {

/// The finger chooser's circle template "TouchItem" (a UI template for a screen-space canvas,
/// 360 units across): the finger's coloured disc (`circle`), the waiting halo with its pulsing
/// ring (`trigger`), the countdown ring (`border`), a white flash for the hop (`temporary`), the
/// loser's dimmed disc with a cross (`result`), and the winner's white star in a pulsing gold
/// ring and glow over its disc (`highlight`). No part is a ray-cast target, so a finger next to a circle
/// is not "over UI" and gets a circle of its own.
engine::Prefab PartyTouchItem();

}  // namespace content
