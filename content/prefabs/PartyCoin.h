#pragma once
#include <memory>

#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
class ParticleSystem;
class TweenAnimation;
}  // namespace engine

namespace content {

/// The parts of a placed coin that the coin-flip controller drives.
struct CoinRig {
    engine::GameObject* stage = nullptr;
    engine::Animator* animator = nullptr;
    engine::TweenAnimation* impact = nullptr;
    engine::ParticleSystem* sparks = nullptr;
};

/// Places the coin in the world (sprites seen by an orthographic camera at 100 pixels a unit):
/// "CoinStage" (the impact squash tween) holding "Coin" (the animator) with its "Shadow" and its
/// "Body" of the two faces "Face0" and "Face1", and "Sparks" (a burst for face 1). The coin is
/// 4.2 units across and shows face 0 until its first flip.
CoinRig PlaceCoin(engine::Vector3 position);

/// The coin's controller: the trigger "FlipCoin" with the integer "CoinId" (0 or 1) plays a
/// 2-second flip from the face shown to face CoinId (a jump, nine or ten half-turns, a little
/// bounce); the coin then rests on that face until the next flip.
std::shared_ptr<const engine::AnimatorController> CoinController();

/// Length of a flip clip in seconds (the controller's animator counts real time).
inline constexpr float kCoinFlipSeconds = 2.0f;

}  // namespace content
