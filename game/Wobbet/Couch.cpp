#include "game/Wobbet/Couch.h"

#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Joystick.h"
#include "game/Wobbet/ArenaFeedback.h"
#include "game/Wobbet/EnemyController.h"
#include "game/Wobbet/GameManager.h"
#include "game/Wobbet/PlayerController.h"

namespace Wobbet {

namespace {
struct Person {
    bool joined = false;
    int pad = -1;
    engine::Ref<EnemyController> fighter;
};
// The people of the couch session (index 0, the user, is never stored here). They outlive the
// scenes: a restart loads a new level and seats them again.
Person seats[Couch::kMaxPeople];
bool windowOpen = false;
bool keep = false;           ///< a restart is on its way: the people stay
float windowCloses = -1.0f;  ///< real time the window shuts, or negative while the intro runs
bool hitPressed = false;     ///< the HIT button went down for the person on set 1

engine::InputSystem* Input() {
    auto* e = engine::Engine::currentOrNull();
    return e ? e->GetSystem<engine::InputSystem>() : nullptr;
}
// A fresh engine (a test, the next run in the process) starts with nobody joined.
void ResetWithTheEngine() {
    static const bool registered = [] {
        engine::RegisterStaticReset([] { Couch::Reset(); });
        return true;
    }();
    (void)registered;
}
bool Valid(int person) {
    return person >= 1 && person < Couch::kMaxPeople;
}
/// The person playing on `pad` (a pad id, kArrowKeys or kKeySet1), or 0 when none does.
int PersonOn(int pad) {
    for (int k = 1; k < Couch::kMaxPeople; ++k)
        if (seats[k].joined && seats[k].pad == pad) return k;
    return 0;
}
int FreeSeat() {
    for (int k = 1; k < Couch::kMaxPeople; ++k)
        if (!seats[k].joined) return k;
    return 0;
}
/// Space joins a person on set 1 this frame: the window is open, the user plays on a pad, set 1
/// and a seat are free.
bool SpaceJoins(const engine::InputSystem& input) {
    return input.keyDown(engine::KeyCode::Space) && Couch::joinOpen() && Couch::UserOnPad(input) &&
           PersonOn(Couch::kKeySet1) == 0 && FreeSeat() != 0;
}
}  // namespace

bool Couch::anyJoined() {
    for (int k = 1; k < kMaxPeople; ++k)
        if (seats[k].joined) return true;
    return false;
}

bool Couch::joined(int person) {
    return Valid(person) && seats[person].joined;
}

int Couch::padOf(int person) {
    return joined(person) ? seats[person].pad : -1;
}

int Couch::UserPad(const engine::InputSystem& input) {
    // A script's person pads (past the ids scripts give pads) and the pads of people who joined
    // are never the user's.
    auto taken = [](int id) {
        if (id > engine::InputScriptEvent::kPersonPadBase) return true;
        for (int k = 1; k < kMaxPeople; ++k)
            if (seats[k].joined && seats[k].pad == id) return true;
        return false;
    };
    const int pad = input.userPad();
    if (pad < 0 || !taken(pad)) return pad;
    for (const engine::Gamepad& p : input.pads())
        if (!taken(p.id)) return p.id;
    return -1;
}

void Couch::OpenJoin() {
    ResetWithTheEngine();
    windowOpen = true;
    windowCloses = -1.0f;
}

void Couch::CloseJoinSoon() {
    if (windowOpen) windowCloses = engine::Time::realtimeSinceStartup() + joinGrace;
}

bool Couch::joinOpen() {
    if (!windowOpen) return false;
    if (windowCloses >= 0 && engine::Time::realtimeSinceStartup() > windowCloses) windowOpen = false;
    return windowOpen;
}

bool Couch::UserOnPad(const engine::InputSystem& input) {
    const int claimed = input.claimedUserPad();
    return claimed >= 0 && input.pad(claimed) != nullptr;
}

bool Couch::KeysAreSomeoneElses() {
    if (PersonOn(kKeySet1) != 0) return true;
    const engine::InputSystem* input = Input();
    return input && SpaceJoins(*input);
}

void Couch::PressHit() {
    if (PersonOn(kKeySet1) != 0) hitPressed = true;
}

void Couch::Poll() {
    engine::InputSystem* input = Input();
    if (!input) return;
    // Only the pad the user opened the arena with is theirs; on the keyboard or the mouse, every
    // pad is free to join (a lone pad drives the user only while nobody joins with it).
    const int userPad = UserOnPad(*input) ? input->claimedUserPad() : -1;
    // A person whose pad went away stands idle; the first free pad to press A (the same pad
    // plugged in again comes back under a new id) is theirs from then on, at any time.
    for (int k = 1; k < kMaxPeople; ++k) {
        if (!seats[k].joined || seats[k].pad < 0 || input->pad(seats[k].pad)) continue;
        for (const engine::Gamepad& p : input->pads()) {
            if (!p.buttonDown(engine::PadButton::A) || p.id == userPad || PersonOn(p.id) != 0) continue;
            seats[k].pad = p.id;
            break;
        }
    }
    if (!joinOpen()) return;
    if (SpaceJoins(*input)) Join(FreeSeat(), kKeySet1);
    if (input->keyDown(engine::KeyCode::Return) && PersonOn(kArrowKeys) == 0 && FreeSeat() != 0)
        Join(FreeSeat(), kArrowKeys);
    for (const engine::Gamepad& p : input->pads()) {
        if (!p.buttonDown(engine::PadButton::A) || p.id == userPad || PersonOn(p.id) != 0) continue;
        if (const int k = FreeSeat()) Join(k, p.id);
    }
}

bool Couch::Join(int person, int pad) {
    if (!Valid(person) || seats[person].joined) return false;
    ResetWithTheEngine();
    seats[person].joined = true;
    seats[person].pad = pad;
    Seat(person);
    // The newcomer hears it, and a pad with a motor feels it.
    ArenaFeedback::Play(Tamsel::AudioList::Btn);
    if (engine::InputSystem* input = Input(); input && pad >= 0) input->Rumble(pad, 0.5f, 0.15f);
    return true;
}

void Couch::KeepForNextMatch() {
    keep = anyJoined();
}

void Couch::SeatAll() {
    if (!keep) {
        for (int k = 1; k < kMaxPeople; ++k) seats[k] = Person{};
        return;
    }
    keep = false;
    for (int k = 1; k < kMaxPeople; ++k) {
        seats[k].fighter = nullptr;
        if (seats[k].joined) Seat(k);
    }
}

void Couch::Seat(int person) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // The first living AI fighter of the match's order nobody drives yet (never the boss).
    for (auto& ref : gm->ragdolls) {
        auto* enemy = ref ? ref->GetComponent<EnemyController>() : nullptr;
        if (!enemy || enemy->isBoss || enemy->isDeath || enemy->person != 0) continue;
        enemy->person = person;
        seats[person].fighter = enemy;
        if (seats[person].pad == kArrowKeys || PersonOn(kArrowKeys) != 0)
            if (auto* stick = engine::Joystick::Get("Player")) stick->arrows = false;
        gm->SetEnemyProperties(enemy, NameOf(person), ColorOf(person));
        // The ring under the fighter in the person's colour, as the user's is green.
        if (engine::GameObject* marker = enemy->identity.get())
            if (auto* ring = marker->GetComponentInChildren<engine::MeshRenderer>())
                if (engine::Material* m = ring->material()) {
                    const engine::Color c = ColorOf(person);
                    m->color = engine::Color(c.r, c.g, c.b, 0.8f);
                }
        engine::Trace::Emit("join", engine::Json{{"player", person},
                                                 {"name", enemy->ragdollName},
                                                 {"id", enemy->fighterId()},
                                                 {"pad", seats[person].pad}});
        gm->CalculateRank();
        return;
    }
}

void Couch::Reset() {
    for (auto& s : seats) s = Person{};
    hitPressed = false;
    windowOpen = false;
    windowCloses = -1.0f;
    keep = false;
}

EnemyController* Couch::Fighter(int person) {
    return Valid(person) ? seats[person].fighter.get() : nullptr;
}

int Couch::PersonOf(const RagdollController* fighter) {
    if (!fighter) return -1;
    if (fighter->GetComponent<PlayerController>() != nullptr) return 0;
    if (const auto* enemy = fighter->GetComponent<EnemyController>(); enemy && enemy->person > 0) return enemy->person;
    return -1;
}

bool Couch::AnyPersonAlive() {
    const PlayerController* player = PlayerController::instance.get();
    if (!player || !player->isDeath) return true;
    for (int k = 1; k < kMaxPeople; ++k)
        if (const EnemyController* f = Fighter(k); f && !f->isDeath) return true;
    return false;
}

engine::Vector2 Couch::Stick(int person) {
    engine::InputSystem* input = Input();
    if (!input || input->gameInputBlocked()) return engine::Vector2(0, 0);
    const int pad = padOf(person);
    if (pad == kKeySet1) {
        // The stick the user walks with alone: W, A, S, D (the arrows too, unless set 2 is
        // someone's), the touch stick, or a script's "Player" joystick.
        const engine::Joystick* stick = engine::Joystick::Get("Player");
        return stick ? stick->Direction() : engine::Vector2(0, 0);
    }
    if (pad == kArrowKeys) {
        using K = engine::KeyCode;
        const engine::Vector2 v((input->key(K::RightArrow) ? 1.0f : 0.0f) - (input->key(K::LeftArrow) ? 1.0f : 0.0f),
                                (input->key(K::UpArrow) ? 1.0f : 0.0f) - (input->key(K::DownArrow) ? 1.0f : 0.0f));
        return engine::Vector2::ClampMagnitude(v, 1.0f);
    }
    const engine::Gamepad* p = input->pad(pad);
    return p ? p->move() : engine::Vector2(0, 0);
}

bool Couch::SwingDown(int person) {
    engine::InputSystem* input = Input();
    const int pad = padOf(person);
    if (!input || pad == -1 || input->gameInputBlocked()) return false;
    if (pad == kArrowKeys) return input->keyDown(engine::KeyCode::Return);
    if (pad == kKeySet1) {
        const bool hit = hitPressed;
        hitPressed = false;
        return hit || input->actions().downOn(engine::InputAction::Swing, engine::kKeyboardSource) || input->mouseUp(0);
    }
    return input->actions().downOn(engine::InputAction::Swing, pad);
}

std::string Couch::NameOf(int person) {
    return person <= 0 ? std::string("Player") : "P" + std::to_string(person + 1);
}

engine::Color Couch::ColorOf(int person) {
    // Reserved: clear of the AI pool's hues and of each other, also for the colour-blind.
    switch (person) {
        case 1:
            return engine::Color(0.10f, 0.55f, 1.00f);
        case 2:
            return engine::Color(1.00f, 0.80f, 0.05f);
        case 3:
            return engine::Color(0.85f, 0.25f, 0.95f);
        default:
            return engine::Color::white();
    }
}

}  // namespace Wobbet
