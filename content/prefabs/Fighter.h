#pragma once
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"

namespace content {

/// Template names of the arena's fighters and effects (registered with Wobbet::Templates and
/// named by the GameConfig asset).
inline constexpr const char* kPlayerFighter = "PlayerFighter";
inline constexpr const char* kEnemyFighter = "EnemyFighter";
inline constexpr const char* kBoss = "Boss";
inline constexpr const char* kAttackImpact = "AttackImpact";
inline constexpr const char* kPropsImpact = "PropsImpact";
inline constexpr const char* kGroundBlood = "GroundBlood";
inline constexpr const char* kExplosionBlood = "ExplosionBlood";

/// Uniform local scale of a fighter's root at the start of a match.
inline constexpr float kFighterScale = 2.6f;
/// The boss's scale before its head-start kill.
inline constexpr float kBossScale = 3.0f;
/// Height of a fighter's root above the floor it stands on, at kFighterScale: the stand collider's
/// length (the legs, 0.345 × 2.6 = 0.9 long, just touch the floor).
inline constexpr float kFighterRootHeight = 0.86f;
/// The user's fighter's body colour.
inline constexpr engine::Color kPlayerColor{0.16f, 0.52f, 0.98f, 1.0f};

/// The user's fighter: the shared humanoid ragdoll at scale 2.6 with the −90° roll, on layer 9,
/// with a PlayerController, the walk rig ("Walking"), the pose and swing animator ("Attacking",
/// attack clip events DisableRagdoll / AttackCallback / EnableRagdoll), leg and arm followers,
/// a body of capsules in kPlayerColor, the identity marker (a ring at its feet) and the crown.
engine::Prefab PlayerFighterPrefab();
/// An AI fighter: as the user's, with an EnemyController, a navigation agent at its feet, a
/// floating name label with three kill pips under its identity marker, and a grey body (the match
/// manager paints it).
engine::Prefab EnemyFighterPrefab();
/// The boss: a larger AI fighter with `isBoss` set.
engine::Prefab BossPrefab();

/// Effects: a pale puff (blow), sparks (hazard push), a blood splash with a stain on the ground,
/// a blood burst.
engine::Prefab AttackImpactPrefab();
engine::Prefab PropsImpactPrefab();
engine::Prefab GroundBloodPrefab();
engine::Prefab ExplosionBloodPrefab();

/// Registers every template above with Wobbet::Templates (idempotent).
void RegisterFighterTemplates();

}  // namespace content
