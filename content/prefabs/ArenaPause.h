#pragma once

namespace content {

/// The arena's pause menu (Resume, Restart, Home, Settings) and its settings screen, each on a
/// canvas above the HUD and the results, hidden until the game pauses; and the HUD's pause button.
void BuildArenaPause();

}  // namespace content
