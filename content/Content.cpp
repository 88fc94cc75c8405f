#include "content/Content.h"

#include "content/prefabs/Fighter.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"

namespace content {

void RegisterContent(engine::Engine& engine) {
    // Templates first: the settings check resolves the template names the assets give.
    RegisterFighterTemplates();
    RegisterSettingsAssets();
    RegisterScenes(engine);
}

}  // namespace content
