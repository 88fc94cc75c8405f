#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/Wobbet/Couch.h"
#include "game/Wobbet/EnemyController.h"
#include "game/Wobbet/MapProps.h"
#include "game/Wobbet/PhysicRotator.h"
#include "game/Wobbet/PlayerController.h"
#include "game/Wobbet/RagdollController.h"
#include "game/Wobbet/Waypoint.h"

namespace app {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector3 Flat(Vector3 v) {
    return Vector3(v.x, 0, v.z);
}

/// The middle of the island as the roaming zones describe it (the origin without any).
Vector3 IslandCentre() {
    auto zones = engine::FindObjectsOfType<Wobbet::Waypoint>();
    if (zones.empty()) return Vector3::zero();
    Vector3 sum;
    for (auto* z : zones) sum += z->transform()->position();
    return Flat(sum / static_cast<float>(zones.size()));
}

}  // namespace

Autopilot::Autopilot() : settings_(Settings{}) {}

void Autopilot::Install(engine::InputSystem& input) {
    Install(input, Settings{});
}

void Autopilot::Install(engine::InputSystem& input, Settings s) {
    auto bot = std::make_shared<Autopilot>(s);
    input.AddFeeder([bot](engine::InputSystem& in) { bot->Feed(in); });
}

void Autopilot::InstallPerson(engine::InputSystem& input, int person) {
    auto bot = std::make_shared<Autopilot>(Settings{});
    bot->person_ = person;
    input.AddFeeder([bot](engine::InputSystem& in) { bot->Feed(in); });
}

Wobbet::RagdollController* Autopilot::Me() const {
    if (person_ == 0) return Wobbet::PlayerController::instance.get();
    return Wobbet::Couch::Fighter(person_);
}

void Autopilot::Stick(engine::InputSystem& input, Vector2 v) {
    if (person_ == 0) {
        input.SetJoystick("Player", v);
        return;
    }
    const int pad = engine::InputScriptEvent::kPersonPadBase + person_;
    input.PushPadAxis(pad, engine::PadAxis::LeftX, v.x);
    input.PushPadAxis(pad, engine::PadAxis::LeftY, v.y);
}

void Autopilot::Swing(engine::InputSystem& input) {
    if (person_ == 0) {
        // A tap in the open middle of the screen, clear of the HUD's buttons and the stick.
        input.PushTap(Vector2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.62f));
        return;
    }
    input.PushPadButton(engine::InputScriptEvent::kPersonPadBase + person_, engine::PadButton::A, true);
    padHeld_ = true;
}

Vector2 Autopilot::StickFor(Vector3 dir, Vector3 camRight, Vector3 camUp) {
    // Solve dir = sx·right + sy·up in the ground plane.
    const Vector3 r = Flat(camRight), u = Flat(camUp), d = Flat(dir);
    const float det = r.x * u.z - r.z * u.x;
    if (std::fabs(det) < 1e-6f || d.sqrMagnitude() < 1e-12f) return Vector2(0, 0);
    Vector2 s((d.x * u.z - d.z * u.x) / det, (r.x * d.z - r.z * d.x) / det);
    const float m = s.magnitude();
    return m > 1e-6f ? s / m : Vector2(0, 0);
}

bool Autopilot::GroundAt(Vector3 p) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(p + Vector3(0, 3.0f, 0), Vector3::down(), hit, 8.0f,
                                  Wobbet::RagdollController::GroundMask))
        return false;
    return hit.collider && !hit.collider->CompareTag(Wobbet::RagdollController::FINISH_TAG);
}

Vector3 Autopilot::Towards(Vector3 pos, Vector3 goal, double now) {
    if (now - lastPath_ >= settings_.repath || (goal - pathGoal_).sqrMagnitude() > 1.0f) {
        lastPath_ = now;
        pathGoal_ = goal;
        engine::NavMeshPath path;
        corners_.clear();
        pathPartial_ = false;
        if (engine::NavMesh::isBuilt() && engine::NavMesh::CalculatePath(pos, goal, engine::NavMesh::AllAreas, path)) {
            corners_ = path.corners;
            pathPartial_ = path.status != engine::NavMeshPathStatus::PathComplete;
        }
    }
    // The first corner not yet reached.
    for (const Vector3& c : corners_)
        if (Flat(c - pos).sqrMagnitude() > 0.6f * 0.6f) return Flat(c - pos);
    // At the end of a path that stops short of a fighter out of reach: wait there.
    if (pathPartial_ && !targetReachable_) return Vector3::zero();
    return Flat(goal - pos);
}

Wobbet::RagdollController* Autopilot::PickTarget(Vector3 pos, double now) {
    Wobbet::RagdollController* me = Me();
    auto live = [&](Wobbet::RagdollController* f) { return f && f != me && !f->isDeath; };
    if (live(target_.get()) && now - lastPick_ < settings_.repath) return target_.get();
    lastPick_ = now;
    Wobbet::RagdollController *byPath = nullptr, *byLine = nullptr;
    float bestPath = 1e30f, bestLine = 1e30f;
    const bool mesh = engine::NavMesh::isBuilt();
    for (auto* f : engine::FindObjectsOfType<Wobbet::RagdollController>()) {
        if (!live(f)) continue;
        const Vector3 tp = f->transform()->position();
        const float line = Flat(tp - pos).magnitude();
        if (line < bestLine) {
            bestLine = line;
            byLine = f;
        }
        if (!mesh) continue;
        engine::NavMeshPath path;
        if (!engine::NavMesh::CalculatePath(pos, tp, engine::NavMesh::AllAreas, path)) continue;
        if (!Wobbet::EnemyController::PathReaches(path, tp, settings_.reach + 0.5f)) continue;
        const float along = path.length() + Flat(tp - path.corners.back()).magnitude();
        if (along < bestPath) {
            bestPath = along;
            byPath = f;
        }
    }
    targetReachable_ = byPath != nullptr || !mesh;
    target_ = byPath ? byPath : byLine;
    return target_.get();
}

void Autopilot::Feed(engine::InputSystem& input) {
    if (!engine::Engine::currentOrNull() || engine::Engine::current().gamePaused()) return;
    if (padHeld_) {
        input.PushPadButton(engine::InputScriptEvent::kPersonPadBase + person_, engine::PadButton::A, false);
        padHeld_ = false;
    }
    if (person_ > 0 && !Wobbet::Couch::joined(person_)) {
        if (Wobbet::Couch::joinOpen()) Swing(input);  // A on its own pad joins
        return;
    }
    Wobbet::RagdollController* me = Me();
    if (!me || !me->gameObject()->activeInHierarchy() || me->isDeath) {
        if (holding_) Stick(input, Vector2(0, 0));
        return;
    }
    holding_ = true;
    const Vector3 pos = me->transform()->position();
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    Wobbet::RagdollController* target = PickTarget(pos, now);

    const Vector3 centre = IslandCentre();
    Vector3 goal = centre;
    bool inReach = false;
    if (target) {
        const Vector3 root = target->transform()->position();
        const Vector3 tp = Flat(root);
        const float dist = Flat(root - pos).magnitude();
        Vector3 outward = (tp - centre).normalized();
        if (outward.sqrMagnitude() < 0.5f) outward = (tp - Flat(pos)).normalized();
        // From afar, aim for the spot on the inner side of the target, so the blow pushes it
        // towards the water, when that spot is walkable ground at the target's own height (not a
        // moat or the foot of the platform it stands on); close by, go straight at it. The goal
        // keeps the target's height, so a path to a raised top leads up its ramp.
        goal = root;
        if (dist > 2.2f) {
            const Vector3 inner = root - outward * 1.0f;
            engine::NavMeshHit hit;
            float ground = 0;
            if (engine::NavMesh::isBuilt() && Wobbet::EnemyController::GroundBelow(root, 4.0f, ground) &&
                engine::NavMesh::SamplePosition(inner, hit, 1.2f, engine::NavMesh::AllAreas) &&
                std::fabs(hit.position.y - ground) < 0.3f && Flat(hit.position - inner).magnitude() < 0.3f)
                goal = inner;
        }
        // Where it will be when a swing started now lands: a fighter walking in is met early.
        float closing = 0;
        if (engine::Rigidbody* rb = target->rootBody())
            closing = std::max(0.0f, Vector3::Dot(Flat(rb->velocity()), (Flat(pos) - tp).normalized()));
        // A fighter up on a ledge above or down below it is not in reach, however near.
        inReach = dist - closing * settings_.swingDelay <= settings_.reach && std::fabs(root.y - pos.y) < 1.0f;
    }

    Vector3 want = Towards(pos, goal, now);
    const engine::Camera* cam = engine::Camera::main();
    const Quaternion view = cam ? cam->transform()->rotation() : Quaternion::identity();
    const Vector3 right = view * Vector3::right(), up = view * Vector3::up();

    // The rolling props: the lane each one rolls along over the next second at the speed it rolls,
    // and how hard to get out of it (0 clear of it, 1 and more inside the margin round its reach).
    Vector3 propAway;
    float propDanger = 0;
    for (auto* prop : engine::FindObjectsOfType<Wobbet::MapProps>()) {
        const Vector3 at = Flat(prop->transform()->position());
        float reach = 1.0f;
        if (auto* sphere = prop->GetComponent<engine::SphereCollider>())
            reach = sphere->radius() * prop->transform()->localScale().magnitude() * Wobbet::MapProps::reachScale;
        const float safe = reach + settings_.propBerth * 0.3f, margin = settings_.propBerth * 0.35f;
        // The lane it rolls along is read off how it moves now, as a person watching it would
        // (not off the destination it has picked, which nobody sees).
        Vector3 heading;
        if (auto* agent = prop->GetComponent<engine::NavMeshAgent>()) heading = Flat(agent->velocity());
        const float ahead = prop->awake() ? std::min(heading.magnitude() * 1.0f, settings_.propLane) : 0.0f;
        heading = heading.normalized();
        const float along = ahead > 0 ? std::clamp(Vector3::Dot(Flat(pos) - at, heading), 0.0f, ahead) : 0.0f;
        Vector3 off = Flat(pos) - (at + heading * along);
        float d = off.magnitude();
        if (d >= safe + margin) continue;
        if (d < 1e-3f) {
            // Dead ahead of it: step off to the side the stick already leans to.
            off = Vector3(-heading.z, 0, heading.x);
            if (Vector3::Dot(off, want) < 0) off = off * -1.0f;
            d = 1e-3f;
        }
        const float w = 3.0f * (safe + margin - d) / margin;
        propAway += off / d * w;
        propDanger = std::max(propDanger, w);
    }
    // Close enough that getting out of the way comes before a swing.
    const bool propClose = propDanger >= 1.0f;

    if (inReach && target && !propClose) {
        const Vector3 toTarget = Flat(target->transform()->position() - pos).normalized();
        const float angle = Vector3::Angle(Flat(me->transform()->forward()), toTarget);
        if (angle <= settings_.swingAngle) {
            Stick(input, Vector2(0, 0));
            stuckSince_ = -1;
            if (!me->attacking() && !me->beingAttacked() && !me->walkingUp() &&
                now - lastTap_ >= settings_.tapInterval) {
                Swing(input);
                lastTap_ = now;
            }
            return;
        }
        want = toTarget;  // turn to face it (the fighter turns at once to the stick)
    }

    // Give the roaming hazards a wide berth: each one near adds a push away from it.
    if (want.sqrMagnitude() < 1e-6f && propAway.sqrMagnitude() > 1e-6f) want = propAway.normalized() * 1e-3f;
    if (want.sqrMagnitude() > 1e-6f) {
        Vector3 away;
        auto avoid = [&](Vector3 at, float berth) {
            const Vector3 d = Flat(pos - at);
            const float dist = d.magnitude();
            if (dist < berth && dist > 1e-3f) away += d / dist * ((berth - dist) / berth * 2.0f);
        };
        away += propAway;
        // Spinning bars sweep a circle about their pivot as wide as they are long.
        for (auto* rotor : engine::FindObjectsOfType<Wobbet::PhysicRotator>()) {
            float reach = 0;
            for (auto* box : rotor->GetComponentsInChildren<engine::BoxCollider>()) {
                const Vector3 size = box->size();
                reach = std::max(reach, 0.5f * std::max(size.x, std::max(size.y, size.z)));
            }
            avoid(rotor->transform()->position(), reach + settings_.propBerth * 0.5f);
        }
        if (away.sqrMagnitude() > 1e-6f) want = want.normalized() + away;
    }

    // Stuck (against a wall, a crate, another fighter) while it means to walk: step aside for a
    // moment, to alternate sides.
    const bool standing = !me->beingAttacked() && !me->walkingUp() && !me->attacking();
    if (now < detourUntil_) {
        want = detour_;
    } else if (standing && want.sqrMagnitude() > 1e-6f) {
        if (stuckSince_ < 0 || Flat(pos - stuckFrom_).magnitude() > settings_.stuckDistance) {
            stuckSince_ = now;
            stuckFrom_ = pos;
        } else if (now - stuckSince_ >= settings_.stuckTime) {
            detour_ = Quaternion::Euler(0, (detours_++ % 2) ? 100.0f : -100.0f, 0) * want.normalized();
            detourUntil_ = now + 0.8;
            stuckSince_ = -1;
            want = detour_;
        }
    } else {
        stuckSince_ = -1;
    }

    // Keep off the edge: the first heading near the wanted one with ground ahead.
    if (want.sqrMagnitude() > 1e-8f) {
        want = want.normalized();
        const float turns[] = {0, 30, -30, 60, -60, 90, -90, 135, -135, 180};
        bool found = false;
        for (float t : turns) {
            const Vector3 d = Quaternion::Euler(0, t, 0) * want;
            if (GroundAt(pos + d * settings_.lookAhead) && GroundAt(pos + d * (settings_.lookAhead * 0.5f))) {
                want = d;
                found = true;
                break;
            }
        }
        if (!found) want = Flat(centre - pos).normalized();
    }
    Stick(input, StickFor(want, right, up));
}

}  // namespace app
