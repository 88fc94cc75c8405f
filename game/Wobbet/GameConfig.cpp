#include "game/Wobbet/GameConfig.h"

#include "engine/core/Json.h"

namespace Wobbet {

const GameConfig::Data& GameConfig::Get() {
    static const Data defaults;
    const GameConfig* asset = instance();
    return asset ? asset->data : defaults;
}

void GameConfig::OnLoaded() {
    // Ranges wide enough for retuned levels; a stray exponent (1e39) stops the load.
    engine::FieldCheck(*this)
        .Range("data.attackForce", data.attackForce, 0.0f, 1e6f)
        .Range("data.obstacleForce", data.obstacleForce, 0.0f, 1e6f)
        .Range("data.bonusForcePerKill", data.bonusForcePerKill, 0.0f, 1000.0f)
        .Range("data.bonusSizePerKill", data.bonusSizePerKill, 0.0f, 10.0f);
    // Before any template is registered (a bare unit test) names cannot be checked.
    if (Templates::names().empty()) return;
    const std::string file = name + ".json";
    auto check = [&](const char* field, const TemplateRef& ref) {
        if (ref.assigned() && !Templates::Has(ref.name))
            throw engine::DataError(file, std::string("data.") + field, "no template named '" + ref.name + "'");
    };
    check("attackImpact", data.attackImpact);
    check("groundBlood", data.groundBlood);
    check("explosionBlood", data.explosionBlood);
    check("propsImpact", data.propsImpact);
}

}  // namespace Wobbet
