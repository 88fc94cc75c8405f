#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

/// One headless engine on a 60 Hz simulated clock (frame 0 has run), with warnings and errors kept
/// in `problems`.
struct World : wobbet_test::HeadlessWorld {
    std::vector<std::string> problems;

protected:
    void OnLog(LogLevel level, const std::string& text) override {
        if (level != LogLevel::Info) problems.push_back(text);
    }
};

/// Records the clip events it receives; `onHit` lets a test act from inside an event.
class EventLog : public Behaviour {
public:
    std::vector<std::string> calls;
    std::function<void()> onHit;

protected:
    void Awake() override {
        for (const char* n : {"SwingStart", "Hit", "SwingEnd", "Tick"}) {
            std::string name = n;
            AnimationEvents::Expose(this, name, [this, name] {
                calls.push_back(name);
                if (name == "Hit" && onHit) onHit();
            });
        }
    }
};

/// A 1 s swing of the child "Arm" from 0 to 90 degrees about x, with events at 0.2, 0.5 and 1.0.
std::shared_ptr<AnimationClip> SwingClip() {
    auto clip = std::make_shared<AnimationClip>("Swing", 1.0f);
    clip->AddCurve("Arm", AnimatedProperty::LocalEulerAngles, {{0.0f, {0, 0, 0}}, {1.0f, {90, 0, 0}}});
    clip->AddEvent(0.5f, "Hit").AddEvent(0.2f, "SwingStart").AddEvent(1.0f, "SwingEnd");
    return clip;
}

/// Idle (no clip) <-> Attack on the bool "Attacking", as the fighters' pose controller.
std::shared_ptr<AnimatorController> PoseController() {
    auto c = std::make_shared<AnimatorController>("Pose");
    c->AddBool("Attacking").AddInt("CoinId", 3).AddFloat("Blend", 0.5f).AddTrigger("FlipCoin");
    c->AddState("Idle", nullptr);
    c->AddState("Attack", SwingClip());
    c->AddTransition("Idle", "Attack").When("Attacking", AnimatorConditionMode::If);
    c->AddTransition("Attack", "Idle").When("Attacking", AnimatorConditionMode::IfNot);
    return c;
}

struct Rig {
    GameObject* root;
    Transform* arm;
    Animator* animator;
    EventLog* log;
};

Rig MakeRig(std::shared_ptr<const AnimatorController> controller = PoseController()) {
    Rig r;
    r.root = GameObject::Create("Fighter");
    r.arm = GameObject::Create("Arm", r.root->transform())->transform();
    r.arm->SetLocalPosition({0, 1, 0});
    r.animator = r.root->AddComponent<Animator>();
    r.animator->SetController(std::move(controller));
    r.log = r.root->AddComponent<EventLog>();
    return r;
}

float ArmPitch(const Rig& r) {
    float x = r.arm->localEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
}

}  // namespace

TEST(AnimatorTest, ParametersDriveTransitionsAndPoses) {
    World w;
    Rig r = MakeRig();
    EXPECT_FALSE(r.animator->GetBool("Attacking"));
    EXPECT_EQ(r.animator->GetInteger("CoinId"), 3);
    EXPECT_FLOAT_EQ(r.animator->GetFloat("Blend"), 0.5f);
    w.Step();
    EXPECT_TRUE(r.animator->GetCurrentAnimatorStateInfo().IsName("Idle"));

    r.animator->SetBool("Attacking", true);
    w.Step(30);  // the transition is taken at the first frame, which plays 1/60 s of the swing
    const auto info = r.animator->GetCurrentAnimatorStateInfo();
    EXPECT_EQ(info.name, "Attack");
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(ArmPitch(r), 45.0f, 0.01f);

    // Back to idle: the arm returns to the pose it had when bound.
    r.animator->SetBool("Attacking", false);
    w.Step();
    EXPECT_EQ(r.animator->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_NEAR(ArmPitch(r), 0.0f, 1e-3f);
    EXPECT_EQ(r.arm->localPosition(), Vector3(0, 1, 0));
}

TEST(AnimatorTest, ConditionsOnNumbersAndTriggers) {
    using M = AnimatorConditionMode;
    struct Case {
        M mode;
        bool isInt;
        float value, threshold;
        bool taken;
    } cases[] = {
        {M::Equals, true, 1, 1, true},      {M::Equals, true, 0, 1, false},   {M::NotEqual, true, 0, 1, true},
        {M::NotEqual, true, 1, 1, false},   {M::Greater, true, 2, 1, true},   {M::Greater, true, 1, 1, false},
        {M::Less, true, 0, 1, true},        {M::Less, true, 1, 1, false},     {M::Greater, false, 0.6f, 0.5f, true},
        {M::Greater, false, 0.5f, 0.5f, false}, {M::Less, false, 0.4f, 0.5f, true}, {M::Less, false, 0.5f, 0.5f, false},
    };
    World w;
    for (const auto& c : cases) {
        auto ctl = std::make_shared<AnimatorController>();
        ctl->AddInt("n").AddFloat("f");
        ctl->AddState("A", nullptr);
        ctl->AddState("B", nullptr);
        ctl->AddTransition("A", "B").When(c.isInt ? "n" : "f", c.mode, c.threshold);
        Rig r = MakeRig(ctl);
        if (c.isInt) r.animator->SetInteger("n", static_cast<int>(c.value));
        else r.animator->SetFloat("f", c.value);
        w.Step();
        EXPECT_EQ(r.animator->GetCurrentAnimatorStateInfo().IsName("B"), c.taken)
            << static_cast<int>(c.mode) << (c.isInt ? " int " : " float ") << c.value << " vs " << c.threshold;
        Object::Destroy(r.root);
    }

    // A trigger waits until a transition consumes it; ResetTrigger withdraws it.
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddTrigger("FlipCoin").AddInt("CoinId");
    ctl->AddState("Idle", nullptr);
    ctl->AddState("Face1", std::make_shared<AnimationClip>("Land1", 0.5f));
    ctl->AddAnyStateTransition("Face1").When("FlipCoin", M::If).When("CoinId", M::Equals, 1);
    ctl->AddTransition("Face1", "Idle").ExitTime(1.0f);
    Rig r = MakeRig(ctl);
    r.animator->SetTrigger("FlipCoin");  // CoinId is still 0: nothing to take
    w.Step(2);
    EXPECT_TRUE(r.animator->GetTrigger("FlipCoin"));
    EXPECT_EQ(r.animator->GetCurrentAnimatorStateInfo().name, "Idle");
    r.animator->SetInteger("CoinId", 1);
    w.Step();
    EXPECT_EQ(r.animator->GetCurrentAnimatorStateInfo().name, "Face1");
    EXPECT_FALSE(r.animator->GetTrigger("FlipCoin"));
    w.Step(31);  // the exit time brings it back once the half-second landing has played
    EXPECT_EQ(r.animator->GetCurrentAnimatorStateInfo().name, "Idle");
    r.animator->SetTrigger("FlipCoin");
    r.animator->ResetTrigger("FlipCoin");
    w.Step();
    EXPECT_EQ(r.animator->GetCurrentAnimatorStateInfo().name, "Idle");
}

TEST(AnimatorTest, RebindReturnsToDefaultStateAndParameters) {
    World w;
    Rig r = MakeRig();
    r.animator->SetBool("Attacking", true);
    r.animator->SetInteger("CoinId", 9);
    w.Step(20);
    ASSERT_EQ(r.animator->GetCurrentAnimatorStateInfo().name, "Attack");
    r.animator->Rebind();
    EXPECT_EQ(r.animator->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_FALSE(r.animator->GetBool("Attacking"));
    EXPECT_EQ(r.animator->GetInteger("CoinId"), 3);
    EXPECT_FLOAT_EQ(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);  // a state without a clip
    // The bind pose is the one taken before the swing, not the swung arm.
    w.Step();
    EXPECT_NEAR(ArmPitch(r), 0.0f, 1e-3f);
    // A swing after the rebind plays from its start and fires its events again.
    r.log->calls.clear();
    r.animator->SetBool("Attacking", true);
    w.Step(61);
    EXPECT_EQ(r.log->calls, (std::vector<std::string>{"SwingStart", "Hit", "SwingEnd"}));
}

TEST(AnimatorTest, EventsFireOnceWhenCrossedEvenWhenAFrameSkipsPast) {
    World w;
    Rig r = MakeRig();
    r.animator->SetBool("Attacking", true);
    std::vector<long> hitFrames;
    r.log->onHit = [&] { hitFrames.push_back(Time::frameCount()); };
    const long first = Time::frameCount();  // the number of the next frame
    w.Step(90);
    EXPECT_EQ(r.log->calls, (std::vector<std::string>{"SwingStart", "Hit", "SwingEnd"}));
    // The swing starts in the first frame (1/60 s in); 0.5 s is crossed 29 frames later.
    ASSERT_EQ(hitFrames.size(), 1u);
    EXPECT_EQ(hitFrames[0], first + 29);

    // One long frame (1/3 s, the longest the loop takes) at triple speed covers the whole swing.
    Rig fast = MakeRig();
    w.Step();
    fast.animator->SetSpeed(3.0f);
    fast.animator->SetBool("Attacking", true);
    w.Step(1, 20);
    EXPECT_EQ(fast.log->calls, (std::vector<std::string>{"SwingStart", "Hit", "SwingEnd"}));
    w.Step(1, 20);
    EXPECT_EQ(fast.log->calls.size(), 3u);
}

TEST(AnimatorTest, AnEventThatDisablesItsAnimatorLeavesTheRestForLater) {
    World w;
    Rig r = MakeRig();
    w.Step();
    r.log->onHit = [&] { r.animator->SetEnabled(false); };
    r.animator->SetSpeed(3.0f);
    r.animator->SetBool("Attacking", true);
    w.Step(1, 20);  // crosses all three events, but the hit stops the animator
    EXPECT_EQ(r.log->calls, (std::vector<std::string>{"SwingStart", "Hit"}));
    w.Step(5);
    EXPECT_EQ(r.log->calls.size(), 2u);
    r.log->onHit = nullptr;
    r.animator->SetEnabled(true);
    w.Step(1, 20);
    EXPECT_EQ(r.log->calls, (std::vector<std::string>{"SwingStart", "Hit", "SwingEnd"}));
}

TEST(AnimatorTest, LoopingClipsFireTheirEventsEveryLoop) {
    World w;
    auto clip = std::make_shared<AnimationClip>("Walk", 0.5f, true);
    clip->AddCurve("Arm", AnimatedProperty::LocalEulerAngles, {{0, {-30, 0, 0}}, {0.25f, {30, 0, 0}}, {0.5f, {-30, 0, 0}}},
                   Interpolation::Smooth);
    clip->AddEvent(0.25f, "Tick");
    auto ctl = std::make_shared<AnimatorController>("Feet");
    ctl->AddState("Walk", clip);
    Rig r = MakeRig(ctl);
    w.Step(120);  // 2 s: ticks at 0.25, 0.75, 1.25 and 1.75
    EXPECT_EQ(r.log->calls.size(), 4u);
    EXPECT_NEAR(r.animator->GetCurrentAnimatorStateInfo().normalizedTime, 4.0f, 1e-3f);
    EXPECT_TRUE(r.animator->GetCurrentAnimatorStateInfo().loop);

    // One frame that plays 2 s at once crosses four loops: four ticks.
    r.log->calls.clear();
    r.animator->SetSpeed(6.0f);
    w.Step(1, 20);
    EXPECT_EQ(r.log->calls.size(), 4u);
}

TEST(AnimatorTest, DisabledOrInactiveAnimatorsDoNothing) {
    World w;
    Rig r = MakeRig();
    w.Step();
    r.animator->SetEnabled(false);
    r.animator->SetBool("Attacking", true);  // kept while disabled
    w.Step(90);
    EXPECT_TRUE(r.log->calls.empty());
    EXPECT_EQ(r.animator->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_NEAR(ArmPitch(r), 0.0f, 1e-3f);
    r.animator->SetEnabled(true);
    w.Step(20);
    EXPECT_EQ(r.animator->GetCurrentAnimatorStateInfo().name, "Attack");
    EXPECT_EQ(r.log->calls, (std::vector<std::string>{"SwingStart"}));

    // An inactive object's animator does nothing; reactivated, it starts over.
    r.root->SetActive(false);
    w.Step(60);
    EXPECT_EQ(r.log->calls.size(), 1u);
    r.root->SetActive(true);
    EXPECT_EQ(r.animator->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_FALSE(r.animator->GetBool("Attacking"));

    // Unless told to keep its state.
    r.animator->keepStateOnDisable = true;
    r.animator->SetBool("Attacking", true);
    w.Step(10);
    r.root->SetActive(false);
    r.root->SetActive(true);
    EXPECT_EQ(r.animator->GetCurrentAnimatorStateInfo().name, "Attack");
}

TEST(AnimatorTest, CrossFadeBlendsTheTwoPoses) {
    World w;
    auto hold = [](const char* name, float pitch) {
        auto c = std::make_shared<AnimationClip>(name, 1.0f, true);
        c->AddCurve("Arm", AnimatedProperty::LocalEulerAngles, {{0, {pitch, 0, 0}}, {1, {pitch, 0, 0}}});
        return c;
    };
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddBool("Up");
    ctl->AddState("Down", hold("Down", 0));
    ctl->AddState("Up", hold("Up", 60));
    ctl->AddTransition("Down", "Up").When("Up", AnimatorConditionMode::If).Duration(0.5f);
    Rig r = MakeRig(ctl);
    w.Step();
    r.animator->SetBool("Up", true);
    w.Step(15);
    EXPECT_TRUE(r.animator->IsInTransition());
    EXPECT_NEAR(ArmPitch(r), 30.0f, 0.05f);
    w.Step(15);
    EXPECT_FALSE(r.animator->IsInTransition());
    EXPECT_NEAR(ArmPitch(r), 60.0f, 0.01f);
}

TEST(AnimatorTest, ReceiversAndWarnings) {
    World w;
    Rig r = MakeRig();
    r.animator->SetBool("Walking", true);  // not a parameter of this controller
    r.animator->SetBool("Walking", true);
    r.animator->SetInteger("Attacking", 1);  // wrong type
    EXPECT_FALSE(r.animator->GetBool("Attacking"));
    int unknown = 0, mismatch = 0;
    for (const auto& s : w.problems) {
        unknown += s.find("'Walking' does not exist") != std::string::npos;
        mismatch += s.find("'Attacking' is a bool") != std::string::npos;
    }
    EXPECT_EQ(unknown, 1);
    EXPECT_EQ(mismatch, 1);

    // A destroyed receiver is skipped; an event without receivers warns once.
    Object::Destroy(r.log);
    w.Step();
    r.animator->SetBool("Attacking", true);
    w.Step(70);
    int noReceiver = 0;
    for (const auto& s : w.problems) noReceiver += s.find("has no receiver") != std::string::npos;
    EXPECT_EQ(noReceiver, 3);  // one per event name
}

TEST(AnimatorTest, ControllerValidationNamesTheFault) {
    auto expectThrow = [](const std::function<void(AnimatorController&)>& build, const std::string& part) {
        AnimatorController c("Broken");
        c.AddBool("b").AddInt("n").AddTrigger("t");
        c.AddState("A", nullptr);
        c.AddState("B", nullptr);
        build(c);
        try {
            c.Validate();
            ADD_FAILURE() << "no error for " << part;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    };
    using M = AnimatorConditionMode;
    expectThrow([](AnimatorController& c) { c.AddTransition("A", "B").When("missing", M::If); }, "'missing' does not exist");
    expectThrow([](AnimatorController& c) { c.AddTransition("A", "B").When("n", M::If); }, "'n' cannot be tested");
    expectThrow([](AnimatorController& c) { c.AddTransition("A", "B").When("t", M::IfNot); }, "'t' cannot be tested");
    expectThrow([](AnimatorController& c) { c.AddAnyStateTransition("B"); }, "needs a condition or an exit time");
    AnimatorController c;
    c.AddState("A", nullptr);
    EXPECT_THROW(c.AddTransition("A", "Nowhere"), std::invalid_argument);
    EXPECT_THROW(c.AddState("A", nullptr), std::invalid_argument);
}
