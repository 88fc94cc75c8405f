#pragma once
#include "engine/math/Vector3.h"
#include "game/Tamsel/Core/ScriptableSingleton.h"
#include "game/Wobbet/TemplateRef.h"

namespace Wobbet {

/// Tuning shared by every fighter: the settings asset `GameConfig` (content/resources/GameConfig.json),
/// reached through `GameConfig::instance()`.
class GameConfig : public Tamsel::ScriptableSingleton<GameConfig> {
public:
    struct Data {
        /// Per-axis scale of a blow: force = attacker forward × (1 + bonus) × attackForce
        /// (component-wise), newtons on every bone for one physics step.
        engine::Vector3 attackForce{600, 300, 600};
        /// Per-axis scale of a hazard push (x, y, z); its z also scales the props' horizontal
        /// push and its y their upward push.
        engine::Vector3 obstacleForce{1000, 1000, 1000};
        /// Effect at a successful blow (removed after 2 s).
        TemplateRef attackImpact;
        /// Blood decal at a kill-zone death (stays).
        TemplateRef groundBlood;
        /// Blood burst at a kill-zone death (stays).
        TemplateRef explosionBlood;
        /// Effect at a hazard push (removed after 2 s).
        TemplateRef propsImpact;
        /// Percent of extra blow force per kill of the attacker.
        float bonusForcePerKill = 10.0f;
        /// Growth of the local scale per kill, on every axis.
        float bonusSizePerKill = 0.26f;

        template <class V>
        void VisitFields(V& v) {
            v.Field("attackForce", attackForce)
                .Field("obstacleForce", obstacleForce)
                .Field("attackImpact", attackImpact)
                .Field("groundBlood", groundBlood)
                .Field("explosionBlood", explosionBlood)
                .Field("propsImpact", propsImpact)
                .Field("bonusForcePerKill", bonusForcePerKill)
                .Field("bonusSizePerKill", bonusSizePerKill);
        }
    };

    Data data;

    /// The loaded asset's data, or the defaults above when the asset is missing.
    static const Data& Get();

    template <class V>
    void VisitFields(V& v) {
        v.Field("data", data);
    }
    /// Checks the template names against the registered templates (once content registered any).
    void OnLoaded() override;
};

}  // namespace Wobbet
