#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"

namespace content {

void BuildLaunch() {
    // The launch screen's camera root; the consent flow is added by the app shell.
    engine::GameObject::Create("Main Camera")->tag = "MainCamera";
}

}  // namespace content
