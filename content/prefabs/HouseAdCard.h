#pragma once
#include <string>

namespace engine {
class GameObject;
}

namespace content {

/// The house advert's promotion card: one of the app's own modes (the arena, the spinner, the
/// finger chooser, the coin flip, in turn), drawn with the shell's and the party tools' art on
/// that mode's backdrop, with an "AD" badge, a title, a tagline and a "PLAY NOW" pill. The
/// advert's countdown and close button stay above it. `shown` picks the mode.
void PaintHouseAdCard(engine::GameObject* card, const std::string& network, const std::string& placement, int shown);

}  // namespace content
