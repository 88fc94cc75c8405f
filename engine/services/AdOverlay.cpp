/*
 * Draws the banners and the full-screen house advert on one canvas that is built on first use and
 * kept across scene loads. An advert goes through ShowAdvert, SetCountdown, ShowCloseButton and
 * HideAdvert; the overlay does no timing, so the caller drives each step. Banners sit on their own
 * layer and are replaced as a set by SetBanners, independently of the advert. A card painter
 * shared by all overlays can replace the advert's plain text.
 */
#include "engine/services/AdOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Above every game canvas.
constexpr int kSortingOrder = 32000;
// Canvas units per density-independent unit (1080 reference pixels over 360 units).
constexpr float kUnitsPerDp = 3.0f;
// Caps the width of fixed-size banners, in canvas units.
constexpr float kReferenceWidth = 1080.0f;

const Color kPanelColor{0.07f, 0.09f, 0.16f, 1.0f};
const Color kBannerColor{0.98f, 0.74f, 0.16f, 1.0f};
const Color kTextColor{0.96f, 0.96f, 0.98f, 1.0f};
const Color kDarkText{0.12f, 0.12f, 0.14f, 1.0f};

// One painter for the whole process, created on first use so that it can be set at any time, even
// during static initialisation. While it is empty, adverts show the title and caption.
AdOverlay::CardPainter& Painter() {
    static AdOverlay::CardPainter painter;
    return painter;
}

// Gives null for an object without a RectTransform. The callers here use the result unchecked, so
// their objects must be created with one.
RectTransform* RectOf(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }

// The label fills its parent and ignores touches; otherwise the one on the close button would
// cover the button it belongs to.
Text* AddLabel(GameObject* parent, const std::string& name, float fontSize, Color color) {
    GameObject* go = GameObject::Create<RectTransform>(name, parent->transform());
    RectOf(go)->Stretch();
    Text* t = go->AddComponent<Text>();
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
    return t;
}
}  // namespace

struct AdOverlay::Impl {
    Ref<GameObject> root;
    Ref<GameObject> bannerLayer;
    Ref<GameObject> panel;
    Ref<Text> title;
    Ref<Text> caption;
    Ref<Text> countdown;
    Ref<GameObject> closeButton;
    Ref<GameObject> card;
    // Empty until ShowCloseButton sets it, and cleared again whenever an advert is shown or
    // hidden.
    std::function<void()> onClose;
    std::vector<Ref<GameObject>> bannerObjects;

    void Build() {
        // The root doubles as the built flag, so methods can call Build first without caring about
        // order.
        if (root) return;
        GameObject* r = GameObject::Create<RectTransform>("AdOverlay");
        Object::DontDestroyOnLoad(r);
        Canvas* canvas = r->AddComponent<Canvas>();
        canvas->sortingOrder = kSortingOrder;
        r->AddComponent<CanvasScaler>();
        root = r;

        // Created before the advert panel, so as the earlier sibling it is drawn beneath it and an
        // open advert covers the banners.
        GameObject* layer = GameObject::Create<RectTransform>("AdBanners", r->transform());
        RectOf(layer)->Stretch();
        bannerLayer = layer;

        // The house advert: a full-screen panel that catches every touch.
        GameObject* p = GameObject::Create<RectTransform>("HouseAdvert", r->transform());
        RectOf(p)->Stretch();
        p->AddComponent<Image>()->color = kPanelColor;
        title = AddLabel(p, "AdTitle", 260, kTextColor);
        // Narrows the stretched label to a band between 55% and 75% of the panel's height; the
        // caption takes the band just below.
        RectOf(title->gameObject())->SetAnchors({0.0f, 0.55f}, {1.0f, 0.75f});
        caption = AddLabel(p, "AdCaption", 56, kTextColor);
        RectOf(caption->gameObject())->SetAnchors({0.0f, 0.45f}, {1.0f, 0.55f});
        countdown = AddLabel(p, "AdCountdown", 90, kTextColor);
        // The countdown has the same corner, size and inset as the close button, which takes its
        // place; only one of them is active at a time.
        RectTransform* cd = RectOf(countdown->gameObject());
        cd->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
        cd->SetPivot({1.0f, 1.0f});
        cd->SetSizeDelta({180, 180});
        cd->SetAnchoredPosition({-40, -40});

        GameObject* close = GameObject::Create<RectTransform>("AdCloseButton", p->transform());
        RectTransform* cr = RectOf(close);
        cr->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
        cr->SetPivot({1.0f, 1.0f});
        cr->SetSizeDelta({180, 180});
        cr->SetAnchoredPosition({-40, -40});
        close->AddComponent<Image>()->color = kTextColor;
        Button* b = close->AddComponent<Button>();
        b->onClick.AddListener([this] {
            if (onClose) {
                // Calls a copy because the callback may well call HideAdvert or ShowAdvert, which
                // clear onClose and would destroy the function while it is running.
                auto f = onClose;
                f();
            }
        });
        AddLabel(close, "AdCloseLabel", 110, kDarkText)->text = "X";
        closeButton = close;
        close->SetActive(false);

        panel = p;
        p->SetActive(false);
    }
};

AdOverlay::AdOverlay() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
AdOverlay::~AdOverlay() = default;

// Takes effect at the next ShowAdvert; a card already on screen stays as it is. An empty painter
// brings the plain text back.
void AdOverlay::SetCardPainter(CardPainter painter) {
    Painter() = std::move(painter);
}

// A painter, if set, still runs here, with empty network and placement names and a count of 0.
void AdOverlay::ShowAdvert(const std::string& titleText, const std::string& captionText) {
    ShowAdvert(titleText, captionText, "", "", 0);
}

// Starts an advert from a fresh state whatever the previous one left behind. The countdown keeps
// its old text, so SetCountdown should follow at once.
void AdOverlay::ShowAdvert(const std::string& titleText, const std::string& captionText, const std::string& network,
                           const std::string& placement, int shown) {
    impl_->Build();
    // The previous card survives HideAdvert and is removed here, so cards do not pile up under the
    // panel.
    if (impl_->card) Object::Destroy(impl_->card.get());
    impl_->card = nullptr;
    const bool painted = static_cast<bool>(Painter());
    if (painted) {
        GameObject* card = GameObject::Create<RectTransform>("AdCard", impl_->panel->transform());
        RectOf(card)->Stretch();
        card->transform()->SetAsFirstSibling();  // under the countdown and the close button
        impl_->card = card;
        // Runs before the panel is activated below, so on a first advert the card's parent is
        // still inactive while it is painted.
        Painter()(card, network, placement, shown);
    }
    impl_->title->gameObject()->SetActive(!painted);
    impl_->caption->gameObject()->SetActive(!painted);
    impl_->title->text = titleText;
    impl_->caption->text = captionText;
    // Drops the last advert's callback and hides its button, so this advert cannot be closed
    // before ShowCloseButton.
    impl_->onClose = nullptr;
    impl_->closeButton->SetActive(false);
    impl_->countdown->gameObject()->SetActive(true);
    impl_->panel->SetActive(true);
}

// Negative values are shown as 0, so a caller may pass a remainder that has run past the end.
void AdOverlay::SetCountdown(int seconds) {
    impl_->Build();
    impl_->countdown->text = std::to_string(std::max(seconds, 0));
}

// Ends the countdown stage by swapping the number for the button. The advert stays open after a
// tap unless `onClose` hides it.
void AdOverlay::ShowCloseButton(std::function<void()> onClose) {
    impl_->Build();
    impl_->onClose = std::move(onClose);
    impl_->countdown->gameObject()->SetActive(false);
    impl_->closeButton->SetActive(true);
}

// Does nothing when the overlay was never built, rather than building it just to hide it. Banners
// stay visible.
void AdOverlay::HideAdvert() {
    if (!impl_->root) return;
    impl_->onClose = nullptr;
    impl_->closeButton->SetActive(false);
    impl_->panel->SetActive(false);
}

// Replaces every banner, so the caller passes the full set each time and an empty list removes
// them all. Strips at the same edge stack inwards in list order: with two top strips 50 high, each
// takes 150 canvas units and the second starts 150 below the edge.
void AdOverlay::SetBanners(const std::vector<BannerStrip>& strips) {
    impl_->Build();
    for (auto& obj : impl_->bannerObjects)
        if (obj) Object::Destroy(obj.get());
    impl_->bannerObjects.clear();
    float topUsed = 0, bottomUsed = 0;
    for (const BannerStrip& s : strips) {
        const bool top = s.position == AdPosition::Top;
        const float height = static_cast<float>(s.size.height) * kUnitsPerDp;
        // A 320 x 50 strip becomes 960 x 150 units, while a width of 728 would give 2184 and is
        // cut to 1080. A negative width means full width and gives 0 here, because the size is
        // added to the span of the anchors, which already reach from side to side.
        const float width = s.size.width < 0 ? 0.0f : std::min(static_cast<float>(s.size.width) * kUnitsPerDp, kReferenceWidth);
        GameObject* go = GameObject::Create<RectTransform>("AdBanner", impl_->bannerLayer->transform());
        RectTransform* rt = RectOf(go);
        const float edge = top ? 1.0f : 0.0f;
        if (s.size.width < 0) rt->SetAnchors({0.0f, edge}, {1.0f, edge});
        else rt->SetAnchors({0.5f, edge}, {0.5f, edge});
        rt->SetPivot({0.5f, edge});
        rt->SetSizeDelta({width, height});
        // Anchored y grows upwards, so top strips move down by a negative offset and bottom strips
        // up by a positive one.
        rt->SetAnchoredPosition({0.0f, top ? -topUsed : bottomUsed});
        (top ? topUsed : bottomUsed) += height;
        go->AddComponent<Image>()->color = kBannerColor;
        if (s.onTap) {
            // The listener outlives this call, so it keeps its own copy of the callback instead of
            // referring to the caller's list.
            auto tap = s.onTap;
            go->AddComponent<Button>()->onClick.AddListener([tap] { tap(); });
        }
        // Text takes half the strip's height up to 64: a strip of 100 units gets 50, one of 150
        // gets 64.
        AddLabel(go, "AdBannerLabel", std::min(height * 0.5f, 64.0f), kDarkText)->text = "AD  " + s.caption;
        impl_->bannerObjects.push_back(go);
    }
}

}  // namespace engine
