#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/Tamsel/Core/Singleton.h"

namespace engine {
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace Wobbet {

class FirstMatchHint;
class MatchItem;

/// The matchmaking intro at the start of every arena level: the arena freezes (time scale 0)
/// while an overlay fills `numberOfPlayers` slots with random avatars one at a time, at random
/// real-time pauses, and a counter climbs from 0/N to N/N; then the overlay closes and the time
/// scale returns to 1. Cosmetic: nothing is looked up anywhere.
///
/// On the first match of an install the `firstMatchHint` card comes first: the arena is held
/// frozen the same way while it shows, and the intro starts once it is dismissed.
///
/// Should the intro go away while it holds the arena frozen (its object deactivated or destroyed,
/// for instance by leaving the scene), it gives the time scale back (1) so nothing stays frozen.
class MatchManager : public Tamsel::Singleton<MatchManager> {
public:
    /// Shortest and longest pause before a slot fills, seconds of real time (0.02, 0.1).
    float matchItemDelayMin = 0.02f;
    float matchItemDelayMax = 0.1f;
    /// Number of slots (default 10), independent of the fighters in the level.
    int numberOfPlayers = 10;
    /// The counter "i/N" (scene-set).
    engine::Ref<engine::Text> currentPlayerText;
    /// The intro overlay (scene-set).
    engine::Ref<engine::GameObject> root;
    /// Container of the slots (scene-set).
    engine::Ref<engine::RectTransform> matchItemHolder;
    /// Slot template; its root carries a MatchItem (scene-set).
    engine::Prefab matchItem;
    /// The created slots, in creation order.
    std::vector<engine::Ref<MatchItem>> matchItems;
    /// Pool of avatar pictures; at least `numberOfPlayers` so no two slots share one (scene-set).
    std::vector<std::shared_ptr<engine::Sprite>> avatars;
    /// The how-to-play card shown before the first match of an install (optional, scene-set).
    engine::Ref<FirstMatchHint> firstMatchHint;

    /// Gives every slot a distinct random picture.
    void CreateAvatars();
    /// Freezes the arena, opens the overlay and starts ShowAvatars.
    void FindMatch();

    /// Whether the intro (or the first-match card before it) holds the arena frozen now.
    bool freezing() const { return freezing_; }

protected:
    void Start() override;
    /// Lets people join while the join window is open (see Couch).
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine ShowAvatars();
    void ReleaseFreeze();

    bool freezing_ = false;
};

}  // namespace Wobbet
