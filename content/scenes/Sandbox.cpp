#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"

namespace content {

void BuildSandbox() {
    // A test arena; fighters, island and hazards are added by the arena modules.
    engine::GameObject::Create("Main Camera")->tag = "MainCamera";
}

}  // namespace content
