#pragma once

namespace Wobbet {
class UIGameOver;
}

namespace content {

/// Layer of the podium stage: only the podium camera draws it, the arena camera leaves it out.
inline constexpr int kPodiumLayer = 5;

/// The results screen on its own canvas "Results": the panel (hidden until the match ends) with
/// the victory or defeat title, the winner's "#1 " label, the results list of places #2 to #10
/// and the restart button `ResultsRestartButton`; and the podium stage, a winner figure on a
/// pedestal drawn by its own camera into the upper half of the screen while the panel is open.
Wobbet::UIGameOver* BuildArenaResults();

}  // namespace content
