#include "content/Content.h"

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"

namespace content {

void RegisterContent(engine::Engine& engine) {
    RegisterSettingsAssets();
    RegisterScenes(engine);
}

}  // namespace content
