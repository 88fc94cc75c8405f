/*
 * Builds a banner saying why progress can't be saved and takes it away after a fixed time. Show
 * creates a root with its own canvas, a strip along the top edge and a label inside it, then adds
 * the component and stamps its start time. From then on Update compares real time with that stamp.
 * A shared flag keeps later calls from building a second banner until a static reset clears it.
 */
#include "game/Tamsel/File/SaveNotice.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tamsel {

namespace {
bool g_shown = false;
// Exists for its side effect, registering the reset during static initialization.
const bool kResetRegistered = [] {
    engine::RegisterStaticReset([] { g_shown = false; });
    return true;
}();
// Above the game's canvases, below the advert overlay.
constexpr int kSortingOrder = 31000;

engine::RectTransform* RectOf(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
}
}  // namespace

std::string SaveNotice::TextFor(const std::string& reason) {
    std::string r = reason;
    // Lowers the first letter only if the second is lower-case: "Can't create" becomes "can't
    // create", while "JSON" keeps its capitals. The casts matter because the cctype calls are
    // undefined for negative char values.
    if (r.size() > 1 && std::isupper(static_cast<unsigned char>(r[0])) &&
        std::islower(static_cast<unsigned char>(r[1])))
        r[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(r[0])));
    return "Progress can't be saved: " + r;
}

void SaveNotice::Show(const std::string& reason) {
    (void)kResetRegistered;
    // Without an engine this returns before the flag is set, so a later call can still show the
    // notice.
    if (g_shown || engine::Engine::currentOrNull() == nullptr) return;
    g_shown = true;
    auto* root = engine::GameObject::Create<engine::RectTransform>("SaveNotice");
    engine::Object::DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<engine::CanvasScaler>();

    auto* strip = engine::GameObject::Create<engine::RectTransform>("SaveNoticeStrip", root->transform());
    engine::RectTransform* rt = RectOf(strip);
    // The anchors span the full width of the top edge, so in the size below 0 means no extra width
    // and 220 is the height.
    rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta({0, 220});
    rt->SetAnchoredPosition({0, 0});
    auto* bg = strip->AddComponent<engine::Image>();
    bg->color = engine::Color(0.55f, 0.10f, 0.12f, 0.92f);
    bg->raycastTarget = false;

    auto* label = engine::GameObject::Create<engine::RectTransform>("SaveNoticeText", strip->transform());
    RectOf(label)->Stretch();
    RectOf(label)->SetSizeDelta({-80, -40});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 40;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color(1, 1, 1, 1);
    text->raycastTarget = false;
    text->text = TextFor(reason);

    root->AddComponent<SaveNotice>()->shownAt_ = engine::Time::realtimeSinceStartup();
}

void SaveNotice::Update() {
    // Deactivating the object also stops further updates, so this happens once.
    if (engine::Time::realtimeSinceStartup() >= shownAt_ + kSeconds) gameObject()->SetActive(false);
}

}  // namespace Tamsel
