/*
 * Drives frame animations on a simulated clock and checks which frames are shown, when, and when
 * completion is reported. Make builds an animation on an inactive object, sets it up and then
 * activates it, which starts playback; StepSeconds moves time on. Recorder overrides the
 * frame-change hook to log each change, while the completion callback logs the frame it was called
 * on. The last test uses a mesh animation to check that the texture changes only inside the frame
 * loop.
 */
#include <gtest/gtest.h>

#include "../Core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/Tamsel/Animation/MeshAnimation.h"
#include "game/Tamsel/Animation/SimpleAnimation.h"

using namespace engine;

namespace {
/// Records which frame is shown, and when.
class Recorder : public Tamsel::SimpleAnimation {
public:
    std::vector<std::pair<int, double>> shown;
    int completions = 0;
    std::vector<int> completedAt;

protected:
    // currentFrame already holds the new index when the hook runs. The starting frame causes no
    // call, so it never appears as the first item in the log.
    void OnFrameChange() override { shown.emplace_back(currentFrame, Time::realtimeSinceStartupAsDouble()); }
};

std::vector<std::shared_ptr<Sprite>> FiveFrames() {
    std::vector<std::shared_ptr<Sprite>> f;
    for (int i = 0; i < 5; ++i) f.push_back(Sprite::Create(Texture2D::Create(2, 2)));
    return f;
}

Recorder* Make(bool reverse, bool loop) {
    auto* go = GameObject::Create("Flipbook");
    // Kept inactive so that the frames, rate and direction are in place before the component is
    // enabled.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->Frames = FiveFrames();
    r->frameRate = 10;
    r->Reverse = reverse;
    r->Loop = loop;
    // The raw pointer is captured by a callback that the component itself holds, so the callback
    // needs no ownership of it.
    r->OnComplete([r] { r->completedAt.push_back(r->frame()); });
    go->SetActive(true);
    return r;
}
std::vector<int> Indices(const Recorder* r) {
    std::vector<int> v;
    for (auto& s : r->shown) v.push_back(s.first);
    return v;
}
}  // namespace

TEST(FrameAnimation, PlaysOnceForwardsOrBackwardsAndCompletesOnTheEndFrame) {
    struct Case {
        bool reverse;
        std::vector<int> frames;
        int completedOn;
    };
    // The starting frame is not reported: forwards starts on 0 and logs 1 to 4, backwards starts
    // on 4 and logs 3 to 0.
    for (const Case& c : {Case{false, {1, 2, 3, 4}, 4}, Case{true, {3, 2, 1, 0}, 0}}) {
        tamsel_test::TestWorld w;
        Recorder* r = Make(c.reverse, false);  // enabled at t = 0
        w.StepSeconds(1.0);
        EXPECT_EQ(Indices(r), c.frames);
        ASSERT_EQ(r->completedAt, std::vector<int>{c.completedOn});
        EXPECT_FALSE(r->playing());
        // At 10 frames a second, change i falls at 0.1 * (i + 1), so the first comes at 0.1 s and
        // the fourth at 0.4 s.
        for (size_t i = 0; i < r->shown.size(); ++i) EXPECT_NEAR(r->shown[i].second, 0.1 * (i + 1), 1e-6);
    }
}

TEST(FrameAnimation, LoopingCallsBackAtBothEnds) {
    tamsel_test::TestWorld w;
    Recorder* r = Make(false, true);
    w.StepSeconds(0.75);
    // 0.75 s has room for seven changes. Completion is reported on reaching 4 and again on
    // wrapping to 0, and playback goes on.
    EXPECT_EQ(Indices(r), (std::vector<int>{1, 2, 3, 4, 0, 1, 2}));
    EXPECT_EQ(r->completedAt, (std::vector<int>{4, 0}));
    EXPECT_TRUE(r->playing());
}

TEST(FrameAnimation, StopThenPlayResumesFromTheStartWithoutShowingIt) {
    tamsel_test::TestWorld w;
    Recorder* r = Make(false, false);
    w.StepSeconds(0.25);
    r->Stop();
    r->shown.clear();
    r->Play();
    w.StepSeconds(0.2);
    // The animation had reached frame 2 when stopped. Resuming there would log 3 and 4; starting
    // over from 0 logs 1 and 2.
    EXPECT_EQ(Indices(r), (std::vector<int>{1, 2}));
}

TEST(FrameAnimation, EmptyListOrZeroRateNeverAdvances) {
    tamsel_test::TestWorld w;
    Recorder* r = Make(false, false);
    r->Frames.clear();
    w.StepSeconds(0.5);
    EXPECT_TRUE(r->shown.empty());
    EXPECT_TRUE(r->completedAt.empty());
    Recorder* z = Make(false, false);
    // This one keeps its five frames, so only the zero rate can hold it still.
    z->frameRate = 0;
    w.StepSeconds(0.5);
    EXPECT_TRUE(z->shown.empty());
}

TEST(FrameAnimation, MeshAnimationChangesNoMaterialOutsideTheFrameLoop) {
    tamsel_test::TestWorld w;
    auto* go = GameObject::Create("Quad");
    go->AddComponent<MeshRenderer>();
    go->SetActive(false);
    auto* anim = go->AddComponent<Tamsel::MeshAnimation>();
    anim->Frames = FiveFrames();
    anim->frameRate = 10;
    go->SetActive(true);
    auto before = anim->Material()->mainTexture;
    struct Poke : Tamsel::MeshAnimation {
        using Tamsel::MeshAnimation::OnFrameChange;
    };
    static_cast<Poke*>(static_cast<Tamsel::MeshAnimation*>(anim))->OnFrameChange();  // outside a frame
    EXPECT_EQ(anim->Material()->mainTexture, before);
    // 0.15 s at 10 frames a second passes a single change, from frame 0 to frame 1.
    w.StepSeconds(0.15);
    EXPECT_EQ(anim->Material()->mainTexture, anim->Frames[1]->texture);
}
