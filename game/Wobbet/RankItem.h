#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/Wobbet/RagdollController.h"

namespace engine {
class Image;
class Outline;
class Text;
}  // namespace engine

namespace Wobbet {

class RagdollController;

/// One leaderboard row: the fighter's colour (the row's background), name, score and place.
/// It re-reads its fighter every frame, so names, scores and colours stay live between deaths;
/// it also shows or hides its fighter's crown (first place with a score above 0).
class RankItem : public engine::Behaviour {
public:
    /// Shows the fighter's name (scene-set).
    engine::Ref<engine::Text> displayer;
    /// Shows the place, "#" and the 1-based place (scene-set).
    engine::Ref<engine::Text> rank;
    /// Shows the score, never below 0 (scene-set).
    engine::Ref<engine::Text> score;
    /// Opacity of the row's background, applied on top of the fighter's colour (default 1, an
    /// opaque row; a compact HUD sets less so the arena shows through).
    float backgroundAlpha = 1.0f;

    /// The row's own outline effect (looked up on first use); on for the user's fighter.
    engine::Outline* outline();
    /// The row's background image (looked up on first use), tinted with the fighter's colour.
    engine::Image* render();

    /// The fighter this row shows (null while none is set, or once it is gone).
    RagdollController* controller() const { return controller_.get(); }
    void SetController(RagdollController* c) { controller_ = c; }

    /// Refreshes the row from its fighter: outline, crown, colour, score, name, place.
    void UpdateData();
    /// Sets the fighter, then refreshes.
    void LoadData(RagdollController* controller);

protected:
    void Start() override { UpdateData(); }
    void OnEnable() override { UpdateData(); }
    void Update() override { UpdateData(); }

private:
    engine::Ref<engine::Outline> _outline;
    engine::Ref<engine::Image> _render;
    engine::Ref<RagdollController> controller_;
};

}  // namespace Wobbet
