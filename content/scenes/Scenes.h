#pragma once

namespace engine {
class Engine;
}

namespace content {

/// Scene builders, one per scene file, registered here in build order.
void RegisterScenes(engine::Engine& engine);
/// Settings assets checked at start-up.
void RegisterSettingsAssets();

void BuildLaunch();
void BuildHome();
void BuildFingerChooser();
void BuildSpinner();
void BuildCoinFlip();
void BuildSandbox();

}  // namespace content
