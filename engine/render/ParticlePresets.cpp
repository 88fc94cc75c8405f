/*
 * Fills a particle system with the settings of a burst effect. Each preset first resets a shared
 * set of fields and then writes its own values, so the reset must come first. Presets work on an
 * existing system, or Spawn creates an object, applies one by name and starts it.
 */
#include "engine/render/ParticlePresets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {
// Resets only the fields listed; others, such as drag or gravityModifier, keep their value unless
// the preset sets them. With a rate of 0 the particles come from the bursts.
void OneShot(ParticleSystem& ps, float duration) {
    ps.loop = false;
    ps.duration = duration;
    ps.rateOverTime = 0;
    ps.bursts.clear();
    ps.startColorPalette.clear();
    ps.colorOverLifetime.keys.clear();
    ps.additive = false;
    ps.texture = nullptr;
}
}  // namespace

void ParticlePresets::Blood(ParticleSystem& ps) {
    OneShot(ps, 0.6f);
    ps.bursts = {{0.0f, 40}, {0.08f, 15}};
    ps.shape = ParticleShape::Hemisphere;
    ps.shapeRadius = 0.15f;
    ps.startSpeed = {1.5f, 5.0f};
    ps.startLifetime = {0.6f, 1.1f};
    ps.startSize = {0.08f, 0.2f};
    ps.startColorA = Color(0.75f, 0.02f, 0.05f, 1);
    ps.startColorB = Color(0.45f, 0.0f, 0.02f, 1);
    ps.gravityModifier = 1.0f;
    ps.sizeAtEnd = 0.6f;
    // Alpha holds at 1 until 0.7 of the lifetime, then falls to 0: a particle living 1 second
    // fades over its last 0.3.
    ps.colorOverLifetime.keys = {{0.0f, Color::white()}, {0.7f, Color::white()}, {1.0f, Color(1, 1, 1, 0)}};
}

void ParticlePresets::Impact(ParticleSystem& ps) {
    OneShot(ps, 0.3f);
    ps.bursts = {{0.0f, 14}};
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 0.1f;
    ps.startSpeed = {2.0f, 5.0f};
    ps.drag = 4.0f;
    ps.startLifetime = {0.25f, 0.45f};
    ps.startSize = {0.25f, 0.45f};
    ps.startColorA = Color(1, 1, 1, 0.9f);
    ps.startColorB = Color(1, 0.93f, 0.7f, 0.9f);
    ps.sizeAtEnd = 2.0f;
    ps.colorOverLifetime.keys = {{0.0f, Color::white()}, {1.0f, Color(1, 1, 1, 0)}};
}

void ParticlePresets::Sparks(ParticleSystem& ps) {
    OneShot(ps, 0.4f);
    ps.bursts = {{0.0f, 30}};
    ps.shape = ParticleShape::Hemisphere;
    ps.shapeRadius = 0.05f;
    ps.startSpeed = {4.0f, 9.0f};
    ps.startLifetime = {0.3f, 0.6f};
    ps.startSize = {0.05f, 0.12f};
    ps.startColorA = Color(1, 0.95f, 0.5f, 1);
    ps.startColorB = Color(1, 0.55f, 0.1f, 1);
    ps.gravityModifier = 0.6f;
    ps.drag = 1.0f;
    // Has to follow OneShot, which turns additive off.
    ps.additive = true;
    ps.sizeAtEnd = 0.3f;
    ps.colorOverLifetime.keys = {{0.0f, Color::white()}, {1.0f, Color(1, 0.4f, 0.1f, 0)}};
}

void ParticlePresets::Confetti(ParticleSystem& ps) {
    OneShot(ps, 0.5f);
    // 130 pieces in two waves; the second, at 0.25, still falls within the 0.5 duration.
    ps.bursts = {{0.0f, 90}, {0.25f, 40}};
    ps.shape = ParticleShape::Cone;
    ps.shapeAngle = 35.0f;
    ps.shapeRadius = 0.3f;
    ps.startSpeed = {6.0f, 11.0f};
    ps.startLifetime = {2.0f, 3.2f};
    ps.startSize = {0.12f, 0.22f};
    ps.startRotation = {0.0f, 360.0f};
    ps.angularVelocity = {-400.0f, 400.0f};
    ps.gravityModifier = 0.45f;
    ps.drag = 1.2f;
    ps.startColorPalette = {Color(1.0f, 0.25f, 0.35f), Color(1.0f, 0.8f, 0.1f), Color(0.2f, 0.8f, 0.35f),
                            Color(0.2f, 0.6f, 1.0f), Color(0.75f, 0.35f, 1.0f), Color(1.0f, 0.55f, 0.1f)};
    ps.texture = Texture2D::White();  // paper squares
    ps.colorOverLifetime.keys = {{0.0f, Color::white()}, {0.85f, Color::white()}, {1.0f, Color(1, 1, 1, 0)}};
}

ParticleSystem* ParticlePresets::Spawn(const std::string& preset, Vector3 position, Transform* parent) {
    void (*apply)(ParticleSystem&) = nullptr;
    if (preset == "Blood") apply = &Blood;
    else if (preset == "Impact") apply = &Impact;
    else if (preset == "Sparks") apply = &Sparks;
    else if (preset == "Confetti") apply = &Confetti;
    // Names match exactly, case included. An unknown one returns here, before an object is
    // created, so nothing is left behind.
    if (!apply) return nullptr;
    GameObject* go = GameObject::Create(preset, parent);
    go->transform()->SetPosition(position);
    // Confetti flies up: the cone points along local +z, so turn it to face up.
    if (preset == "Confetti") go->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
    auto* ps = go->AddComponent<ParticleSystem>();
    apply(*ps);
    // Set here and not in the presets, so applying a preset to an existing system leaves its stop
    // action alone. Do not keep the returned pointer past the end of the effect.
    ps->stopAction = ParticleStopAction::Destroy;
    ps->Play();
    return ps;
}

}  // namespace engine
