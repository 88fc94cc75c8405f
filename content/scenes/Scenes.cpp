#include "content/scenes/Scenes.h"

#include "content/levels/LevelBuilder.h"
#include "engine/core/Engine.h"

namespace content {

void RegisterScenes(engine::Engine& engine) {
    // Build order is part of the content contract: the ten arena levels come first (indices 0..9),
    // then Launch, Home and the other modes. Modes register here as they are built.
    levels::RegisterArenaLevels(engine);
    engine.RegisterScene("Launch", BuildLaunch);
    engine.RegisterScene("Home", BuildHome);
#if HAVE_WOBBET_PARTYTOOLS
    engine.RegisterScene("FingerChooser", BuildFingerChooser);
    engine.RegisterScene("Spinner", BuildSpinner);
    engine.RegisterScene("CoinFlip", BuildCoinFlip);
#endif
    engine.RegisterScene("Sandbox", BuildSandbox);
}

void RegisterSettingsAssets() {}

}  // namespace content
